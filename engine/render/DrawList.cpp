/*
 * Sums up a built frame without drawing it: draw calls cover sky, mesh batches and overlays, while
 * instances are counted for mesh batches alone.
 */
#include "engine/render/DrawList.h"

namespace engine {

int FrameDrawList::DrawCalls() const {
    int n = 0;
    for (const CameraPass& p : passes) {
        // The sky is a draw of its own; the other clear modes add none.
        if (p.clearFlags == ClearFlags::Sky)
            ++n;
        n += static_cast<int>(p.opaque.size() + p.transparent.size());
        for (const OverlayList* o : p.overlays)
            n += static_cast<int>(o->batches.size());
    }
    for (const OverlayList* o : topOverlays)
        n += static_cast<int>(o->batches.size());
    return n;
}

size_t FrameDrawList::InstanceCount() const {
    size_t n = 0;
    for (const CameraPass& p : passes) {
        for (const DrawBatch& b : p.opaque)
            n += b.instances.size();
        for (const DrawBatch& b : p.transparent)
            n += b.instances.size();
    }
    return n;
}

} // namespace engine
