/*
 * Builds and maintains triangle meshes: the shared primitives, checked index lists, and normals,
 * tangents and bounds derived from the vertices. The shape builders append vertices with normals
 * and texture coordinates through Vertex and wind their triangles through Tri, composed from
 * squares, surfaces of revolution and flat caps. Primitive picks a builder on the first request
 * for a kind, completes the mesh with tangents and bounds, and keeps it for later requests.
 * Tangents are made perpendicular to the normals, so normals have to be current before
 * RecomputeTangents runs.
 */
#include "engine/geometry/Mesh.h"

#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still get distinct ids.
std::atomic<uint64_t> g_NextMeshId{1};
constexpr float kPi = 3.14159265358979f;

// Appends a triangle so that cross(b - a, c - a) points along the outward normal (front faces).
void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.triangles.push_back(a);
    m.triangles.push_back(b);
    m.triangles.push_back(c);
}

// Grows the three lists together, which keeps them the same length, and returns the index of the
// new vertex for use in Tri.
uint32_t Vertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A unit square at distance 0.5 along n; u and v span it with cross(v, u) == n, so both triangles face out.
void Face(Mesh& m, Vec3 n, Vec3 u, Vec3 v) {
    Vec3 c = n * 0.5f;
    uint32_t a = Vertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t b = Vertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t d = Vertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t e = Vertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
    Tri(m, a, e, d);
    Tri(m, a, d, b);
}

// Each face has its own four corners, 24 vertices in all, because a corner shared between faces
// could hold just one normal and the edges would shade as rounded.
std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    Face(*m, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    Face(*m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    Face(*m, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    Face(*m, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    Face(*m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    Face(*m, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    return m;
}

// A surface of revolution about y: rings from bottom to top, each ring a (radius, y, normal) profile point.
struct ProfilePoint {
    float radius, y, ny, nr; // normal = (nr * cos, ny, nr * sin)
    float v;
};
// Joins neighbouring rings with two triangles per segment. The profile must run from bottom to
// top, since the opposite order would turn the triangles inward.
void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start after the vertices already present, so the surface can be added to a mesh that
    // has other parts.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = 2.f * kPi * s / segments;
            float cx = std::cos(a), sz = std::sin(a);
            Vertex(m, {p.radius * cx, p.y, p.radius * sz}, Vec3{p.nr * cx, p.ny, p.nr * sz}.Normalized(),
                   {static_cast<float>(s) / segments, p.v});
        }
    const uint32_t row = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t i0 = base + static_cast<uint32_t>(r) * row + s, i1 = i0 + 1, j0 = i0 + row, j1 = j0 + 1;
            Tri(m, i0, j1, i1);
            Tri(m, i0, j0, j1);
        }
}

// A fan around a centre vertex. The rim gets vertices of its own, since its normals point along y
// while those of the side wall point outward.
void Cap(Mesh& m, float y, float radius, bool up, int segments) {
    Vec3 n{0, up ? 1.f : -1.f, 0};
    uint32_t c = Vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.f * kPi * s / segments;
        Vertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        // Seen from above and from below the rim runs in opposite directions, so the winding swaps
        // to keep the front face outside.
        if (up)
            Tri(m, c, first + s + 1, first + s);
        else
            Tri(m, c, first + s, first + s + 1);
    }
}

std::shared_ptr<Mesh> MakeSphere() {
    auto m = std::make_shared<Mesh>();
    const int rings = 16;
    std::vector<ProfilePoint> prof;
    for (int r = 0; r <= rings; ++r) {
        // Latitude from -90 to 90 degrees in 16 steps: r = 8 gives the equator with radius 0.5 and
        // y = 0. The first and last rings shrink to the poles.
        float phi = -kPi / 2 + kPi * r / rings;
        prof.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::sin(phi), std::cos(phi),
                        static_cast<float>(r) / rings});
    }
    Revolve(*m, prof, 24);
    return m;
}

// Two half spheres centred at y = -0.5 and y = 0.5. Both lists contain a ring at latitude 0 with
// radius 0.5, and the band Revolve puts between these two rings is the straight wall.
std::shared_ptr<Mesh> MakeCapsule() {
    auto m = std::make_shared<Mesh>();
    const int half = 8;
    std::vector<ProfilePoint> prof;
    for (int r = 0; r <= half; ++r) {
        float phi = -kPi / 2 + (kPi / 2) * r / half;
        prof.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::sin(phi), std::cos(phi), 0});
    }
    for (int r = 0; r <= half; ++r) {
        float phi = (kPi / 2) * r / half;
        prof.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::sin(phi), std::cos(phi), 0});
    }
    for (ProfilePoint& p : prof)
        p.v = (p.y + 1.f) / 2.f;
    Revolve(*m, prof, 24);
    return m;
}

std::shared_ptr<Mesh> MakeCylinder() {
    auto m = std::make_shared<Mesh>();
    Revolve(*m, {{0.5f, -1.f, 0, 1, 0}, {0.5f, 1.f, 0, 1, 1}}, 24);
    Cap(*m, 1.f, 0.5f, true, 24);
    Cap(*m, -1.f, 0.5f, false, 24);
    return m;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    Vec3 n{0, 0, -1};
    uint32_t a = Vertex(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t b = Vertex(*m, {0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t c = Vertex(*m, {0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t d = Vertex(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
    Tri(*m, a, d, c);
    Tri(*m, a, c, b);
    return m;
}
} // namespace

Mesh::Mesh() : m_Id(g_NextMeshId++) {}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    uvs.clear();
    triangles.clear();
    bounds = {};
    MarkChanged();
}

void Mesh::SetTriangles(std::vector<uint32_t> t) {
    // Indices are checked against the present vertices, so the vertices have to be set first; on
    // an empty mesh each triangle is dropped.
    const size_t n = vertices.size();
    size_t dropped = 0;
    triangles.clear();
    triangles.reserve(t.size());
    // One or two leftover indices at the end are ignored: 7 indices yield at most two triangles,
    // and the error below is logged.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] >= n || t[i + 1] >= n || t[i + 2] >= n) {
            ++dropped;
            continue;
        }
        triangles.insert(triangles.end(), {t[i], t[i + 1], t[i + 2]});
    }
    if (t.size() % 3 != 0)
        LogError("Mesh: " + std::to_string(t.size()) + " triangle indices is not a multiple of 3");
    if (dropped)
        LogError("Mesh: dropped " + std::to_string(dropped) + " triangles whose indices pass the " +
                 std::to_string(n) + " vertices");
    MarkChanged();
}

void Mesh::RecomputeNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The lists are public and can be edited without SetTriangles, so indices are checked
        // again here.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        // The length of the cross product is twice the triangle's area, so large triangles weigh
        // more in the sum. Normalizing waits until the sums are complete.
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals)
        n = n.Normalized();
    MarkChanged();
}

void Mesh::RecomputeTangents() {
    tangents.assign(vertices.size(), Vec3{});
    if (uvs.size() == vertices.size()) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                continue;
            Vec3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
            Vec2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
            float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle covers no area in the texture, so it has no u direction to contribute.
            if (std::fabs(det) < 1e-12f)
                continue;
            // Solves the two edges for the direction in which u grows. For the quad's first
            // triangle e1 = (0, 1, 0), e2 = (1, 1, 0), d1 = (0, 1), d2 = (1, 1) and det = -1,
            // which gives (1, 0, 0).
            Vec3 t = (e1 * d2.y - e2 * d1.y) / det;
            tangents[a] += t;
            tangents[b] += t;
            tangents[c] += t;
        }
    }
    for (size_t i = 0; i < tangents.size(); ++i) {
        Vec3 n = i < normals.size() ? normals[i] : Vec3{};
        // Removes the part along the normal, leaving the tangent in the surface plane.
        Vec3 t = tangents[i] - n * Vec3::Dot(n, tangents[i]);
        if (t.SqrMagnitude() < 1e-12f) {
            // Without a usable texture direction, some vector perpendicular to the normal stands
            // in. Right replaces up when the normal is nearly vertical, as the cross product with
            // up would then be close to zero.
            t = Vec3::Cross(n, std::fabs(n.y) < 0.99f ? Vec3::Up() : Vec3::Right());
        }
        tangents[i] = t.Normalized();
    }
    MarkChanged();
}

void Mesh::RecomputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a vertex instead of zero keeps the origin out of the box when the mesh lies
    // away from it.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

// Callers asking for the same kind share one mesh, so an edit to it shows up for each of them. The
// cache size, the switch and the name table must all follow the order and number of the enum
// values.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveKind kind) {
    static std::shared_ptr<Mesh> cache[5];
    auto& slot = cache[static_cast<int>(kind)];
    if (!slot) {
        switch (kind) {
        case PrimitiveKind::Cube:
            slot = MakeCube();
            break;
        case PrimitiveKind::Sphere:
            slot = MakeSphere();
            break;
        case PrimitiveKind::Capsule:
            slot = MakeCapsule();
            break;
        case PrimitiveKind::Cylinder:
            slot = MakeCylinder();
            break;
        case PrimitiveKind::Quad:
            slot = MakeQuad();
            break;
        }
        static const char* names[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Quad"};
        slot->assetPath = std::string("primitive:") + names[static_cast<int>(kind)];
        slot->RecomputeTangents();
        slot->RecomputeBounds();
    }
    return slot;
}

} // namespace engine
