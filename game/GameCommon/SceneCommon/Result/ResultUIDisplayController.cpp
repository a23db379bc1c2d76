/*
 * Keeps one outcome panel alive between openings and turns its button presses into level loads.
 * WillLoadDisplay fills the panel from m_Data, so the data has to be stored with Init before the
 * display loads. Again and next share m_Answered, and OnDelete takes the panel's object down with
 * the display.
 */
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"

#include <string>

#include "GameCommon/Common/Audio/Audio.h"
#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "engine/core/Scene.h"

HOP_REGISTER(ResultUIDisplayController)

void ResultUIDisplayController::WillLoadDisplay() {
    // Reset on each load; otherwise an answer given on an earlier showing would leave again and
    // next dead on this one.
    m_Answered = false;
    if (!m_PersonalResultPanel) {
        ResultSceneUI* p = ClonePanel<ResultSceneUI>(DisplayDefine::ResultPanel, "result panel");
        if (!p)
            return;
        p->uiListener = this;
        m_PersonalResultPanel = p;
    }
    // Runs for a reused panel as well as a fresh clone, so the panel never keeps the figures of
    // the previous result.
    m_PersonalResultPanel->Init(m_Data);
    if (m_Data.win)
        if (AudioManager* am = AudioManager::instance())
            am->PlayBattleSound(Audio::me_win, GetTransform().Position());
}

void ResultUIDisplayController::OnDelete() {
    if (ResultSceneUI* p = m_PersonalResultPanel.Get())
        GetScene().Destroy(p->Owner());
    m_PersonalResultPanel = nullptr;
}

void ResultUIDisplayController::OnClickAgain() {
    // One answer per result: a second press while the level loads does not load it again.
    if (m_Answered)
        return;
    m_Answered = true;
    if (Game* g = Game::Instance())
        g->LoadCurLevelGame();
}

void ResultUIDisplayController::OnClickNext() {
    if (m_Answered)
        return;
    m_Answered = true;
    if (Game* g = Game::Instance()) {
        // LoadCurLevelGame takes no level number, so the step forward has to come first; in the
        // other order the finished level would load again.
        g->NextLevel();
        g->LoadCurLevelGame();
    }
}

void ResultUIDisplayController::OnClickSkip() {
    GameDebug::Log("观看广告跳关");
}

void ResultUIDisplayController::OnClickAdMulti() {
    GameDebug::Log("播放广告");
}

void ResultUIDisplayController::OnProgressAnimEnd() {
    GameDebug::Log("OnProgressAnimEnd  m_Data.level:" + std::to_string(m_Data.level));
}

void ResultUIDisplayController::MultiplyReward() {
    if (GameUser* u = Game::Instance() ? Game::Instance()->user() : nullptr)
        u->UpdateCoin(GameUser::SaturatedSum(u->coin(), int64_t(9) * m_Data.coin), true);
    if (ResultSceneUI* p = m_PersonalResultPanel.Get()) {
        p->HideAdMultiBtn();
        p->SetAddScore(10 * m_Data.coin);
    }
    m_Data.coin *= 10;
}
