/*
 * Makes floating numbers by cloning a prototype that stays hidden in the panel. AddNumInfo places
 * the clone, activates it and gives it a function that maps world points to UI space through the
 * HUD above this object.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIWidgetInfoController.h"

#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumInfo.h"
#include "engine/core/Scene.h"

HOP_REGISTER(BattleUIWidgetInfoController)

void BattleUIWidgetInfoController::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("numInfoParent", numInfoParent);
    v.Field("numInfoPref", numInfoPref);
}

void BattleUIWidgetInfoController::OnFirstFrame() {
    // The prototype itself is never meant to be seen; only its clones are switched on.
    if (NumInfo* p = numInfoPref.Get())
        p->Owner()->SetActive(false);
}

NumInfo* BattleUIWidgetInfoController::AddNumInfo(int showNum, engine::Transform* refer,
                                                  engine::Vec3 targetUVPos, bool follow, bool moveUp,
                                                  const std::string& prex, engine::Color color) {
    NumInfo* pref = numInfoPref.Get();
    if (!Alive() || !pref)
        return nullptr;
    engine::SceneObject* parent = numInfoParent.Get();
    // Without a numInfoParent the clones go directly under this object.
    engine::SceneObject* clone = GetScene().Clone(*pref->Owner(), parent ? parent : Owner());
    // Needed because a clone of the hidden prototype starts out inactive as well.
    clone->SetActive(true);
    NumInfo* info = clone->GetExact<NumInfo>();
    // Looked up once and held as a Ref, since the number keeps the function and may call it after
    // the HUD is gone; it then gets the origin.
    engine::Ref<BattleMainUI> hud(GetInAncestors<BattleMainUI>());
    auto toUI = [hud](engine::Vec3 world, engine::Vec3 offset) {
        BattleMainUI* h = hud.Get();
        return h ? h->WorldPosToUICameraPos(world, offset) : engine::Vec3(0, 0, 0);
    };
    info->Init(showNum, refer, toUI, targetUVPos, follow, moveUp, prex, color);
    return info;
}
