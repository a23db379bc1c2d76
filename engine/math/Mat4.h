/*
 * Holds sixteen floats and the operations that build, combine, invert and apply them; points are
 * column vectors, so a * b applies b first and then a.
 */
#pragma once
// Column-major 4x4 matrix (m[col*4+row]) for transforms and cameras.
#include "engine/math/Quat.h"

namespace engine {

struct Mat4 {
    // Starts as the identity, which Ortho and LookAt rely on for the cells they leave unset.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
    // Row 0, column 3 is m[12], the x translation.
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;    // with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const; // affine
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

} // namespace engine
