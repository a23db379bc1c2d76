#pragma once
// A view of the scene: perspective (vertical field of view) or orthographic (half the view height), drawn in
// depth order with a culling mask of layers and a clear mode, plus conversions between world, viewport
// (0..1 across the screen, z = distance in front) and screen pixel (bottom-left origin) coordinates.
#include "engine/core/Component.h"
#include "engine/math/Mat4.h"

namespace engine {

enum class ClearFlags { Sky = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

struct CameraRay {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera : public Component {
    HOP_COMPONENT(Camera, Component)
  public:
    bool orthographic = false;
    float fieldOfView = 60.f;     // vertical, degrees
    float orthographicSize = 5.f; // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000.f;
    float depth = 0.f;    // lower depth draws first
    int cullingMask = -1; // bit n draws layer n
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};

    void Reflect(FieldVisitor& v) override;
    void OnEnabled() final;
    void OnDisabled() final;

    // The enabled camera on an active object tagged "MainCamera" (lowest depth first), or null.
    static Camera* Main();

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
    float Aspect() const; // of the screen
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    CameraRay ScreenPointToRay(Vec2 screen) const;
    CameraRay ViewportPointToRay(Vec2 viewport) const;

    // A shake of the picture: for `seconds` of real time the drawn view jitters by up to `pixels`, decaying
    // to nothing, on top of wherever the camera is. The camera itself does not move, so whatever follows it
    // or converts through it is untouched. A weaker shake does not cut a stronger one short.
    void Shake(float pixels, float seconds);
    void StopShake() { m_ShakeSeconds = 0; }
    bool Shaking() const;
    // The picture's offset in pixels at real time `now` (zero when no shake runs).
    Vec2 ShakeOffsetAt(double now) const;

  private:
    double m_ShakeStart = 0;
    float m_ShakeSeconds = 0;
    float m_ShakePixels = 0;
};

} // namespace engine

HOP_ENUM_NAMES(engine::ClearFlags, {"Sky", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3});
