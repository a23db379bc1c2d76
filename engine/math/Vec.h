/*
 * Provides the arithmetic that the rotation, matrix, curve and box code builds on. The types are
 * plain values: binary operators return a new one, and only the compound assignments and the
 * writable index change an object in place. Interpolation goes through Clamp01 unless the name
 * says Unclamped. Near-zero lengths are turned into exact zeros or fixed results, so that callers
 * can test for them instead of meeting NaNs.
 */
#pragma once
// Small float vector and colour types shared by every module. Equality tolerates a squared difference
// below 1e-10; normalising a vector shorter than 1e-5 gives zero.
#include <algorithm>
#include <cmath>

namespace engine {

// Compared with squared lengths to save a square root; it corresponds to a distance of 1e-5.
constexpr float kEqualityEpsilonSq = 1e-10f;
constexpr float kNormaliseMin = 1e-5f;
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// NaN fails both comparisons and is passed through unchanged.
inline float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Lands exactly on b once it is within reach, so repeated steps don't overshoot: from 0 to 10 by 3
// gives 3, 6, 9, 10. A negative maxDelta moves away from b.
inline float MoveTowards(float a, float b, float maxDelta) {
    if (std::fabs(b - a) <= maxDelta)
        return b;
    return a + (b > a ? maxDelta : -maxDelta);
}
inline bool ApproximatelyEqual(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000. The tiny floor lets 0 equal
    // 0 under the strict comparison, but 0 and 1e-6 still count as different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.f);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > kNormaliseMin ? *this / m : Vec2{};
    }
    // Being tolerant, this is not transitive: a may equal b and b equal c while a differs from c.
    bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < kEqualityEpsilonSq; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
};
inline Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on the plane z =
    // 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Indices 0 and 1 select x and y; any other value selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        // The zero returned here is exact, and Quat::AngleAxis and Quat::LookRotation compare
        // against it to detect a missing direction.
        return m > kNormaliseMin ? *this / m : Vec3{};
    }
    bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < kEqualityEpsilonSq; }
    bool operator!=(Vec3 o) const { return !(*this == o); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: Right x Up is Forward, and Up x Right is Back.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    static Vec3 MoveTowards(Vec3 a, Vec3 b, float maxDelta) {
        Vec3 d = b - a;
        float m = d.Magnitude();
        // The zero test matters for a negative maxDelta, where equal points would otherwise reach
        // the division by m.
        if (m <= maxDelta || m == 0.f)
            return b;
        return a + d / m * maxDelta;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vec3 a, Vec3 b) {
        // One square root of the product replaces two separate lengths; if either vector is zero
        // the angle is reported as 0.
        float den = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (den < 1e-15f)
            return 0.f;
        // Rounding can take the cosine of parallel vectors just past 1, where acos gives NaN.
        float c = std::clamp(Dot(a, b) / den, -1.f, 1.f);
        return std::acos(c) * kRadToDeg;
    }
};
inline Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Color {
    // Alpha defaults to 1, so a default colour is opaque black and not transparent.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Channels, alpha included, are not clamped: two opaque colours add up to alpha 2. Lerp needs
    // this, because its difference b - a may be negative.
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(Color o) const {
        Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kEqualityEpsilonSq;
    }
    bool operator!=(Color o) const { return !(*this == o); }
    static Color Lerp(Color a, Color b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
    // Parses "#RRGGBB" or "#RRGGBBAA"; returns white on bad input.
    static Color FromHex(const char* hex);
};

} // namespace engine
