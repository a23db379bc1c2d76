/*
 * The zones' order is shuffled once, then each zone is placed on top of the one before it, using
 * its local y scale as its height. Empty references take no space.
 */
#include "GameScene/Battle/Core/WinScoresControl.h"

#include <utility>

#include "GameScene/Battle/Core/ResultCheck.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(WinScoresControl)

void WinScoresControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("targets", targets);
}

void WinScoresControl::OnFirstFrame() {
    const int n = static_cast<int>(targets.size());
    for (int i = 0; i < n; ++i) {
        int r = n > 1 ? engine::Random::Range(0, n - 1) : 0;
        std::swap(targets[i], targets[r]);
    }
    float c = starttans.y;
    for (auto& t : targets) {
        engine::SceneObject* zone = t.Get();
        if (!zone)
            continue;
        float h = zone->GetTransform().LocalScale().y;
        // The running value c is the lower edge, so the centre lies half a height above it: from
        // 0.5, heights 1 and 2 give centres 1 and 2.5.
        zone->GetTransform().SetLocalPosition(engine::Vec3(0, c + h * 0.5f, 0));
        c += h;
    }
    starttans.y = c;
    for (auto& t : targets) {
        engine::SceneObject* zone = t.Get();
        if (!zone)
            continue;
        // Debris follows its zone only after the stacking has fixed the zone's position.
        if (ResultCheck* rc = zone->Get<ResultCheck>())
            if (engine::SceneObject* debris = rc->cubeNum.Get())
                debris->GetTransform().SetPosition(zone->GetTransform().Position());
    }
}
