/*
 * Bakes descendant meshes into one shared mesh and draws it each frame. Init makes sure the mesh
 * exists and runs Combine, which gathers geometry through AddMesh into the member lists and then
 * uploads them. Those lists are scratch data, emptied at the start of each Combine.
 */
#include "GameCommon/Common/Utility/CombineMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

HOP_REGISTER(CombineMesh)

void CombineMesh::Init() {
    if (!m_Mesh)
        m_Mesh = std::make_shared<Mesh>();
    Combine();
}

void CombineMesh::Combine() {
    MeshFilter* own = Get<MeshFilter>();
    if (!own)
        own = Owner()->Add<MeshFilter>();
    own->mesh = m_Mesh;
    m_Mesh->Clear();
    m_Verts.clear();
    m_Uvs.clear();
    m_Tris.clear();
    m_Normals.clear();

    for (MeshFilter* filter : Owner()->GetAllInDescendants<MeshFilter>(false)) {
        // The object's own filter holds the target mesh, which must not be merged into itself.
        if (filter == own)
            continue;
        AddMesh(*filter);
        // Merged objects are switched off so they are not drawn twice; a later Init therefore
        // skips them unless they were reactivated.
        filter->Owner()->SetActive(false);
    }

    m_Mesh->SetVertices(m_Verts);
    m_Mesh->SetUvs(m_Uvs);
    m_Mesh->SetTriangles(std::vector<uint32_t>(m_Tris.begin(), m_Tris.end()));
    m_Mesh->SetNormals(m_Normals);
    m_Mesh->RecomputeNormals();
    m_Mesh->RecomputeTangents();
    m_Mesh->RecomputeBounds();
}

void CombineMesh::AddMesh(MeshFilter& filter) {
    const Mesh* mesh = filter.mesh.get();
    if (!mesh)
        return;
    // Read right to left: source local space to world, then world to this object's local space.
    const Mat4 m = GetTransform().WorldToLocal() * filter.GetTransform().LocalToWorld();
    // Must be taken before the vertices are appended. With 4 vertices already collected, a source
    // index 0 becomes 4.
    const int32_t base = static_cast<int32_t>(m_Verts.size());
    for (const Vec3& v : mesh->vertices)
        m_Verts.push_back(m.MultiplyPoint3x4(v));
    for (uint32_t t : mesh->triangles)
        m_Tris.push_back(static_cast<int32_t>(t) + base);
    // Keep the lists aligned with the vertices when a mesh lacks texture coordinates or normals.
    const size_t n = mesh->vertices.size();
    for (size_t i = 0; i < n; ++i)
        m_Uvs.push_back(i < mesh->uvs.size() ? mesh->uvs[i] : Vec2());
    for (size_t i = 0; i < n; ++i)
        m_Normals.push_back(i < mesh->normals.size() ? mesh->normals[i] : Vec3());
}

void CombineMesh::DrawMesh() {
    // After Clear the mesh is null and drawing simply stops.
    if (mat && m_Mesh)
        engine::DrawMesh(m_Mesh, GetTransform().LocalToWorld(), mat, Owner()->Layer());
}

void CombineMesh::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("mat", mat);
}
