#pragma once
// A floating number over the level (a score, a change): green with its prefix for a gain, red with a minus
// sign for a loss; it follows its scene object or rises, and is gone two seconds after it appears.
#include <string>

#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleWidgetInfo.h"
#include "engine/math/Curve.h"

namespace engine {
class Text;
}

class NumInfo : public BattleWidgetInfo {
    HOP_COMPONENT(NumInfo, BattleWidgetInfo)
  public:
    engine::Color addColor{0, 1, 0, 1};
    engine::Color minusColor{1, 0, 0, 1};
    engine::Ref<engine::Text> numText;

    void Init(int showNum, engine::Transform* refer, WorldToUIPos worldToUIPosFunc, engine::Vec3 targetUVPos,
              bool follow, bool moveUp, const std::string& pre, engine::Color color);
    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine Follow();
    engine::Routine Rise(float duration, bool follow);
    engine::Curve m_Curve;
    engine::Vec3 m_TargetUVPos;
};
