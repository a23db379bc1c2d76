#pragma once
// A collider made from a triangle mesh in the object's local space. It is concave on static and kinematic
// bodies; on a dynamic body (or with `convex` set) the convex hull of its vertices is used.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    HOP_COMPONENT(MeshCollider, Collider)
  public:
    // Vertices and triangle corner indices (three per triangle). Bad indices reject the whole mesh.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles);
    const std::vector<Vec3>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Triangles() const { return m_Triangles; }
    bool Convex() const { return m_Convex; }
    void SetConvex(bool convex);

    bool ContainsPoint(Vec3 worldPoint) const override;
    btCollisionShape* CreateShape(Vec3 worldScale, bool convexOnly) const override;
    bool CreatesConcaveShape() const override { return !m_Convex && !m_Triangles.empty(); }
    void Reflect(FieldVisitor& v) override;

  protected:
    Bounds LocalBox() const override;

  private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint32_t> m_Triangles;
    bool m_Convex = false;
};

} // namespace engine
