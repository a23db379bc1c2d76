#include "GameCommon/SceneCommon/GameApp/Game.h"

#include <limits>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "GameCommon/SceneCommon/Launch/LaunchSceneDisplayController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEventSystem.h"

HOP_REGISTER(Game)

namespace {
// A function-local static is built on first use, so the handler can be installed before any Game
// exists. It stays empty until then, and EnterBattleScene tests for that.
Game::EnterBattleHandler& EnterBattle() {
    static Game::EnterBattleHandler handler;
    return handler;
}
} // namespace

void Game::SetEnterBattleHandler(EnterBattleHandler handler) {
    EnterBattle() = std::move(handler);
}

Game* Game::Instance() {
    return _instance;
}

// A missing game and a game without a configuration both end at the default, so callers get a
// usable limit without a null check.
int32_t Game::maxLevel() {
    Game* game = Instance();
    DataConfig* config = game ? game->dataConfig() : nullptr;
    return config ? config->maxLevel() : DataConfig::kDefaultMaxLevel;
}

GameUser* Game::user() const {
    GameData* d = data();
    return d ? d->user() : nullptr;
}

void Game::OnCreate() {
    // The first instance keeps the static pointer. A second one is reported but still runs PreInit
    // and holds its own settings and data.
    if (!_instance)
        _instance = this;
    else
        GameDebug::LogError("GameInstance Not null");
    PreInit();
    DeviceFacts::Current().SetSleepTimeout(DeviceFacts::kNeverSleep);
}

void Game::OnDestroyed() {
    // The check keeps a duplicate's destruction from unregistering the first instance.
    if (_instance == this)
        _instance = nullptr;
}

// Settings are loaded before InitGameData runs, so a derived class can already read gameSetting()
// while it builds the profile. An override that skips this base version must fill both members
// itself.
void Game::PreInit() {
    m_GameSettting = std::make_unique<GameSetting>();
    m_GameSettting->Load();
    if (AudioManager* audio = AudioManager::instance())
        m_GameSettting->AddAudioSettingListener(audio);
    data(InitGameData());
}

BattleSceneDisplayController* Game::LoadCurLevelGame(bool useDefaultLoadingAnim) {
    GameUser* u = user();
    int level = u ? u->level() : minLevel;
    if (m_HasNextLevelOverride) {
        // Cleared before loading, so the override serves one call and the next one returns to the
        // profile's level. Its range needs no check here because LoadGame clamps it.
        m_HasNextLevelOverride = false;
        return LoadGame(m_NextLevelOverride, useDefaultLoadingAnim);
    }
    if (level > maxLevel())
        level = maxLevel();
    return LoadGame(level, useDefaultLoadingAnim);
}

int32_t Game::ClampLevel(int64_t level) {
    if (level > maxLevel())
        level = maxLevel();
    if (level < minLevel)
        level = minLevel;
    return static_cast<int32_t>(level);
}

BattleSceneDisplayController* Game::LoadGame(int mapId, bool useDefaultLoadingAnim) {
    mapId = ClampLevel(mapId);
    GameDebug::LogError("mapId:" + std::to_string(mapId));

    DataConfig* config = dataConfig();
    BattleData battleData;
    battleData.level = mapId;
    battleData.mapData = Battle3DScene::LoadLocalData(
        MapId2LoopMapId(mapId, config ? config->loopMaxLevel() : DataConfig::kDefaultLoopMaxLevel));
    BattlePlayerData player;
    if (GameUser* u = user()) {
        player.playerId = u->id();
        player.name = u->name();
    }
    battleData.players.push_back(player);
    battleData.dataConfig = config;
    return EnterBattleScene(battleData, useDefaultLoadingAnim);
}

namespace {
// Clones a switch cover template at the scene root and makes it the stack's animation; on a missing or
// broken template (reported by the loader) the stack switches without a cover.
void SetCover(DisplayControllerNav* nav, const std::string& path) {
    if (!nav)
        return;
    auto t = GameResourceManager::LoadTemplate(path);
    engine::SceneObject* clone = t ? nav->GetScene().Clone(*t->Root(), nullptr) : nullptr;
    auto* anim = clone ? clone->Get<DisplayControllerSwitchAnimation>() : nullptr;
    if (clone && !anim) {
        engine::LogError("switch cover \"" + path + "\" has no switch animation on its root");
        // A clone without the animation is of no use to the stack and would otherwise stay in the
        // scene.
        nav->GetScene().Destroy(clone);
    }
    // Assigned even when null, so a failed load also takes the previous animation off the stack.
    nav->UIChangeAnimation = anim;
}
} // namespace

void Game::GameStart() {
    engine::Time::SetTargetFrameRate(60);
    engine::Scene& scene = GetScene();
    // An event system that the scene already has is kept; another is made only when there is none.
    if (!scene.GetSystem<engine::UiEventSystem>()) {
        scene.CreateObject("EventSystem");
        engine::UiEventSystem::Of(scene);
    }
    engine::SceneObject* root = scene.CreateObject("DisplayControllerRoot");
    m_RootDisplayControllerNav = root->Add<DisplayControllerNav>();
    // The cover has to be set before LoadDisplay, so the stack already has its animation when the
    // first display is loaded.
    SetCover(m_RootDisplayControllerNav.Get(), GameResourceManager::blackSceneLoadingAnimPath);
    m_RootDisplayControllerNav->LoadDisplay<LaunchSceneDisplayController>(false);
}

DisplayControllerNav* Game::rootNav() const {
    return m_RootDisplayControllerNav.Get();
}

// Gives null, with an error in the log, both before GameStart has made the root stack and while
// that stack is empty.
DisplayController* Game::GetActiveScene() const {
    DisplayControllerNav* nav = rootNav();
    DisplayController* top = nav ? nav->GetPeek() : nullptr;
    if (!top)
        engine::LogError("activeScene == null!");
    return top;
}

// Falls back to the root stack when there is no active display or when that display holds no stack
// of its own. Before GameStart even the fallback is null.
DisplayControllerNav* Game::GetActiveSceneNav() const {
    DisplayController* active = GetActiveScene();
    if (!active) {
        engine::LogError("activeScene == null!");
        return rootNav();
    }
    if (auto* nav = active->Owner()->GetInDescendants<DisplayControllerNav>(true))
        return nav;
    return rootNav();
}

engine::SceneObject* Game::modelSceneParent() {
    if (!m_ModelSceneParent)
        m_ModelSceneParent = GetScene().CreateObject("ModelSceneParent");
    return m_ModelSceneParent.Get();
}

void Game::ClearModelScene() {
    engine::SceneObject* p = modelSceneParent();
    // Loops over a copy of the child list, so destroying a child cannot disturb the iteration. On
    // a first call modelSceneParent() creates the parent, and there is nothing to clear.
    for (engine::Transform* c : std::vector<engine::Transform*>(p->GetTransform().Children()))
        GetScene().Destroy(&c->Owner());
}

// While there is no panel, each call tries the template again, so a failure is not remembered.
// Without a root stack the clone goes to the scene root.
NoticePanel* Game::noticePanel() {
    if (!m_NoticePanel) {
        auto t = GameResourceManager::LoadTemplate(DisplayDefine::NoticePanel);
        DisplayControllerNav* nav = rootNav();
        engine::SceneObject* clone = t ? GetScene().Clone(*t->Root(), nav ? nav->Owner() : nullptr) : nullptr;
        m_NoticePanel = clone ? clone->Get<NoticePanel>() : nullptr;
        if (clone && !m_NoticePanel) {
            engine::LogError("notice panel \"" + DisplayDefine::NoticePanel +
                             "\" has no NoticePanel on its root");
            GetScene().Destroy(clone);
        }
        if (m_NoticePanel)
            GameDebug::LogError("New Notice Panel");
    }
    return m_NoticePanel.Get();
}

NoticePanel* Game::ShowNoticePanel(const std::string& content, Callback onConfirm) {
    GameDebug::LogShowy("content：" + content);
    NoticePanel* p = noticePanel();
    if (p)
        p->Init(NoticePanelData(Words::Get("notice.title"), content, Words::Get("notice.ok"), "",
                                std::move(onConfirm), nullptr));
    return p;
}

NoticePanel* Game::ShowNoticePanelWithTwoBtn(const std::string& content, Callback onConfirm,
                                             Callback onCancel) {
    GameDebug::LogShowy("content：" + content);
    NoticePanel* p = noticePanel();
    if (p)
        p->Init(NoticePanelData(Words::Get("notice.title"), content, Words::Get("notice.ok"),
                                Words::Get("notice.cancel"), std::move(onConfirm), std::move(onCancel)));
    return p;
}

BattleSceneDisplayController* Game::EnterBattleScene(const BattleData& battleData,
                                                     bool useDefaultLoadingAnim) {
    if (useDefaultLoadingAnim) {
        if (DisplayControllerNav* nav = rootNav()) {
            // The old cover's object must go before SetCover overwrites the pointer to it, or it
            // would be left behind in the scene. With useDefaultLoadingAnim false, the stack keeps
            // the animation it has.
            if (DisplayControllerSwitchAnimation* old = nav->UIChangeAnimation.Get())
                GetScene().Destroy(old->Owner());
            SetCover(nav, GameResourceManager::sceneLoadingAnimPath);
        }
    }
    if (auto& handler = EnterBattle())
        return handler(battleData, useDefaultLoadingAnim);
    // Without a handler the battle does not open and the caller gets null, though the cover may
    // already have been swapped.
    GameDebug::LogError("EnterBattleScene: no battle screen to open level " +
                        std::to_string(battleData.level));
    return nullptr;
}

void Game::NextLevel() {
    GameUser* u = user();
    if (!u)
        return;
    // Added in 64 bits, so the largest 32-bit level cannot overflow before the comparison. With a
    // maxLevel of 50, level 50 gives 51, which wraps to 1; level 0 is not visited again.
    int64_t next = int64_t(u->level()) + 1;
    if (next > maxLevel())
        next = 1;
    GameDebug::LogShowy("nextLv:" + std::to_string(next) + "  user.level:" + std::to_string(u->level()));
    u->UpdateLevel(static_cast<int32_t>(next));
}

int Game::MapId2LoopMapId(int mapId, int loopMaxLevel) {
    if (loopMaxLevel <= 0) {
        // The mapping divides by it; every level then shares map 1 (level 0 keeps map 0).
        GameDebug::LogError("loopMaxLevel must be greater than 0: " + std::to_string(loopMaxLevel));
        loopMaxLevel = 1;
    }
    int r = mapId % loopMaxLevel;
    // With a loopMaxLevel of 10, map 3 stays 3, 23 becomes 3, and 10 or 20 has remainder 0 and
    // becomes 10, so positive levels land in 1 to 10. A negative mapId can give a negative
    // remainder; LoadGame rules that out by clamping first.
    int result = r != 0 ? r : (mapId > 0 ? loopMaxLevel : 0);
    GameDebug::Log("mapId:" + std::to_string(mapId) + " -> " + std::to_string(result) +
                   "   loopMaxLevel:" + std::to_string(loopMaxLevel));
    return result;
}
