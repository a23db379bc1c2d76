/*
 * Adds the sibling filter's mesh to the draw collector, remembering the filter between calls.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawCollector.h"

namespace engine {

HOP_REGISTER(MeshRenderer)

void MeshRenderer::Collect(DrawCollector& out) {
    MeshFilter* f = m_Filter.Get();
    // An empty reference triggers a new lookup, so a filter added later is still found.
    if (!f) {
        f = Owner()->Get<MeshFilter>();
        m_Filter = f;
        if (!f)
            return;
    }
    if (!f->mesh || f->mesh->triangles.empty())
        return;
    out.Add(*f->mesh, DrawMaterial(), GetTransform().LocalToWorld());
}

} // namespace engine
