#pragma once
// An axis-aligned box given by its centre and half sizes.
#include "engine/math/Vec.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 Size() const { return extents * 2.f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    bool Contains(Vec3 p) const {
        Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

} // namespace engine
