#pragma once
// Triangle geometry: vertex positions with normals, tangents and texture coordinates, 32-bit triangle
// indices and bounds. The renderer uploads a mesh on first use and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/reflect/Field.h"

namespace engine {

enum class PrimitiveKind { Cube, Sphere, Capsule, Cylinder, Quad };

class Mesh : public Asset {
  public:
    static constexpr const char* kAssetKind = "mesh";
    Mesh();

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec3> tangents;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
    Bounds bounds;

    // Empties every list.
    void Clear();
    // Replaces the lists; call MarkChanged (or a Recompute*) after editing them directly.
    void SetVertices(std::vector<Vec3> v) {
        vertices = std::move(v);
        MarkChanged();
    }
    void SetNormals(std::vector<Vec3> n) {
        normals = std::move(n);
        MarkChanged();
    }
    void SetUvs(std::vector<Vec2> uv) {
        uvs = std::move(uv);
        MarkChanged();
    }
    // Indices that point past the vertices drop their whole triangle (logged once per call).
    void SetTriangles(std::vector<uint32_t> t);

    // Smooth normals from the triangles (area weighted), tangents along the texture's u direction, and the
    // box around the vertices.
    void RecomputeNormals();
    void RecomputeTangents();
    void RecomputeBounds();

    void MarkChanged() { ++m_Version; }
    uint64_t Version() const { return m_Version; }
    // Unique for the life of the process, so caches keyed by it never confuse two meshes.
    uint64_t Id() const { return m_Id; }

    // Shared unit primitives: cube of side 1, sphere and cylinder of diameter 1 (cylinder height 2), capsule
    // of diameter 1 and height 2, quad of side 1 facing -z; all centred at the origin.
    static std::shared_ptr<Mesh> Primitive(PrimitiveKind kind);

  private:
    uint64_t m_Version = 1;
    uint64_t m_Id;
};

} // namespace engine
