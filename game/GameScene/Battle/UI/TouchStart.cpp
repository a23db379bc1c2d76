#include "GameScene/Battle/UI/TouchStart.h"

#include "engine/core/SceneObject.h"

HOP_REGISTER(TouchStart)

void TouchStart::OnPointerDown(const engine::PointerEvent&) {
    // The HUD class lives in another module; it is found by its registered name and called by operation name.
    const engine::TypeInfo* hud = engine::TypeRegistry::Find("HoppingBattleMainUI");
    if (!hud)
        return;
    for (engine::Transform* t = &GetTransform(); t; t = t->Parent())
        for (auto& c : t->Owner().Components())
            if (c->Alive() && c->Type().IsA(*hud)) {
                c->CallMethod("OnClickStart");
                return;
            }
}
