/*
 * Copies a rope's points into the sibling line renderer after each frame; with no rope at all the
 * line stays as it was.
 */
#include "engine/shapes/RopeLine.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rope.h"
#include "engine/render/LineRenderer.h"

namespace engine {

HOP_REGISTER(RopeLine)

void RopeLine::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("rope", rope);
}

void RopeLine::OnAfterFrame() {
    LineRenderer* line = Get<LineRenderer>();
    if (!line)
        return;
    // Tested first, so a lost rope clears the line and never falls back to the rope on this
    // object.
    if (rope.IsStale()) { // the rope shown is gone: so is its line
        line->points.clear();
        return;
    }
    const Rope* r = rope ? rope.Get() : Get<Rope>();
    if (!r)
        return;
    std::vector<Vec3> points = r->Points();
    if (!line->worldSpace)
        for (Vec3& p : points)
            p = GetTransform().InverseTransformPoint(p);
    line->SetPoints(std::move(points));
}

} // namespace engine
