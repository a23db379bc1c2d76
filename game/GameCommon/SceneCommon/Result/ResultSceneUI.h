#pragma once
// The result panel: the win group with its star slots or the lose group with the level number, the coins
// earned, and the buttons, which it hands to its listener (the result display). After a win the stars pop
// one after another, then the coins earned count up from 0 and fly to the HUD's counter, which ticks as each
// arrives; a loss shows its group still and silent.
#include <vector>

#include "GameCommon/SceneCommon/Result/IResultSceneUI.h"
#include "GameCommon/SceneCommon/Result/PersonalResultPanelData.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class Star;

class ResultSceneUI : public engine::Component {
    HOP_COMPONENT(ResultSceneUI, engine::Component)
  public:
    IResultSceneUI* uiListener = nullptr;
    engine::Ref<engine::Text> addScoreText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::SceneObject> winGo;
    engine::Ref<engine::SceneObject> loseGo;
    engine::Ref<engine::SceneObject> againBtn;
    engine::Ref<engine::SceneObject> adMultiBtn;
    engine::Ref<engine::SceneObject> nextBtn;
    engine::Ref<engine::SceneObject> starParent;
    engine::Ref<engine::SceneObject> winFX;
    engine::Ref<Star> starPref;
    engine::Ref<engine::SceneObject>
        coinIcon; // the coin beside the coins earned; the flying coins are its copies

    void Init(const PersonalResultPanelData& data);
    void SetAddScore(int coin);
    void HideAdMultiBtn();
    // The star slots made by the last Init.
    const std::vector<engine::Ref<Star>>& stars() const { return m_Stars; }

    void OnClickAnotherGame();
    void OnClickSkip();
    void OnClickAdMulti();
    void OnClicNext();
    void OnClickGoBack();
    void Release() {}

    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine Reward(int coin, int stars);

    std::vector<engine::Ref<Star>> m_Stars;
    engine::RoutineId m_Reward;
};
