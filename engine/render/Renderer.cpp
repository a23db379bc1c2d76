/*
 * Keeps a renderer listed in its scene's RenderWorld while it is enabled, and settles which
 * material it draws with.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace engine {

HOP_REGISTER(Renderer)

Renderer::~Renderer() = default;

void Renderer::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("material", m_Material);
}

void Renderer::OnEnabled() {
    RenderWorld::Of(GetScene()).AddRenderer(*this);
    OnRendererEnabled();
}

void Renderer::OnDisabled() {
    RenderWorld::Of(GetScene()).RemoveRenderer(*this);
    OnRendererDisabled();
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    // A material set since the last call fails this test and is copied afresh, so edits to the
    // result stay off the shared one.
    if (!m_Own || m_Material != m_Own) {
        m_Own = m_Material ? m_Material->Copy() : std::make_shared<Material>();
        m_Material = m_Own;
    }
    return m_Own;
}

const Material& Renderer::DrawMaterial() const {
    static const Material white;
    return m_Material ? *m_Material : white;
}

} // namespace engine
