/*
 * Places a camera in its scene and turns its settings into matrices, point conversions, picking
 * rays and a decaying picture shake. An enabled camera is listed in the scene's RenderWorld, and
 * Main chooses from that list. Screen conversions are chained through viewport coordinates, and
 * rays are built from two converted points, so the projection formulas stand only in
 * WorldToViewportPoint and ViewportToWorldPoint, which must remain inverses of each other.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

HOP_REGISTER(Camera)

void Camera::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("orthographic", orthographic);
    v.Field("fieldOfView", fieldOfView);
    v.Field("orthographicSize", orthographicSize);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
    // Loads from a name such as "SolidColor" or from a number; the names are listed with
    // HOP_ENUM_NAMES in the header.
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
}

void Camera::OnEnabled() {
    GetScene().EnsureSystem<RenderWorld>().AddCamera(*this);
}
void Camera::OnDisabled() {
    GetScene().EnsureSystem<RenderWorld>().RemoveCamera(*this);
}

Camera* Camera::Main() {
    Scene* s = Scene::Current();
    if (!s)
        return nullptr;
    RenderWorld* w = s->GetSystem<RenderWorld>();
    if (!w)
        return nullptr;
    Camera* best = nullptr;
    // The comparison is strict, so of several tagged cameras with the same depth the first in the
    // list wins.
    for (Camera* c : w->Cameras())
        if (c->Owner()->CompareTag("MainCamera") && (!best || c->depth < best->depth))
            best = c;
    return best;
}

void Camera::Shake(float pixels, float seconds) {
    const double now = Time::RealSinceStart();
    float remaining = 0;
    if (Shaking()) {
        // What is left of the running shake, with the same squared fade as ShakeOffsetAt. A 10
        // pixel shake of 1 s has 10 * 0.5 * 0.5 = 2.5 pixels left after 0.5 s: a new one of 2
        // pixels is dropped, while one of 3 replaces it, duration included.
        const float t = static_cast<float>(now - m_ShakeStart) / m_ShakeSeconds;
        remaining = m_ShakePixels * (1 - t) * (1 - t);
    }
    if (pixels < remaining || seconds <= 0)
        return;
    m_ShakeStart = now;
    m_ShakeSeconds = seconds;
    m_ShakePixels = pixels;
}

bool Camera::Shaking() const {
    return m_ShakeSeconds > 0 && Time::RealSinceStart() < m_ShakeStart + m_ShakeSeconds;
}

Vec2 Camera::ShakeOffsetAt(double now) const {
    if (m_ShakeSeconds <= 0 || now < m_ShakeStart || now >= m_ShakeStart + m_ShakeSeconds)
        return {};
    const float elapsed = static_cast<float>(now - m_ShakeStart);
    const float left = 1 - elapsed / m_ShakeSeconds;
    const float a = m_ShakePixels * left * left;
    // Two unrelated rates, so that the jitter never settles into a line.
    constexpr float kTau = 6.2831853f;
    return {a * std::sin(elapsed * kTau * 19.f + 0.7f), a * 0.8f * std::sin(elapsed * kTau * 27.f)};
}

float Camera::Aspect() const {
    const Screen& s = GetScene().GetScreen();
    // Converted before dividing: 1920 / 1080 in integers would give 1 instead of about 1.78.
    return static_cast<float>(s.Width()) / static_cast<float>(s.Height());
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The scene looks along +z; the projection looks along -z, hence the flip.
    return Mat4::Scale({1, 1, -1}) * Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    // Keeps the near plane above zero and the far plane beyond it, since either projection would
    // otherwise divide by zero. With both fields 0, n is 0.0001 and f is 0.0011.
    float n = std::max(nearClip, 1e-4f), f = std::max(farClip, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        return Mat4::Ortho(-w, w, -h, h, n, f);
    }
    return Mat4::Perspective(fieldOfView, Aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Quat inv = t.Rotation().Inverse();
    Vec3 local = inv * (world - t.Position()); // camera space, +z forward
    float x, y;
    // Both branches give x and y from -1 to 1 across the view. Orthographic with size 5 and aspect
    // 1.6 has a half width of 8, so a local x of 4 becomes 0.5 and then 0.75 in the viewport.
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        x = local.x / w;
        y = local.y / h;
    } else {
        float th = std::tan(fieldOfView * kDegToRad * 0.5f);
        // A point level with the camera would divide by zero. Points behind keep their negative z,
        // which mirrors x and y, so callers must check the returned z before using the position.
        float z = std::fabs(local.z) < 1e-12f ? 1e-12f : local.z;
        x = local.x / (z * th * Aspect());
        y = local.y / (z * th);
    }
    return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Transform& t = GetTransform();
    float x = v.x * 2.f - 1.f, y = v.y * 2.f - 1.f;
    Vec3 local;
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        local = {x * w, y * h, v.z};
    } else {
        float th = std::tan(fieldOfView * kDegToRad * 0.5f);
        // v.z is the distance along the camera's forward axis, not along the ray; at 0 every
        // perspective point falls on the camera position.
        local = {x * v.z * th * Aspect(), y * v.z * th, v.z};
    }
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Screen& screen = GetScene().GetScreen();
    return {s.x / static_cast<float>(screen.Width()), s.y / static_cast<float>(screen.Height()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Screen& screen = GetScene().GetScreen();
    return {v.x * static_cast<float>(screen.Width()), v.y * static_cast<float>(screen.Height()), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

CameraRay Camera::ViewportPointToRay(Vec2 v) const {
    // Two depths under the same viewport point give the direction for both projections:
    // perspective rays spread out, orthographic ones run parallel. The ray starts on the near
    // plane, not at the camera.
    Vec3 a = ViewportToWorldPoint({v.x, v.y, nearClip});
    Vec3 b = ViewportToWorldPoint({v.x, v.y, nearClip + 1.f});
    return {a, (b - a).Normalized()};
}

CameraRay Camera::ScreenPointToRay(Vec2 s) const {
    Vec3 v = ScreenToViewportPoint({s.x, s.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

} // namespace engine
