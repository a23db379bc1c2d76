#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"

#include <string>

#include "GameCommon/Common/View/UI/UITheme.h"
#include "GameCommon/SceneCommon/Result/Star.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

HOP_REGISTER(ResultSceneUI)

void ResultSceneUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("addScoreText", addScoreText);
    v.Field("levelText", levelText);
    v.Field("winGo", winGo);
    v.Field("loseGo", loseGo);
    v.Field("againBtn", againBtn);
    v.Field("adMultiBtn", adMultiBtn);
    v.Field("nextBtn", nextBtn);
    v.Field("starParent", starParent);
    v.Field("winFX", winFX);
    v.Field("starPref", starPref);
}

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* p = o.Get())
        p->SetActive(active);
}
} // namespace

void ResultSceneUI::OnCreate() {
    SetActive(winGo, true);
    SetActive(loseGo, true);
    if (Star* s = starPref.Get())
        s->Owner()->SetActive(false);
}

void ResultSceneUI::Init(const PersonalResultPanelData& data) {
    for (auto& s : m_Stars)
        if (Star* p = s.Get())
            GetScene().DestroyNow(p->Owner());
    m_Stars.clear();
    if (data.win) {
        SetActive(winGo, true);
        SetActive(loseGo, false);
        SetActive(winFX, true);
        // The next button stays: after a win the player can always go on to the next level.
        SetActive(adMultiBtn, false);
        Star* pref = starPref.Get();
        engine::SceneObject* parent = starParent.Get();
        if (pref && parent)
            for (int i = 0; i < 3; ++i) {
                engine::SceneObject* slot = GetScene().Clone(*pref->Owner(), parent);
                slot->SetActive(true);
                Star* star = slot->GetExact<Star>();
                star->Init(i < data.star, UITheme::FadeTime + UITheme::StarInterval * static_cast<float>(i));
                m_Stars.emplace_back(star);
            }
    } else {
        if (engine::Text* t = levelText.Get())
            t->SetText("level" + std::to_string(data.level));
        SetActive(winGo, false);
        SetActive(loseGo, true);
        SetActive(winFX, false);
    }
    SetAddScore(data.coin);
}

void ResultSceneUI::SetAddScore(int coin) {
    if (engine::Text* t = addScoreText.Get())
        t->SetText(std::to_string(coin));
}

void ResultSceneUI::HideAdMultiBtn() {
    SetActive(adMultiBtn, false);
}

void ResultSceneUI::OnClickAnotherGame() {
    if (uiListener)
        uiListener->OnClickAgain();
}
void ResultSceneUI::OnClickSkip() {
    if (uiListener)
        uiListener->OnClickSkip();
}
void ResultSceneUI::OnClickAdMulti() {
    if (uiListener)
        uiListener->OnClickAdMulti();
}
void ResultSceneUI::OnClicNext() {
    if (uiListener)
        uiListener->OnClickNext();
}
void ResultSceneUI::OnClickGoBack() {
    if (uiListener)
        uiListener->OnClickGoBack();
}
