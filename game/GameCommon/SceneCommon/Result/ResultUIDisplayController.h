#pragma once
// The result screen's display, opened above the HUD when a battle ends: it clones the result panel, shows
// the outcome, plays the win sound, and answers next (the following level) and again (the same level).
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/SceneCommon/Result/IResultSceneUI.h"
#include "GameCommon/SceneCommon/Result/PersonalResultPanelData.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"

class ResultSceneUI;

class ResultUIDisplayController : public DisplayController, public IResultSceneUI {
    HOP_COMPONENT(ResultUIDisplayController, DisplayController)
  public:
    static constexpr float loadNextPanelTime = 4.0f;

    ResultSceneUI* panel() const { return m_PersonalResultPanel.Get(); }
    const PersonalResultPanelData& data() const { return m_Data; }
    // Whether next or again has been pressed since the screen opened (the level is then on its way).
    bool answered() const { return m_Answered; }

    void Init(const PersonalResultPanelData& data) { m_Data = data; }
    void WillLoadDisplay() override;
    void OnDelete() override;
    void OnDestroyed() override { m_Data = PersonalResultPanelData(); }

    void OnClickAgain() override;
    void OnClickSkip() override;
    void OnClickAdMulti() override;
    void OnClickNext() override;
    void OnProgressAnimEnd() override;
    void OnClickGoBack() override {}

  private:
    void MultiplyReward();
    PersonalResultPanelData m_Data;
    engine::Ref<ResultSceneUI> m_PersonalResultPanel;
    bool m_Answered = false;
};
