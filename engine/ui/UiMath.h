#pragma once
// Small 2D helpers of the UI layout: an axis-aligned rectangle and a 2D affine map (rotation, scale and
// translation of a UI element relative to its canvas).
#include <cmath>

#include "engine/math/Quat.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: the bottom-left corner
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// (x, y) -> (a x + c y + tx, b x + d y + ty)
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 FromLocal(Vec3 position, Quat rotation, Vec3 scale) {
        // The x and y columns of the rotation matrix, scaled; the z part projects away.
        const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
        Affine2 m;
        m.a = (1 - 2 * (y * y + z * z)) * scale.x;
        m.b = (2 * (x * y + w * z)) * scale.x;
        m.c = (2 * (x * y - w * z)) * scale.y;
        m.d = (1 - 2 * (x * x + z * z)) * scale.y;
        m.tx = position.x;
        m.ty = position.y;
        return m;
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const { // this after o
        Affine2 r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    // False when the map is degenerate (an element scaled to zero can be neither hit nor inverted).
    bool Invert(Affine2& out) const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f)
            return false;
        float inv = 1.f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
};

} // namespace engine
