#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

HOP_REGISTER(MeshCollider)

namespace {
// A concave mesh shape that owns the triangles it was built from.
class OwnedTriangleMeshShape final : public btBvhTriangleMeshShape {
  public:
    explicit OwnedTriangleMeshShape(btTriangleMesh* mesh)
        : btBvhTriangleMeshShape(mesh, true), m_Mesh(mesh) {}

  private:
    std::unique_ptr<btTriangleMesh> m_Mesh;
};
} // namespace

void MeshCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("convex", m_Convex);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Reject("a mesh whose index count is not a multiple of 3");
        return;
    }
    for (uint32_t i : triangles)
        if (i >= vertices.size()) {
            Reject("a mesh with a triangle index outside its vertices");
            return;
        }
    for (const Vec3& p : vertices)
        if (!p.IsFinite()) {
            Reject("a mesh with a vertex that is not finite");
            return;
        }
    m_Vertices = std::move(vertices);
    m_Triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == m_Convex)
        return;
    m_Convex = convex;
    ShapeChanged();
}

Bounds MeshCollider::LocalBox() const {
    if (m_Vertices.empty())
        return {Center(), {}};
    Vec3 lo = m_Vertices[0], hi = m_Vertices[0];
    for (const Vec3& p : m_Vertices) {
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    b.center += Center();
    return b;
}

bool MeshCollider::ContainsPoint(Vec3) const {
    return false;
}

btCollisionShape* MeshCollider::CreateShape(Vec3 scale, bool convexOnly) const {
    if (m_Vertices.empty())
        return nullptr;
    if (convexOnly || m_Convex || m_Triangles.empty()) {
        auto* hull = new btConvexHullShape();
        for (const Vec3& p : m_Vertices)
            hull->addPoint(ToBt(Vec3::Scale(p, scale)), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.004f);
        return hull;
    }
    auto* mesh = new btTriangleMesh();
    for (size_t i = 0; i + 2 < m_Triangles.size(); i += 3)
        mesh->addTriangle(ToBt(Vec3::Scale(m_Vertices[m_Triangles[i]], scale)),
                          ToBt(Vec3::Scale(m_Vertices[m_Triangles[i + 1]], scale)),
                          ToBt(Vec3::Scale(m_Vertices[m_Triangles[i + 2]], scale)));
    return new OwnedTriangleMeshShape(mesh);
}

} // namespace engine
