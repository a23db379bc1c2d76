#pragma once
// An axis-aligned box given by its centre and half sizes: the one box type of meshes and colliders.
#include "engine/math/Vec.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents; // half the size

    Vec3 Size() const { return extents * 2.f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    bool Contains(Vec3 p) const {
        Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

} // namespace engine
