/*
 * Builds a tube mesh around a polyline and hands it to the draw collector. Collect asks TubeMesh
 * for the mesh, which is rebuilt only when the points, width or clamped side count differ from
 * those of the last build.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawCollector.h"

namespace engine {

HOP_REGISTER(LineRenderer)

void LineRenderer::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("points", points);
    v.Field("width", width);
    v.Field("worldSpace", worldSpace);
    v.Field("sides", sides);
}

const Mesh& LineRenderer::TubeMesh() {
    const int n = std::max(3, sides);
    if (points == m_BuiltPoints && width == m_BuiltWidth && n == m_BuiltSides)
        return *m_Mesh;
    m_BuiltPoints = points;
    m_BuiltWidth = width;
    m_BuiltSides = n;
    Mesh& m = *m_Mesh;
    m.Clear();
    if (points.size() < 2)
        return m;
    const float r = width * 0.5f;
    Vec3 side = Vec3::Right();
    for (size_t i = 0; i < points.size(); ++i) {
        // Inner points take the direction between both neighbours, end points that of their single
        // segment: with three points, ring 1 uses points[2] - points[0].
        Vec3 dir = (points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0]).Normalized();
        if (dir.SqrMagnitude() < 0.5f)
            dir = Vec3::Up();
        // Carry the ring's orientation along the line so that the tube does not twist.
        side = (side - dir * Vec3::Dot(side, dir)).Normalized();
        // Nothing is left of side when the line turns to run along it; the new one avoids crossing
        // two nearly parallel vectors.
        if (side.SqrMagnitude() < 0.5f)
            side = Vec3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vec3::Up() : Vec3::Right()).Normalized();
        Vec3 up = Vec3::Cross(dir, side);
        for (int s = 0; s < n; ++s) {
            float a = 6.2831853f * s / n;
            Vec3 normal = side * std::cos(a) + up * std::sin(a);
            m.vertices.push_back(points[i] + normal * r);
            m.normals.push_back(normal);
            m.uvs.push_back({static_cast<float>(s) / n, static_cast<float>(i)});
        }
    }
    for (size_t i = 0; i + 1 < points.size(); ++i)
        for (int s = 0; s < n; ++s) {
            // The modulo closes the ring: with n = 6, i = 1 and s = 5, a is 11, b is 6, c is 17
            // and d is 12.
            uint32_t a = static_cast<uint32_t>(i * n + s), b = static_cast<uint32_t>(i * n + (s + 1) % n);
            uint32_t c = a + n, d = b + n;
            // cross(b - a, c - a) points away from the axis: the rings go from `side` towards `up`.
            m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
        }
    m.RecomputeBounds();
    m.MarkChanged();
    return m;
}

void LineRenderer::Collect(DrawCollector& out) {
    const Mesh& m = TubeMesh();
    if (m.triangles.empty())
        return;
    out.Add(m, DrawMaterial(), worldSpace ? Mat4::Identity() : GetTransform().LocalToWorld());
}

} // namespace engine
