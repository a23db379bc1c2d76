#pragma once
// Draws the mesh of the mesh filter on its scene object with its material and the object's placement.
#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    HOP_COMPONENT(MeshRenderer, Renderer)
  public:
    void Collect(DrawCollector& out) override;

  private:
    Ref<MeshFilter> m_Filter;
};

} // namespace engine
