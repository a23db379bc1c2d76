/*
 * Estimates how much of a sphere, or whether a point, can be seen in a built frame from one
 * camera. The constructor finds the camera's pass and gathers the opaque instances that may block
 * sight, leaving out the caller's own renderers and see-through materials, together with the
 * overlays on top. Each query then projects its point to a pixel, tests that pixel against the
 * overlay triangles, and traces a segment from the eye through the meshes near the line of sight.
 * The object points into the frame it was given, so that frame must outlive it and must not be
 * rebuilt meanwhile.
 */
#include "engine/render/SphereSight.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/Mesh.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Sample points as offsets on the disc the sphere shows: its centre and three rings.
struct DiscPoint {
    float a, b;
};
const std::vector<DiscPoint>& DiscPoints() {
    static const std::vector<DiscPoint> points = [] {
        std::vector<DiscPoint> p{{0, 0}};
        const float rings[] = {0.35f, 0.7f, 0.95f};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 8; ++k) {
                // Eight points per ring are 45 degrees apart, and each ring is turned half a step
                // from the one before: the middle ring starts at 22.5 degrees. With the centre
                // this makes 25 points.
                const float angle = (static_cast<float>(k) + 0.5f * static_cast<float>(r)) * 6.2831853f / 8.f;
                p.push_back({rings[r] * std::cos(angle), rings[r] * std::sin(angle)});
            }
        return p;
    }();
    return points;
}

bool SameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f)
            return false;
    return true;
}

// The longest of the three axis columns: a scale of (1, 3, 2) gives 3.
float MaxScale(const Mat4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c)
        s = std::max(s, Vec3(m(0, c), m(1, c), m(2, c)).Magnitude());
    return s;
}

// Whether the segment p + t d, t in (0, 1), meets the box.
bool SegmentMeetsBox(Vec3 p, Vec3 d, Vec3 lo, Vec3 hi) {
    // [t0, t1] is the part of the segment inside the slabs checked so far. Starting at 0 and 1
    // limits the line to the segment, and an empty range means a miss.
    float t0 = 0, t1 = 1;
    const float ps[3] = {p.x, p.y, p.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z},
                his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab would divide by almost zero. It lies between the two
        // planes for its whole length or not at all, so testing its start is enough.
        if (std::fabs(ds[i]) < 1e-9f) {
            if (ps[i] < los[i] - 1e-6f || ps[i] > his[i] + 1e-6f)
                return false;
            continue;
        }
        float a = (los[i] - ps[i]) / ds[i], b = (his[i] - ps[i]) / ds[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Whether the segment p + t d meets the triangle at some t in (0, end).
bool SegmentMeetsTriangle(Vec3 p, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float end) {
    // The Möller-Trumbore test: u and v are the hit's weights for b and c, and t is its place
    // along the segment.
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 h = Vec3::Cross(d, e2);
    const float det = Vec3::Dot(e1, h);
    // Near zero means the segment runs along the triangle's plane or the triangle has no area. The
    // sign is ignored, so triangles block from both sides.
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.f / det;
    const Vec3 s = p - a;
    const float u = Vec3::Dot(s, h) * inv;
    if (u < 0 || u > 1)
        return false;
    const Vec3 q = Vec3::Cross(s, e1);
    const float v = Vec3::Dot(d, q) * inv;
    if (v < 0 || u + v > 1)
        return false;
    const float t = Vec3::Dot(e2, q) * inv;
    // The lower limit leaves out hits right at the start, and `end` lets the caller leave out a
    // surface that the target point itself lies on.
    return t > 1e-4f && t < end;
}

float DistanceToSegment(Vec3 point, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Clamping keeps the nearest point on the segment: from (0,0,0) to (10,0,0), the point
    // (13,4,0) gives t = 1 and distance 5. A zero-length segment falls back to the distance to
    // `a`.
    const float t = len2 > 0 ? std::clamp(Vec3::Dot(point - a, ab) / len2, 0.f, 1.f) : 0.f;
    return (a + ab * t - point).Magnitude();
}

// The alpha an overlay triangle draws at barycentric weights (w0, w1, w2).
float OverlayAlpha(const OverlayBatch& batch, const OverlayVertex& a, const OverlayVertex& b,
                   const OverlayVertex& c, float w0, float w1, float w2) {
    float alpha = a.color.a * w0 + b.color.a * w1 + c.color.a * w2;
    const Texture* t = batch.texture.get();
    if (t && t->width > 0 && t->height > 0 &&
        t->rgba.size() >= static_cast<size_t>(t->width * t->height * 4)) {
        const float u = a.u * w0 + b.u * w1 + c.u * w2, v = a.v * w0 + b.v * w1 + c.v * w2;
        // Takes the nearest texel without blending. The clamp matters at the edge: u = 1 on a 64
        // pixel texture gives 64, which becomes 63.
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(t->width)), 0, t->width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(t->height)), 0, t->height - 1);
        alpha *= static_cast<float>(t->rgba[static_cast<size_t>((y * t->width + x) * 4 + 3)]) / 255.f;
    }
    return alpha;
}

} // namespace

SphereSight::SphereSight(const FrameDrawList& frame, const Camera& camera, const std::vector<Renderer*>& own,
                         const std::vector<const Material*>& seeThrough)
    : m_Frame(frame) {
    for (const CameraPass& pass : frame.passes)
        if (pass.camera == &camera)
            m_Pass = &pass;
    if (!m_Pass)
        return;
    m_ViewProjection = m_Pass->projection * m_Pass->view;
    // What the own renderers draw, to be left out.
    CameraPass ownPass;
    // The own renderers collect into a scratch pass with the same camera and matrices, so that
    // what they add can be compared with the real pass.
    ownPass.camera = m_Pass->camera;
    ownPass.view = m_Pass->view;
    ownPass.projection = m_Pass->projection;
    ownPass.position = m_Pass->position;
    DrawCollector collector(ownPass);
    for (Renderer* r : own)
        if (r)
            r->Collect(collector);
    // An instance counts as own when mesh, material and model matrix all agree, so a foreign
    // object with the same three is left out as well.
    auto isOwn = [&](const DrawBatch& batch, const DrawInstance& instance) {
        for (const auto* list : {&ownPass.opaque, &ownPass.transparent})
            for (const DrawBatch& b : *list)
                if (b.mesh == batch.mesh && b.material == batch.material)
                    for (const DrawInstance& i : b.instances)
                        if (SameMatrix(i.model, instance.model))
                            return true;
        return false;
    };
    // Only opaque batches can block; the transparent list is not looked at.
    for (const DrawBatch& batch : m_Pass->opaque) {
        if (!batch.mesh || batch.mesh->triangles.empty() ||
            std::find(seeThrough.begin(), seeThrough.end(), batch.material) != seeThrough.end())
            continue;
        const Bounds& bounds = batch.mesh->bounds;
        for (const DrawInstance& instance : batch.instances) {
            if (instance.color.a < 0.5f || isOwn(batch, instance))
                continue;
            // The last two values are a bounding sphere in world space, for the quick test in
            // Near: extents (1, 2, 2) have length 3, and a largest scale of 2 makes the radius 6.
            m_Occluders.push_back({batch.mesh, instance.model, instance.model.MultiplyPoint3x4(bounds.center),
                                   bounds.extents.Magnitude() * MaxScale(instance.model)});
        }
    }
    m_Overlays = m_Pass->overlays;
    m_Overlays.insert(m_Overlays.end(), frame.topOverlays.begin(), frame.topOverlays.end());
}

bool SphereSight::ToScreen(Vec3 world, Vec2& pixel) const {
    const Mat4& m = m_ViewProjection;
    const float x = m(0, 0) * world.x + m(0, 1) * world.y + m(0, 2) * world.z + m(0, 3);
    const float y = m(1, 0) * world.x + m(1, 1) * world.y + m(1, 2) * world.z + m(1, 3);
    const float w = m(3, 0) * world.x + m(3, 1) * world.y + m(3, 2) * world.z + m(3, 3);
    // A w that is not positive means the point is not in front of the eye, and dividing by it
    // would mirror the point into the picture. Beyond w in x or y it is off the screen. Depth is
    // not tested against the near and far planes.
    if (w <= 1e-6f || std::fabs(x) > w || std::fabs(y) > w)
        return false;
    // Maps -1..1 to 0..size: in an 800 pixel wide frame, x / w = 0.5 lands at pixel 600.
    pixel = {(x / w * 0.5f + 0.5f) * static_cast<float>(m_Frame.width),
             (y / w * 0.5f + 0.5f) * static_cast<float>(m_Frame.height)};
    return true;
}

bool SphereSight::Covered(Vec2 p) const {
    for (const OverlayList* list : m_Overlays)
        for (const OverlayBatch& batch : list->batches)
            for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
                const OverlayVertex &a = batch.vertices[i], &b = batch.vertices[i + 1],
                                    &c = batch.vertices[i + 2];
                // A cheap box test that skips most of the arithmetic for triangles away from the
                // pixel.
                if (p.x < std::min({a.x, b.x, c.x}) || p.x > std::max({a.x, b.x, c.x}) ||
                    p.y < std::min({a.y, b.y, c.y}) || p.y > std::max({a.y, b.y, c.y}))
                    continue;
                const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
                // A triangle without area covers nothing, and its weights would divide by zero.
                if (std::fabs(det) < 1e-9f)
                    continue;
                const float w0 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
                const float w1 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
                const float w2 = 1 - w0 - w1;
                // The weights sum to 1, so a negative one puts the pixel outside the triangle.
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                // Each triangle is judged alone: two layers of alpha 0.4 do not add up to a cover.
                if (OverlayAlpha(batch, a, b, c, w0, w1, w2) >= 0.5f)
                    return true;
            }
    return false;
}

std::vector<const SphereSight::Occluder*> SphereSight::Near(Vec3 centre, float radius) const {
    std::vector<const Occluder*> near;
    if (!m_Pass)
        return near;
    // Keeps occluders whose bounding sphere comes within `radius` of the line from the eye to the
    // centre, so that Blocked goes through fewer meshes.
    for (const Occluder& o : m_Occluders)
        if (DistanceToSegment(o.centre, m_Pass->position, centre) <= o.radius + radius)
            near.push_back(&o);
    return near;
}

bool SphereSight::Blocked(Vec3 from, Vec3 to, const std::vector<const Occluder*>& near) const {
    for (const Occluder* o : near) {
        // The segment is taken into the mesh's own space, which costs one inverse instead of
        // transforming every vertex. Fractions along the segment stay the same there, so the end
        // limit below means the same at any scale.
        const Mat4 inverse = o->model.Inverse();
        const Vec3 p = inverse.MultiplyPoint3x4(from);
        const Vec3 d = inverse.MultiplyPoint3x4(to) - p;
        const Bounds& b = o->mesh->bounds;
        if (!SegmentMeetsBox(p, d, b.Min(), b.Max()))
            continue;
        const auto& v = o->mesh->vertices;
        const auto& t = o->mesh->triangles;
        // Triangles with an index past the vertices are skipped, as are one or two indices left
        // over at the end.
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (t[i] < v.size() && t[i + 1] < v.size() && t[i + 2] < v.size() &&
                SegmentMeetsTriangle(p, d, v[t[i]], v[t[i + 1]], v[t[i + 2]], 1.f - 1e-4f))
                return true;
    }
    return false;
}

float SphereSight::VisibleShare(Vec3 centre, float radius) const {
    if (!m_Pass)
        return 0;
    const Vec3 eye = m_Pass->position;
    const Vec3 w = (eye - centre).Normalized();
    // With the eye exactly at the centre there is no line of sight to build the disc on.
    if (w.SqrMagnitude() == 0)
        return 0;
    // Two directions across the line of sight.
    const Vec3 helper = std::fabs(w.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The helper switches axis when the view is nearly vertical, because a cross product of almost
    // parallel vectors would give no usable direction.
    const Vec3 u = Vec3::Cross(helper, w).Normalized(), v = Vec3::Cross(w, u);
    const std::vector<const Occluder*> near = Near(centre, radius);
    int seen = 0;
    for (const DiscPoint& s : DiscPoints()) {
        // Lifts the disc point onto the half of the sphere facing the eye: at ring 0.7 the depth
        // is sqrt(1 - 0.49), about 0.71. The max keeps rounding from giving a negative root.
        const float depth = std::sqrt(std::max(0.f, 1 - s.a * s.a - s.b * s.b));
        const Vec3 point = centre + (u * s.a + v * s.b + w * depth) * radius;
        Vec2 pixel;
        // The tests run from cheapest to dearest, so meshes are traced only for points on screen
        // and not under an overlay.
        if (ToScreen(point, pixel) && !Covered(pixel) && !Blocked(eye, point, near))
            ++seen;
    }
    // Points off screen count as unseen: 20 of 25 seen gives 0.8.
    return static_cast<float>(seen) / static_cast<float>(DiscPoints().size());
}

// Looks at the screen and the overlays only; scene geometry in the way does not matter here.
bool SphereSight::InView(Vec3 point) const {
    Vec2 pixel;
    return m_Pass && ToScreen(point, pixel) && !Covered(pixel);
}

bool SphereSight::Shows(Vec3 point) const {
    // InView comes first because it is false without a pass, which keeps m_Pass from being
    // dereferenced when null.
    return InView(point) && !Blocked(m_Pass->position, point, Near(point, 0));
}

} // namespace engine
