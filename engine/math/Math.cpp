/*
 * Implements the longer parts of the colour, rotation, matrix and curve types. Rotations are built
 * as half-angle quaternions, and TRS turns one into matrix columns together with a scale and a
 * translation. The view and projection matrices look down -z, whereas LookRotation turns +z
 * towards its target. Degenerate input mostly falls back to a fixed result, such as the identity
 * or white, instead of dividing by zero. The functions keep no state between calls, so results
 * depend on the arguments and the object alone.
 */
#include "engine/math/Curve.h"
#include "engine/math/Mat4.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex)
        return White();
    if (*hex == '#')
        ++hex;
    size_t n = std::strlen(hex);
    // The length is checked first because it decides how the digits are unpacked: six are RRGGBB,
    // eight are RRGGBBAA.
    if (n != 6 && n != 8)
        return White();
    char* end = nullptr;
    unsigned long v = std::strtoul(hex, &end, 16);
    // Parsing stops at the first character that is not a hex digit, so "12345g" ends early and
    // gives white.
    if (*end != '\0')
        return White();
    // Six digits carry no alpha, so they move up one byte and get an opaque one: ff8000 becomes
    // ff8000ff, which unpacks to about (1, 0.502, 0, 1).
    if (n == 6)
        v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

// The axis may have any length, but a zero axis gives the identity. A quaternion stores half the
// angle, so 90 degrees about y gives about (0, 0.7071, 0, 0.7071).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    if (a.SqrMagnitude() == 0.f)
        return Identity();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no direction to keep, so it becomes the identity
    // instead of NaNs.
    if (m < 1e-12f)
        return Identity();
    return {x / m, y / m, z / m, w / m};
}

static float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float r = std::fmod(deg, 360.f);
    if (r < 0.f)
        r += 360.f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 when 360 is added; this brings it
    // back to 0 and keeps the upper bound exclusive.
    if (r >= 360.f)
        r -= 360.f;
    return r;
}

// Reads the angles from the matrix entries that isolate them: r12 is -sin x, while r02/r22 and
// r10/r11 are the tangents of y and z. Since asin covers only -90 to 90, the angles may differ
// from those given to Euler while the rotation is the same: (120, 0, 0) reads back as (60, 180,
// 180).
Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float r12 = 2.f * (q.y * q.z - q.w * q.x);
    float r10 = 2.f * (q.x * q.y + q.w * q.z);
    float r11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    float r02 = 2.f * (q.x * q.z + q.w * q.y);
    float r22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-r12, -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    // From about 89.2 degrees of x on, cos x is so small that both atan2 calls would work on
    // near-zero pairs.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        float r00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        float r20 = 2.f * (q.x * q.z - q.w * q.y);
        // With x at 90 only the difference of y and z is left in the matrix, so Euler(90, 50, 20)
        // reads back as (90, 30, 0).
        ey = std::atan2(-r20, r00);
        ez = 0.f;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.f)
        return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // An up hint parallel to forward gives a zero cross product, so z serves as the hint instead;
    // if forward lies along z as well, the x axis is used directly.
    if (r.SqrMagnitude() == 0.f)
        r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrMagnitude() == 0.f)
        r = Vec3::Right();
    Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by s, four times the component it computes as 0.25 * s, and is chosen so
    // that this component is well away from zero. A half turn has w = 0 and a trace of -1, so the
    // first formula would divide by zero there.
    if (tr > 0.f) {
        float s = std::sqrt(tr + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Vec3::Dot(a, b);
    if (d > 1.f - 1e-6f)
        return Identity();
    // Opposite directions have a zero cross product and 1 + d near 0, so the general formula
    // fails. Any perpendicular axis gives a valid half turn: the one from x is tried first, and
    // the one from y if a lies along x.
    if (d < -1.f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // Cross product and 1 + dot are the half-angle quaternion up to its length, so no trigonometry
    // is needed: x to y gives (0, 0, 1, 1), which normalises to 90 degrees about z.
    return Quat{c.x, c.y, c.z, 1.f + d}.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter way.
    if (Dot(a, b) < 0.f)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches 0 and the weights below become unstable, while
    // the normalised linear blend is practically the same.
    if (d > 0.9995f)
        return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value makes q and -q zero degrees apart, and the cap keeps rounding from giving
    // acos a value above 1.
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // The dot product is the cosine of half the angle, hence the doubling. The cut-off makes
    // differences below roughly 0.16 degrees read as 0.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRadToDeg;
}

// Applies scale, then rotation, then translation, by multiplying each rotation column by its scale
// factor. The quaternion is not normalised here, so it must have unit length.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::Translate(Vec3 t) {
    return TRS(t, Quat::Identity(), Vec3::One());
}
Mat4 Mat4::Scale(Vec3 s) {
    return TRS(Vec3::Zero(), Quat::Identity(), s);
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.f / std::tan(fovYDeg * kDegToRad * 0.5f);
    // Clears the identity diagonal; m[15] has to be 0 so that w comes out as -z alone. Depth then
    // runs from -1 at the near plane to 1 at the far plane.
    std::memset(r.m, 0, sizeof r.m);
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

// Maps the box to -1..1 on each axis, so each pair of limits must differ. With l = 0 and rt = 800
// the x scale is 0.0025 and the offset -1, which takes 800 to 1.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Builds the world-to-view matrix: s, u and -f are its rows, and the last column moves the eye to
// the origin. The target must differ from the eye and up must not be parallel to the view
// direction, or the axes collapse to zero.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    Vec3 s = Vec3::Cross(f, up).Normalized();
    Vec3 u = Vec3::Cross(s, f);
    Mat4 r;
    r.m[0] = s.x;
    r.m[4] = s.y;
    r.m[8] = s.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = -f.x;
    r.m[6] = -f.y;
    r.m[10] = -f.z;
    r.m[12] = -Vec3::Dot(s, eye);
    r.m[13] = -Vec3::Dot(u, eye);
    r.m[14] = Vec3::Dot(f, eye);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Ignores the bottom row, which is right for matrices whose last row is 0, 0, 0, 1, but not for a
// perspective one.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec3 r = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // With w practically 0 the point has no finite projection and is returned undivided.
    return std::fabs(w) > 1e-12f ? r / w : r;
}

// Leaves out the translation column, since a direction does not move with the origin.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

// Computes the transposed cofactors in inv and divides them by the determinant.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix yields the identity, which callers can't tell from a real result. The
    // limit is absolute: a uniform scale of 1e-7 has a determinant near 1e-21 and counts as
    // singular.
    if (std::fabs(det) < 1e-20f)
        return r;
    det = 1.f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * det;
    return r;
}

Curve::Curve() : Curve(EaseInOut()) {}
Curve::Curve(std::vector<CurveKey> keys) : m_Keys(std::move(keys)) {}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    Curve c{std::vector<CurveKey>{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
    return c;
}
Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Using the slope for both tangents makes the cubic a straight line; equal times would divide
    // by zero, so they get slope 0.
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return Curve{std::vector<CurveKey>{{t0, v0, s, s}, {t1, v1, s, s}}};
}
Curve Curve::Constant(float value) {
    return Curve{std::vector<CurveKey>{{0, value, 0, 0}, {1, value, 0, 0}}};
}

// Expects keys in ascending time order and does not sort them, which matters after edits through
// Keys().
float Curve::Evaluate(float t) const {
    if (m_Keys.empty())
        return 0.f;
    if (m_Keys.size() == 1 || t <= m_Keys.front().time)
        return m_Keys.front().value;
    if (t >= m_Keys.back().time)
        return m_Keys.back().value;
    size_t i = 1;
    // Stops at the first key at or after t; the end checks above guarantee one. Where two inner
    // keys share a time, t exactly there gives the earlier key's value and anything later starts
    // from the second.
    while (i < m_Keys.size() && m_Keys[i].time < t)
        ++i;
    const CurveKey& a = m_Keys[i - 1];
    const CurveKey& b = m_Keys[i];
    float dt = b.time - a.time;
    if (dt <= 0.f)
        return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights of the two values and two tangents. Tangents are slopes per unit of time, so
    // they are scaled by dt to match s. On the default curve t = 0.25 gives h01 = 0.15625, which
    // is the result.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Compares exactly and in key order, without the tolerance that the vector types use.
bool Curve::operator==(const Curve& o) const {
    if (m_Keys.size() != o.m_Keys.size())
        return false;
    for (size_t i = 0; i < m_Keys.size(); ++i) {
        const auto &a = m_Keys[i], &b = o.m_Keys[i];
        if (a.time != b.time || a.value != b.value || a.inTangent != b.inTangent ||
            a.outTangent != b.outTangent)
            return false;
    }
    return true;
}

} // namespace engine
