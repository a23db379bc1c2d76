/*
 * Builds a playable level from the BattleData stored by Init, and takes it down again when the
 * display is hidden. Loading runs in a fixed order: clear what is left, clone the level scene,
 * make the controller and join the two, then open the HUD and start the music. The steps
 * communicate through m_3DScene, m_Controller and m_Unplayable, and a failed step leaves its
 * reference null while the later ones still run. When the controller reports the end of the
 * battle, its callback leads to GotoResultScene, which updates the profile and fills the result
 * screen.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"

#include <exception>
#include <string>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/Common/View/UI/DisplayControllerSwitchAnimation.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIDisplayController.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

HOP_REGISTER(BattleSceneDisplayController)

namespace {
// Runs one step of the set-up or tear-down; a failure is logged with the step's name and the flow goes on.
template <class F> void Guarded(const char* step, F&& f) {
    // Work done before an exception stays done. If InitBattle throws halfway, m_Controller is
    // already set and the HUD still opens with it.
    try {
        f();
    } catch (const std::exception& e) {
        GameDebug::LogError(std::string(step) + ": " + e.what());
    } catch (...) {
        GameDebug::LogError(std::string(step) + ": failed");
    }
}

// A level template (one whose root is a level scene), or null.
std::shared_ptr<engine::Template> LevelTemplate(const std::string& path) {
    auto t = GameResourceManager::LoadTemplate(path);
    // A template that loads but has no Battle3DScene on its root counts as not loadable, so
    // callers have a single null case to handle.
    return t && t->Root() && t->Root()->Get<Battle3DScene>() ? t : nullptr;
}
} // namespace

BattleSceneDisplayController::BattleSceneDisplayController() {
    delayDeleteTime = 0.5f;
    deletePreUI = true;
}

int BattleSceneDisplayController::mapId() const {
    if (m_Data.mapData)
        return m_Data.mapData->mapId;
    // Without its record (the map file could not be read) it is still the map the level is routed to.
    const DataConfig* config = m_Data.dataConfig.Get();
    return Game::MapId2LoopMapId(m_Data.level,
                                 config ? config->loopMaxLevel() : DataConfig::kDefaultLoopMaxLevel);
}

int BattleSceneDisplayController::mode() const {
    return m_Data.mapData ? m_Data.mapData->mode : 0;
}

// Made on first use as a child of this display. ClearAll destroys it with the other children, and
// the next call builds a new one.
DisplayControllerNav* BattleSceneDisplayController::battleSceneNav() {
    if (DisplayControllerNav* nav = m_DisplayControllerNav.Get())
        return nav;
    engine::SceneObject* o = GetScene().CreateObject("BattleSceneNav", Owner());
    auto* nav = o->Add<DisplayControllerNav>();
    m_DisplayControllerNav = nav;
    if (auto t = GameResourceManager::LoadTemplate(GameResourceManager::mainSceneUIChangeAnimPath))
        if (engine::SceneObject* anim = engine::Instantiate(t)) {
            // The nav takes the animation only if the instantiated object carries the component;
            // otherwise the object is destroyed so that it does not stay in the scene unused.
            if (auto* a = anim->Get<DisplayControllerSwitchAnimation>())
                nav->UIChangeAnimation = a;
            else
                GetScene().Destroy(anim);
        }
    return nav;
}

void BattleSceneDisplayController::WillLoadDisplay() {
    engine::Input::Of(GetScene()).SetMultiTouchEnabled(true);
    ClearAll();
    // The reason is emptied only here, so it can still be read after the display is hidden, until
    // the next load.
    m_Unplayable.clear();
}

void BattleSceneDisplayController::DidLoadDisplay() {
    // The order matters: InitBattle reads the scene made by CreateBattle, and CreateUI hands the
    // HUD the controller made by InitBattle.
    CreateBattle();
    GameDebug::LogShowy("battle scnen  mapId:" + std::to_string(mapId()) +
                        "  mpde:" + std::to_string(mode()) + " ");
    InitBattle(m_Data);
    CreateUI();
    PlayBattleMusic();
}

void BattleSceneDisplayController::CreateBattle() {
    Guarded("CreateBattle", [&] { Create3DScene(); });
}

void BattleSceneDisplayController::Create3DScene() {
    if (Battle3DScene* old = m_3DScene.Get())
        GetScene().DestroyNow(old->Owner());
    m_3DScene = nullptr;
    // A map file that could not be read, or a map without its template, is an error of its own: the player is
    // told, and no other level is played in its place.
    const std::string level = std::to_string(m_Data.level);
    const std::string path = Battle3DScene::GetMapTemplatePath(mapId());
    // Without a map record no template is tried, even though mapId() can still work out a path
    // from the level number.
    std::shared_ptr<engine::Template> source = m_Data.mapData ? LevelTemplate(path) : nullptr;
    if (!source) {
        m_Unplayable = m_Data.mapData ? "level " + level + ": cannot load the level template " + path
                                      : "level " + level + ": its map file could not be read";
        GameDebug::LogError(m_Unplayable);
        Notify(Words::Format("notice.unplayable", level));
        return;
    }
    // The clone starts under this display; InitBattle moves it under the controller. If cloning
    // gives nothing, m_3DScene is null and InitBattle records the reason.
    engine::SceneObject* clone = GetScene().Clone(*source->Root(), Owner());
    m_3DScene = clone ? clone->Get<Battle3DScene>() : nullptr;
}

void BattleSceneDisplayController::InitBattle(const BattleData& data) {
    if (BattleController* old = m_Controller.Get())
        GetScene().Destroy(old->Owner());
    m_Controller = nullptr;
    Game* game = Game::Instance();
    engine::Component* made = game ? game->NewBattleController() : nullptr;
    // The game hands over a plain component, so its type is checked here. One of another type is
    // destroyed with its object, and the level is marked unplayable.
    auto* controller = dynamic_cast<BattleController*>(made);
    if (!controller) {
        if (made)
            GetScene().Destroy(made->Owner());
        m_Unplayable = "InitBattle: the game made no battle controller";
        GameDebug::LogError(m_Unplayable);
        return;
    }
    // Stored before the scene is checked, so the HUD gets a controller even when the level has no
    // scene.
    m_Controller = controller;
    controller->Owner()->GetTransform().SetParent(&GetTransform(), false);
    Battle3DScene* scene = m_3DScene.Get();
    if (!scene) {
        const std::string why = "InitBattle: level " + std::to_string(data.level) + " has no level scene";
        // A reason from Create3DScene is more exact and is kept. This one fills in when that step
        // left none, such as after a failed clone or an exception.
        if (m_Unplayable.empty())
            m_Unplayable = why;
        GameDebug::LogError(why);
        // The HUD still shows the level asked for.
        controller->mapId = data.level;
        return;
    }
    Guarded("InitBattle", [&] {
        // Entities look for their controller on their own object and its ancestors, so the level
        // scene has to sit below the controller. Destroying the controller's object then removes
        // the level with it.
        scene->Owner()->GetTransform().SetParent(&controller->GetTransform(), false);
        scene->Init(AudioManager::instance(), controller);
        // Passes the member rather than the parameter, so the pointer stays valid as long as this
        // display exists. The scene was given its controller just before, so LateInit can already
        // use that link.
        controller->Init(&m_Data, 0, scene);
        // The callback holds a Ref instead of a bare this, so a battle that ends after the display
        // is gone does nothing.
        engine::Ref<BattleSceneDisplayController> self(this);
        controller->onBattleFinish = [self](const BattleResult& r) {
            if (BattleSceneDisplayController* d = self.Get())
                d->ShowResult(r);
        };
    });
}

void BattleSceneDisplayController::CreateUI() {
    DisplayControllerNav* nav = battleSceneNav();
    // The controller may be null here, when the game made none; the HUD is opened all the same.
    if (auto* hud = nav->LoadDisplay<BattleUIDisplayController>(std::string(), true, nullptr, true))
        hud->Init(m_Controller.Get());
}

void BattleSceneDisplayController::OnLoadedEndDisplay() {
    DisplayControllerNav* root = parentNav();
    if (!root)
        return;
    auto t = GameResourceManager::LoadTemplate(GameResourceManager::blackSceneLoadingAnimPath);
    engine::SceneObject* cover = t ? engine::Instantiate(t) : nullptr;
    auto* anim = cover ? cover->Get<DisplayControllerSwitchAnimation>() : nullptr;
    if (!anim) {
        if (cover)
            GetScene().Destroy(cover);
        return;
    }
    // The old cover is removed only once the new one is known to be usable, so a template that
    // fails to load leaves the root stack with the animation it had.
    if (DisplayControllerSwitchAnimation* old = root->UIChangeAnimation.Get())
        GetScene().DestroyNow(old->Owner());
    root->UIChangeAnimation = anim;
}

// Called from inside the controller's OnFrame, after its state has become ended.
void BattleSceneDisplayController::ShowResult(const BattleResult& result) {
    GotoResultScene(result);
}

void BattleSceneDisplayController::GotoResultScene(const BattleResult& result) {
    PersonalResultPanelData data;
    data.level = result.level;
    data.win = result.win;
    data.coin = result.score;
    data.star = result.star;
    auto* display =
        battleSceneNav()->LoadDisplay<ResultUIDisplayController>(std::string(), true, nullptr, false);
    // The profile is updated whether or not the result screen loaded. Without a game or user this
    // is skipped, and a loaded screen still gets its data.
    if (GameUser* u = Game::Instance() ? Game::Instance()->user() : nullptr) {
        if (result.win)
            u->UpdateCoin(GameUser::SaturatedSum(u->coin(), result.score), true);
        // Saved when it rises; a loss (0 stars) never lowers an earlier best.
        u->UpdateLevelStar(result.level, result.star);
    }
    if (display)
        display->Init(data);
}

void BattleSceneDisplayController::WillHideDisplay() {
    GameDebug::Log("battle OnRelease!");
    Release();
}

// The controller goes first, taking the level scene below it. ClearAll sits outside the guarded
// step, so the remaining children are removed even if that step throws.
void BattleSceneDisplayController::Release() {
    Guarded("Release", [&] {
        if (BattleController* c = m_Controller.Get())
            GetScene().DestroyNow(c->Owner());
        m_Controller = nullptr;
    });
    ClearAll();
}

void BattleSceneDisplayController::ClearAll() {
    // The children are copied to a list first, because destroying them changes the very collection
    // being walked.
    std::vector<engine::SceneObject*> children;
    for (engine::Transform* t : GetTransform().Children())
        children.push_back(&t->Owner());
    for (engine::SceneObject* o : children)
        GetScene().DestroyNow(o);
    m_3DScene = nullptr;
    m_DisplayControllerNav = nullptr;
}

void BattleSceneDisplayController::Notify(const std::string& message) {
    if (Game* g = Game::Instance())
        g->ShowNoticePanel(message);
}

void BattleSceneDisplayController::PlayBattleMusic() {
    Game* game = Game::Instance();
    GameSetting* s = game ? game->gameSetting() : nullptr;
    AudioManager* am = AudioManager::instance();
    if (!am)
        return;
    // Comes before the setting is checked, so music from the previous screen stops even when the
    // player has music turned off.
    am->StopAllMusic();
    if (!s || !s->bgMusic())
        return;
    am->Play(GameResourceManager::LoadAudio(GameResourceManager::battleSceneMusic), engine::Vec3(0, 0, 0),
             true, nullptr, true);
}
