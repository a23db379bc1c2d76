#pragma once
// Merges the meshes of its object's active descendants into one mesh in its own local space, deactivates
// the merged objects, and draws the result every frame with `mat` on its object's layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

class CombineMesh : public engine::Component {
    HOP_COMPONENT(CombineMesh, engine::Component)
  public:
    std::shared_ptr<engine::Material> mat;

    // Creates the mesh when there is none, then combines.
    void Init();
    // Forgets the combined mesh; nothing is destroyed.
    void Clear() { m_Mesh.reset(); }
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return m_Mesh; }

    void OnFrame() override { DrawMesh(); }
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void Combine();
    void AddMesh(engine::MeshFilter& filter);
    void DrawMesh();

    std::shared_ptr<engine::Mesh> m_Mesh;
    std::vector<engine::Vec3> m_Verts;
    std::vector<engine::Vec2> m_Uvs;
    std::vector<int32_t> m_Tris;
    std::vector<engine::Vec3> m_Normals;
};
