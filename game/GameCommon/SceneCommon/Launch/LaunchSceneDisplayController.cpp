#include "GameCommon/SceneCommon/Launch/LaunchSceneDisplayController.h"

#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/ScreenShots.h"
#include "GameCommon/Common/View/UI/SceneLoadingAnim.h"
#include "GameCommon/Common/View/UI/SliderAnim.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameCommon/SceneCommon/Launch/LaunchPanel.h"
#include "engine/core/Scene.h"

HOP_REGISTER(LaunchSceneDisplayController)

namespace {
// How long the fake loading screen's slider takes to fill while the first level is prepared.
constexpr float kFakeLoadingFill = 0.3f;
} // namespace

LaunchPanel* LaunchSceneDisplayController::panel() const {
    return m_Panel.Get();
}

void LaunchSceneDisplayController::DidLoadDisplay() {
    // A panel that is already there means the splash has begun, so a repeated load does not start
    // a second one.
    if (m_Panel)
        return;
    auto t = GameResourceManager::LoadTemplate(DisplayDefine::LaunchPanel);
    engine::SceneObject* clone = t ? GetScene().Clone(*t->Root(), Owner()) : nullptr;
    LaunchPanel* panel = clone ? clone->Get<LaunchPanel>() : nullptr;
    if (!panel) {
        // Without a usable panel the splash is skipped, so the app still reaches the level.
        if (clone) {
            engine::LogError("launch panel \"" + DisplayDefine::LaunchPanel +
                             "\" has no LaunchPanel on its root");
            GetScene().Destroy(clone);
        }
        OnSplashEnd();
        return;
    }
    // Stored before Init, because a panel without images calls back at once and OnSplashEnd then
    // runs inside Init.
    m_Panel = panel;
    engine::Ref<LaunchSceneDisplayController> self(this);
    panel->Init([self] {
        if (auto* s = self.Get())
            s->OnSplashEnd();
    });
}

void LaunchSceneDisplayController::OnSplashEnd() {
    if (auto t = GameResourceManager::LoadTemplate(GameResourceManager::fakeLoadingAnimPath)) {
        // Cloned at the scene root and not under this display, so WillHideDisplay has to destroy
        // it explicitly.
        engine::SceneObject* fake = GetScene().Clone(*t->Root(), nullptr);
        fakeLoginLoadingAnim = fake;
        if (SliderAnim* slider = fake ? fake->GetInDescendants<SliderAnim>(true) : nullptr) {
            slider->ResetAnim();
            slider->PlaySlider(kFakeLoadingFill, nullptr);
        }
        ScreenShots::Take("FakeSceneLoadingAnim");
    }
    // Scheduled even when the loading screen could not be made, so the level is still reached. The
    // 0.1 s is shorter than the slider's 0.3 s fill, so loading starts before the slider is full.
    Invoke(0.1f, [this] { GotoBattle(); });
}

BattleSceneDisplayController* LaunchSceneDisplayController::GotoBattle() {
    Game* game = Game::Instance();
    BattleSceneDisplayController* battle = game ? game->LoadCurLevelGame() : nullptr;
    HandOverLoadingBar();
    return battle;
}

void LaunchSceneDisplayController::HandOverLoadingBar() {
    engine::SceneObject* fake = fakeLoginLoadingAnim.Get();
    SliderAnim* from = fake ? fake->GetInDescendants<SliderAnim>(true) : nullptr;
    Game* game = Game::Instance();
    DisplayControllerNav* root = game ? game->rootNav() : nullptr;
    auto* cover = root ? dynamic_cast<SceneLoadingAnim*>(root->UIChangeAnimation.Get()) : nullptr;
    SliderAnim* to = cover ? cover->sliderAnim.Get() : nullptr;
    if (!from || !to)
        return;
    // The cover fades in over the fake loading screen and fills its own bar from where that one stands:
    // the fake bar stops there, so that the bar on screen never runs back.
    from->Stop();
    to->SetSliderValue(from->Value());
}

void LaunchSceneDisplayController::WillHideDisplay() {
    if (LaunchPanel* p = m_Panel.Get())
        GetScene().Destroy(p->Owner());
    m_Panel.Reset();
    if (engine::SceneObject* f = fakeLoginLoadingAnim.Get())
        GetScene().Destroy(f);
    fakeLoginLoadingAnim.Reset();
}
