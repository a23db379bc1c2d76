#pragma once
// A HUD widget tied to a scene object of the level: it is placed at the UI point of that object's world
// position through the HUD's conversion.
#include <functional>

#include "GameCommon/Common/View/UI/AlphaShowHideUI.h"
#include "engine/math/Vec.h"

namespace engine {
class RectTransform;
}

class BattleWidgetInfo : public AlphaShowHideUI {
    HOP_COMPONENT(BattleWidgetInfo, AlphaShowHideUI)
  public:
    using WorldToUIPos = std::function<engine::Vec3(engine::Vec3 world, engine::Vec3 offset)>;

    virtual void Init(engine::Transform* refer, WorldToUIPos worldToUIPosFunc);
    void OnFirstFrame() override {}
    void OnFrame() override {}

  protected:
    BattleWidgetInfo() = default;
    static void SetPosition(engine::RectTransform* rect, engine::Vec3 uipos);
    engine::Ref<engine::SceneObject> m_Reference;
    WorldToUIPos m_WorldToUIPosFunc;
};
