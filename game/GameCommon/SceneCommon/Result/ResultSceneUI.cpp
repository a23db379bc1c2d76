#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameCommon/Common/Audio/Audio.h"
#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/View/UI/NumShow.h"
#include "GameCommon/Common/View/UI/UITheme.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"
#include "GameCommon/SceneCommon/Result/Star.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOP_REGISTER(ResultSceneUI)
HOP_METHOD(ResultSceneUI, OnClickAnotherGame)
HOP_METHOD(ResultSceneUI, OnClickSkip)
HOP_METHOD(ResultSceneUI, OnClickAdMulti)
HOP_METHOD(ResultSceneUI, OnClicNext)
HOP_METHOD(ResultSceneUI, OnClickGoBack)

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
    v.Field("coinIcon", coinIcon);
}

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* p = o.Get())
        p->SetActive(active);
}

void PlayUISound(const std::string& name, float pitch) {
    if (AudioManager* audio = AudioManager::instance())
        if (engine::AudioSource* s = audio->Play(GameResourceManager::LoadUIAudio(name)))
            s->SetPitch(pitch);
}

// The middle of a UI element in window pixels, or false when it is not laid out.
bool ScreenPoint(const engine::SceneObject& element, engine::Vec2& point) {
    const auto* rt = element.Get<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
    if (!canvas || !element.ActiveInHierarchy())
        return false;
    point = canvas->ElementToScreen(element.GetTransform()).Apply(rt->Rect().Center());
    return true;
}

// A window pixel in the own space of `element`.
bool ToElement(const engine::SceneObject& element, engine::Vec2 screen, engine::Vec2& local) {
    const auto* rt = element.Get<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
    if (!canvas)
        return false;
    const engine::Affine2 m = canvas->ElementToScreen(element.GetTransform());
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-9f)
        return false;
    const float x = screen.x - m.tx, y = screen.y - m.ty;
    local = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
    return true;
}

constexpr float kCountAfterStars = 0.15f; // seconds from the last star's pop to the count
constexpr float kFlight = 0.45f;          // seconds of one coin's flight
constexpr float kFlightGap = 0.05f;       // seconds between two coins leaving
constexpr float kFlightRise = 260;        // canvas units the curve bows up by
} // namespace

void ResultSceneUI::OnCreate() {
    SetActive(winGo, true);
    SetActive(loseGo, true);
    // The star template is an object in the scene, so it is hidden and only its clones are seen.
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
                star->popPitch = 1 + 0.12f * static_cast<float>(i);
                star->Init(i < data.star, UITheme::FadeTime + UITheme::StarInterval * static_cast<float>(i));
                m_Stars.emplace_back(star);
            }
    } else {
        if (engine::Text* t = levelText.Get())
            t->SetText(Words::Format("result.level", std::to_string(data.level)));
        SetActive(winGo, false);
        SetActive(loseGo, true);
        SetActive(winFX, false);
    }
    SetAddScore(data.coin);
    if (m_Reward)
        StopRoutine(m_Reward);
    m_Reward = {};
    // A win's coins count up from 0 and fly to the counter; a loss stays as it is, silent.
    if (data.win && Owner()->ActiveInHierarchy())
        if (NumShow* counter = addScoreText ? addScoreText->Owner()->Get<NumShow>() : nullptr) {
            counter->Init(0, "", "", 0);
            m_Reward = StartRoutine(Reward(data.coin, std::clamp(data.star, 0, 3)));
        }
}

engine::Routine ResultSceneUI::Reward(int coin, int stars) {
    co_await engine::WaitSeconds{UITheme::FadeTime + UITheme::StarInterval * static_cast<float>(stars) +
                                 kCountAfterStars};
    if (NumShow* counter = addScoreText ? addScoreText->Owner()->Get<NumShow>() : nullptr)
        counter->num(static_cast<float>(coin));
    if (coin > 0)
        PlayUISound(Audio::num_add, 1);
    // The count takes one frame a coin, 30 frames at most.
    for (int i = 0; i < std::min(coin, 30) + 2; ++i)
        co_await engine::NextFrame{};

    BattleMainUI* hud = GetScene().Find<BattleMainUI>();
    engine::SceneObject* target = hud ? hud->coinTarget() : nullptr;
    engine::SceneObject* icon = coinIcon.Get();
    engine::Vec2 from, to, a, b;
    if (coin <= 0 || !hud || !target || !icon || !ScreenPoint(*icon, from) || !ScreenPoint(*target, to) ||
        !ToElement(*Owner(), from, a) || !ToElement(*Owner(), to, b)) {
        if (hud)
            hud->CoinsArrive(coin);
        co_return;
    }
    const int count = std::min(coin, std::clamp(3 + coin / 20, 3, 8));
    const engine::Vec2 size = icon->Get<engine::RectTransform>()->Size();
    std::vector<engine::Ref<engine::SceneObject>> coins;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* c = GetScene().Clone(*icon, Owner());
        auto* rt = c->Get<engine::RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(a);
        c->SetActive(false);
        coins.emplace_back(c);
    }
    const engine::Vec2 bow = (a + b) * 0.5f + engine::Vec2(0, kFlightRise);
    int arrived = 0;
    float elapsed = 0;
    while (arrived < count) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::Delta();
        for (int i = arrived; i < count; ++i) {
            engine::SceneObject* c = coins[i].Get();
            const float t = (elapsed - kFlightGap * static_cast<float>(i)) / kFlight;
            if (t <= 0 || !c)
                continue;
            if (t < 1) {
                // Along a curve that bows up, easing in toward the counter.
                const float u = t * t * (3 - 2 * t);
                const engine::Vec2 p = a * ((1 - u) * (1 - u)) + bow * (2 * u * (1 - u)) + b * (u * u);
                c->SetActive(true);
                c->Get<engine::RectTransform>()->SetAnchoredPosition(p);
                const float s = 1 - 0.3f * u;
                c->GetTransform().SetLocalScale(engine::Vec3(s, s, 1));
            }
        }
        // Coins land in order; each one brings its share to the counter.
        while (arrived < count && (elapsed - kFlightGap * static_cast<float>(arrived)) / kFlight >= 1) {
            if (engine::SceneObject* c = coins[arrived].Get())
                GetScene().Destroy(c);
            const int share = coin * (arrived + 1) / count - coin * arrived / count;
            if (BattleMainUI* h = GetScene().Find<BattleMainUI>())
                h->CoinsArrive(share);
            PlayUISound(Audio::coin_tick, 1 + 0.05f * static_cast<float>(arrived));
            ++arrived;
        }
    }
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
