#pragma once
// Rotation quaternion. Euler angles are in degrees and compose as: about z first, then about x, then about y
// (q = qy * qx * qz); reading them back gives each angle normalised into [0, 360).
#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Rotation that turns +z to `forward` with `up` as the up hint.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat Lerp(Quat a, Quat b, float t);
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quat a, Quat b);
    Vec3 EulerAngles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Same rotation test with tolerance (q and -q are the same rotation).
    bool operator==(Quat o) const { return std::fabs(Dot(*this, o)) > 1.f - 1e-6f; }
    bool operator!=(Quat o) const { return !(*this == o); }
    bool IsFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
    }
};

} // namespace engine
