/*
 * Supplies mesh geometry to physics, either from a shared mesh asset or from lists given to
 * SetMesh, which take precedence once accepted. Vertices and Triangles make that choice for the
 * local box and for CreateShape, so both read the same source. CreateShape then builds a convex
 * hull or a concave triangle shape, or returns null when nothing usable is left.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

HOP_REGISTER(MeshCollider)

namespace {
// Vertices and Triangles return references, so the empty result for a missing mesh needs objects
// that outlive the call.
const std::vector<Vec3> kNoVertices;
const std::vector<uint32_t> kNoTriangles;

// A concave mesh shape that owns the triangles it was built from.
class OwnedTriangleMeshShape final : public btBvhTriangleMeshShape {
  public:
    explicit OwnedTriangleMeshShape(btTriangleMesh* mesh)
        : btBvhTriangleMeshShape(mesh, true), m_Mesh(mesh) {}

  private:
    // Bullet's triangle mesh shape only points at its mesh data, so the data must live as long as
    // the shape; deleting the shape frees both.
    std::unique_ptr<btTriangleMesh> m_Mesh;
};
} // namespace

void MeshCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("convex", m_Convex);
    v.Field("mesh", m_Mesh);
}

const std::vector<Vec3>& MeshCollider::Vertices() const {
    if (m_HasOwnMesh)
        return m_Vertices;
    return m_Mesh ? m_Mesh->vertices : kNoVertices;
}

const std::vector<uint32_t>& MeshCollider::Triangles() const {
    if (m_HasOwnMesh)
        return m_Triangles;
    return m_Mesh ? m_Mesh->triangles : kNoTriangles;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_Mesh = std::move(mesh);
    // While the collider has its own mesh, the shared one is stored but not read, so no rebuild is
    // needed.
    if (!m_HasOwnMesh)
        ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles) {
    // All checks run before any member is assigned, so a refused mesh leaves the current one
    // untouched. Two empty lists pass, and the collider then has no shape, even if a shared mesh
    // is set.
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
    m_HasOwnMesh = true;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == m_Convex)
        return;
    m_Convex = convex;
    ShapeChanged();
}

Bounds MeshCollider::LocalBox() const {
    const std::vector<Vec3>& vertices = Vertices();
    if (vertices.empty())
        return {Center(), {}};
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it;
    // this relies on the empty case having returned above.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& p : vertices) {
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
    const std::vector<Vec3>& vertices = Vertices();
    const std::vector<uint32_t>& triangles = Triangles();
    if (vertices.empty())
        return nullptr;
    // A mesh asset edited directly may hold what SetMesh refuses: a vertex that is not finite refuses the
    // whole mesh, a triangle past the vertices is left out.
    for (const Vec3& p : vertices)
        if (!p.IsFinite()) {
            Reject("a mesh with a vertex that is not finite");
            return nullptr;
        }
    // Fewer than three indices cannot form a triangle, so such a mesh becomes a hull of its
    // vertices even when a concave shape was allowed.
    if (convexOnly || m_Convex || triangles.size() < 3) {
        auto* hull = new btConvexHullShape();
        // The false argument puts off the bounds update for each point; recalcLocalAabb then does
        // it once for the whole hull.
        for (const Vec3& p : vertices)
            hull->addPoint(ToBt(Vec3::Scale(p, scale)), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.004f);
        return hull;
    }
    auto* mesh = new btTriangleMesh();
    const size_t n = vertices.size();
    // The bound i + 2 skips an incomplete last triangle: with 7 indices, triangles start at 0 and
    // 3, and index 6 is ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= n || b >= n || c >= n)
            continue;
        mesh->addTriangle(ToBt(Vec3::Scale(vertices[a], scale)), ToBt(Vec3::Scale(vertices[b], scale)),
                          ToBt(Vec3::Scale(vertices[c], scale)));
    }
    if (mesh->getNumTriangles() == 0) {
        // No shape has taken ownership of the mesh yet, so it must be freed here.
        delete mesh;
        return nullptr;
    }
    return new OwnedTriangleMeshShape(mesh);
}

} // namespace engine
