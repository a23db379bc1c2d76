/*
 * Checks mesh geometry and material data on the CPU, with no renderer involved. The mesh tests
 * cover the shared primitives, recomputed normals and bounds, and the filtering of bad indices.
 * The material tests cover colours looked up by property id, the independence of copies, and
 * loading from JSON, where a refused document must give a message that names the cause.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

using namespace engine;

TEST(MeshTest, PrimitivesFaceOutwardWithUnitSize) {
    struct Case {
        PrimitiveKind kind;
        // Half sizes: {0.5, 1, 0.5} is a shape 1 wide, 2 high and 1 deep.
        Vec3 extents;
    };
    const Case cases[] = {{PrimitiveKind::Cube, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveKind::Sphere, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveKind::Capsule, {0.5f, 1.f, 0.5f}},
                          {PrimitiveKind::Cylinder, {0.5f, 1.f, 0.5f}},
                          {PrimitiveKind::Quad, {0.5f, 0.5f, 0.f}}};
    for (const Case& c : cases) {
        auto m = Mesh::Primitive(c.kind);
        SCOPED_TRACE(m->assetPath);
        // Compares pointers: asking twice for a kind must return the same mesh, so a change to it
        // would show wherever that primitive is used.
        EXPECT_EQ(m, Mesh::Primitive(c.kind)); // shared
        EXPECT_EQ(m->bounds.center, Vec3{});
        EXPECT_EQ(m->bounds.extents, c.extents);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uvs.size(), m->vertices.size());
        ASSERT_EQ(m->triangles.size() % 3, 0u);
        for (size_t i = 0; i < m->triangles.size(); i += 3) {
            Vec3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]],
                 d = m->vertices[m->triangles[i + 2]];
            // The cross product follows the winding order, so swapping two indices of a triangle
            // flips its sign and fails the checks below.
            Vec3 face = Vec3::Cross(b - a, d - a);
            if (face.SqrMagnitude() < 1e-12f)
                continue; // degenerate pole triangles
            // The solid shapes are centred on the origin, so a triangle's centroid points away
            // from the inside. A quad's centroid lies in its own plane and would give a dot
            // product of 0, hence the fixed -Z direction.
            Vec3 outward = c.kind == PrimitiveKind::Quad ? Vec3{0, 0, -1} : (a + b + d) / 3.f;
            ASSERT_GT(Vec3::Dot(face, outward), 0.f) << "triangle " << i / 3 << " faces inwards";
            ASSERT_GT(Vec3::Dot(face, m->normals[m->triangles[i]]), 0.f) << "normal disagrees with winding";
        }
    }
}

TEST(MeshTest, RecomputeNormalsAndBounds) {
    Mesh m;
    // The fourth vertex belongs to no triangle: it gets a zero normal, yet it still stretches the
    // bounds to x = 3, y = -2 and z = 5.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {3, -2, 5}});
    m.SetTriangles({0, 1, 2});
    uint64_t v = m.Version();
    m.RecomputeNormals();
    // Recomputing normals has to raise the version, so that a holder of the old number can tell
    // that the mesh changed.
    EXPECT_GT(m.Version(), v);
    ASSERT_EQ(m.normals.size(), 4u);
    EXPECT_EQ(m.normals[0], (Vec3{0, 0, -1})); // cross((0,1,0), (1,0,0))
    EXPECT_EQ(m.normals[3], Vec3{});           // unused vertex
    m.RecomputeBounds();
    EXPECT_EQ(m.bounds.Min(), (Vec3{0, -2, 0}));
    EXPECT_EQ(m.bounds.Max(), (Vec3{3, 1, 5}));
    m.Clear();
    // With no vertices left the extents must fall back to zero and not keep the earlier size.
    m.RecomputeBounds();
    EXPECT_EQ(m.bounds.extents, Vec3{});
}

TEST(MeshTest, TrianglesPastTheVerticesAreDropped) {
    LogCapture log;
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Eight indices: 0, 1, 2 is kept; 0, 1, 7 is dropped because only vertices 0 to 2 exist; the
    // trailing 2, 1 is no full triangle. The two losses are logged separately.
    m.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(m.triangles, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(log.Contains("dropped 1 triangles"));
    EXPECT_TRUE(log.Contains("not a multiple of 3"));
}

TEST(MaterialTest, ColourPropertiesById) {
    const int tint = Material::PropertyToId("tint");
    EXPECT_EQ(tint, Material::PropertyToId("tint"));
    EXPECT_NE(tint, Material::ColorId());
    Material m(Color{0.2f, 0.3f, 0.4f});
    EXPECT_TRUE(m.HasProperty(Material::ColorId()));
    EXPECT_FALSE(m.HasProperty(tint));
    // A colour that was never set reads as white, so HasProperty is the way to tell it from one
    // set to white.
    EXPECT_EQ(m.GetColor(tint), Color::White());
    m.SetColor(tint, {1, 0, 0, 0.5f});
    EXPECT_TRUE(m.HasProperty(tint));
    EXPECT_EQ(m.GetColor(tint), (Color{1, 0, 0, 0.5f}));

    auto copy = m.Copy();
    EXPECT_NE(copy->Id(), m.Id());
    // Writes to the copy must leave the original alone, both for colours kept by id and for plain
    // fields such as the texture offset.
    copy->SetColor(tint, {0, 1, 0});
    copy->mainTextureOffset = {0.5f, 0};
    EXPECT_EQ(m.GetColor(tint), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(m.mainTextureOffset, Vec2{});
    EXPECT_EQ(copy->GetColor(), (Color{0.2f, 0.3f, 0.4f}));
}

TEST(MaterialTest, FromJson) {
    struct Case {
        const char* json;
        const char* error; // null: loads
    };
    const Case cases[] = {
        {R"({"color": "#FF0000", "shading": "unlit", "transparent": true, "mainTextureScale": [0.25, 0.5],
             "colors": {"glow": [0, 1, 0, 1]}})",
         nullptr},
        {R"({"color": [1, 0]})", "color"},
        {R"({"shading": "shiny"})", "shading"},
        {R"({"transparent": 1})", "transparent"},
        {R"({"mainTextureOffset": [1]})", "mainTextureOffset"},
        {R"({"colors": {"glow": "x", "rim": 3}})", "colors.rim"},
        {R"({"colour": [1, 1, 1]})", "unknown material key"},
        {R"([1, 2])", "JSON object"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto m = Material::FromJson(Json::parse(c.json), error);
        if (!c.error) {
            ASSERT_TRUE(m) << error;
            EXPECT_EQ(m->GetColor(), (Color{1, 0, 0, 1}));
            EXPECT_EQ(m->shading, Shading::Unlit);
            EXPECT_TRUE(m->transparent);
            EXPECT_EQ(m->mainTextureScale, (Vec2{0.25f, 0.5f}));
            EXPECT_EQ(m->GetColor(Material::PropertyToId("glow")), (Color{0, 1, 0, 1}));
        } else {
            EXPECT_FALSE(m) << c.json;
            // Looks for the expected text anywhere in the message, so its wording can change as
            // long as the offending key stays in it.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
        }
    }
}
