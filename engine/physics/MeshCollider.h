#pragma once
// A collider made from a triangle mesh in the object's local space: the vertices and triangles given with
// SetMesh, or else the stored mesh asset (the "mesh" field, e.g. "primitive:Cube"). It is concave on static
// and kinematic bodies; on a dynamic body (or with `convex` set) the convex hull of its vertices is used.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    HOP_COMPONENT(MeshCollider, Collider)
  public:
    // Vertices and triangle corner indices (three per triangle). Bad indices reject the whole mesh. Once
    // given, they are used instead of the mesh asset.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles);
    // The mesh asset used when SetMesh was not called. The shape is built from the asset as it is when the
    // collider is built; after editing the mesh, set it again.
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The geometry in use: the given lists, or the mesh asset's.
    const std::vector<Vec3>& Vertices() const;
    const std::vector<uint32_t>& Triangles() const;
    bool Convex() const { return m_Convex; }
    void SetConvex(bool convex);

    bool ContainsPoint(Vec3 worldPoint) const override;
    btCollisionShape* CreateShape(Vec3 worldScale, bool convexOnly) const override;
    bool CreatesConcaveShape() const override { return !m_Convex && !Triangles().empty(); }
    void Reflect(FieldVisitor& v) override;

  protected:
    Bounds LocalBox() const override;

  private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint32_t> m_Triangles;
    bool m_HasOwnMesh = false; // SetMesh was called
    std::shared_ptr<Mesh> m_Mesh;
    bool m_Convex = false;
};

} // namespace engine
