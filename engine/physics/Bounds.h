#pragma once
// An axis-aligned box in world space, given by its centre and its half size.
#include "engine/math/Vec.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents; // half the size

    Vec3 Size() const { return extents * 2.f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    bool Contains(Vec3 p) const {
        Vec3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

} // namespace engine
