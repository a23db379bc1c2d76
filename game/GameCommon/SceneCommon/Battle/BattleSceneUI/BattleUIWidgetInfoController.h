#pragma once
// The HUD's factory of floating numbers: clones its inactive number template under its parent and places it
// through the HUD's conversion of world points.
#include <string>

#include "GameCommon/Common/View/UI/BattleWidgetInfoController.h"
#include "engine/math/Vec.h"

class NumInfo;

class BattleUIWidgetInfoController : public BattleWidgetInfoController {
    HOP_COMPONENT(BattleUIWidgetInfoController, BattleWidgetInfoController)
  public:
    engine::Ref<engine::SceneObject> numInfoParent;
    engine::Ref<NumInfo> numInfoPref;

    NumInfo* AddNumInfo(int showNum, engine::Transform* refer, engine::Vec3 targetUVPos, bool follow,
                        bool moveUp, const std::string& prex, engine::Color color);
    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
