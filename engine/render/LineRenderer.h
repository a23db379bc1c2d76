#pragma once
// Draws a tube of round cross-section through a list of points (a rope, a trail), in world space or in the
// scene object's local space.
#include <memory>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    HOP_COMPONENT(LineRenderer, Renderer)
  public:
    std::vector<Vec3> points;
    float width = 0.05f;
    bool worldSpace = true;
    int sides = 6;

    void Reflect(FieldVisitor& v) override;
    void Collect(DrawCollector& out) override;
    void SetPoints(std::vector<Vec3> p) { points = std::move(p); }
    // The tube built from the current points (rebuilt when points, width or sides change).
    const Mesh& TubeMesh();

  private:
    std::shared_ptr<Mesh> m_Mesh = std::make_shared<Mesh>();
    std::vector<Vec3> m_BuiltPoints;
    float m_BuiltWidth = -1.f;
    int m_BuiltSides = -1;
};

} // namespace engine
