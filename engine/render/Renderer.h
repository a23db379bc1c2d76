#pragma once
// Base of every component that draws something with a material (mesh renderers, lines, particles). While
// enabled on an active object it takes part in the frame's draw list, on the layer of its scene object.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class DrawCollector;

class Renderer : public Component {
    HOP_COMPONENT(Renderer, Component)
  public:
    ~Renderer() override;
    void Reflect(FieldVisitor& v) override;
    void OnEnabled() final;
    void OnDisabled() final;

    const std::shared_ptr<Material>& SharedMaterial() const { return m_Material; }
    void SetSharedMaterial(std::shared_ptr<Material> m) { m_Material = std::move(m); }
    // This renderer's own copy of its material, made on first use; changing it changes this renderer only.
    std::shared_ptr<Material> GetMaterial();
    // The material to draw with: the shared one, or the built-in white one.
    const Material& DrawMaterial() const;

    // Adds what this renderer draws this frame.
    virtual void Collect(DrawCollector& out) = 0;

  protected:
    virtual void OnRendererEnabled() {}
    virtual void OnRendererDisabled() {}

  private:
    friend class RenderWorld;
    std::shared_ptr<Material> m_Material;
    std::shared_ptr<Material> m_Own; // the copy GetMaterial made
    int m_WorldIndex = -1;
};

} // namespace engine
