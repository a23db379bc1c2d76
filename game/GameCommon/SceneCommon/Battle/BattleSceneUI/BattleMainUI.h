#pragma once
// The HUD panel over a level in play: the level label, the player's name, a home group of controls shown
// before play and a battle group shown during play, the start of play, and the conversion of a world point
// to the HUD's UI space. The game's HUD derives from it.
#include <string>
#include <vector>

#include "GameCommon/Common/View/UI/UICommon.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIWidgetInfoController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/IBattleMainUI.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumController.h"
#include "engine/math/Vec.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Text;
class Transform;
class Camera;
} // namespace engine
class BattleController;
class NumController;
class BattleUIWidgetInfoController;
class NumInfo;

class BattleMainUI : public UICommon {
    HOP_COMPONENT(BattleMainUI, UICommon)
  public:
    engine::Ref<NumController> numController;
    engine::Ref<BattleUIWidgetInfoController> m_BattleWidgetInfoController;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> levelText;
    IBattleMainUI* uiListener = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> battleObjs;
    std::vector<engine::Ref<engine::SceneObject>> homeObjs;

    BattleController* battleController() const { return m_BattleController.Get(); }
    engine::Camera* uiCamera() const;

    virtual void Init(BattleController* mController);
    void ShowHome();
    void ShowBattle();
    void OnClickStart();
    void OnClickGoBack();
    void OnClickAdSkipLevel();
    void OnClickRestart();
    void OnClickLevelList();
    void OnClickSetting();
    engine::Vec3 WorldPosToUICameraPos(engine::Vec3 worldPos, engine::Vec3 offset) const;
    // A floating number over `refer`, or null when the panel has no number factory.
    NumInfo* AddNumInfo(int showNum, engine::Transform* refer, engine::Vec3 targetUVPos, bool follow,
                        bool moveUp, const std::string& prex, engine::Color color);
    // Where a reward's coins fly to: the coin counter's icon, or null when the panel has none.
    virtual engine::SceneObject* coinTarget() const { return nullptr; }
    // Coins flown from a reward reach the counter: it shows `amount` more, up to what the profile holds.
    virtual void CoinsArrive(int amount) { (void)amount; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    int level() const { return m_Level; }
    void level(int value);

    bool m_InCamStartMove = false;
    engine::Ref<BattleController> m_BattleController;

  private:
    // The timed appearance of the home group; skipped once play has started, so that an early start is not
    // undone by it.
    void ShowHomeAfterCamMove();

    int m_Level = 0;
    float m_LastUpdateTime = 0;
};
