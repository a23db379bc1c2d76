/*
 * Puts a level into a live scene, watches battles end and turns each result into a printed line, a
 * count and, when asked, a quit. RunLevel starts an engine of its own and calls SetUp, which
 * clones the level; AddToApp only adds the runner and leaves the levels to the app. From then on
 * OnFrame hooks the finish callback of the current controller, and that callback raises the result
 * count which OnFrame and Shortfall compare with the battles asked for. Fail sets a flag that
 * stops the first and silences the second.
 */
#include "GameScene/Battle/Core/Editor/LevelRunner.h"

#include <cstdio>

#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/Editor/HoppingBattleSceneEditorTest.h"
#include "GameScene/Battle/Core/Editor/HoppingEditorTestUI.h"
#include "GameScene/Battle/Core/Editor/LevelBot.h"
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEventSystem.h"

HOP_REGISTER(LevelRunner)

namespace {
// Keeps the stored test UI alive for the whole process, since every run of the harness clones it.
engine::Scene& UiStorage() {
    static engine::Scene storage(false);
    return storage;
}
std::string StripPrefab(std::string path) {
    const std::string ext = ".prefab";
    // The path must be longer than the extension, so a bare ".prefab" stays as it is.
    // "Levels/L1.prefab" has 16 characters and loses 7, giving "Levels/L1".
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        path.resize(path.size() - ext.size());
    return path;
}
} // namespace

void LevelRunner::AddToApp(engine::Scene& scene, const GameOptions& options, unsigned long long seed) {
    engine::SceneObject* runnerObj = scene.CreateObject("LevelRunner");
    auto* runner = runnerObj->Add<LevelRunner>();
    runner->exitOnResult = options.exitOnResult;
    runner->levels = options.levels;
    if (options.Automatic()) {
        auto* bot = runnerObj->Add<LevelBot>();
        bot->Seed(seed);
        bot->fixedHold = options.botHold;
        bot->pressWait = options.botWait;
        bot->skillMs = options.botSkill;
    }
}

std::string LevelRunner::TemplatePathFor(int mapId) {
    return StripPrefab(Battle3DScene::GetMapTemplatePath(mapId));
}

// Each text continues a sentence: SetUp puts it after the path, as in "the level template X has no
// camera". The checks stop at the first lack, so a template with several is reported one at a
// time.
std::string LevelRunner::CheckTemplate(const engine::SceneObject& root) {
    if (!root.Get<HoppingBattle3DScene>())
        return "has no HoppingBattle3DScene on its root";
    const engine::Transform* logic = root.GetTransform().FindChild("逻辑物件");
    if (!logic)
        return "has no logic items parent \"逻辑物件\"";
    // The flags of this search and the next match those HoppingBattleController::LateInit passes
    // for its entities and balls, so both look through the same objects.
    if (!logic->Owner().GetInDescendants<PlayerControl>(false))
        return "has no PlayerControl under its logic items parent";
    if (!logic->Owner().GetInDescendants<BallEntity>(true))
        return "has no ball (BallEntity) under its logic items parent";
    if (!root.GetInDescendants<engine::Camera>(true))
        return "has no camera";
    return {};
}

std::string LevelRunner::FormatResult(const BattleResult& r, float seconds) {
    char buf[160];
    // snprintf cuts a line that outgrows the buffer instead of writing past it. Level 3 won with
    // score 120 after 12.5 s gives level=3 win=true score=120 star=3 time=12.50.
    std::snprintf(buf, sizeof buf, "battle-result level=%d win=%s score=%d star=%d time=%.2f", r.level,
                  r.win ? "true" : "false", r.score, r.star, seconds);
    return buf;
}

bool LevelRunner::SetUp(engine::Scene& scene, const GameOptions& options, const BattleData& data,
                        unsigned long long seed, engine::SceneObject* parent) {
    engine::ResourceStore* store = engine::ResourceStore::Current();
    // Data that carries no map data falls back to map 1.
    const int mapId = data.mapData ? data.mapData->mapId : 1;
    const std::string path = TemplatePathFor(mapId);
    std::shared_ptr<engine::Template> level = store ? store->LoadTemplate(path) : nullptr;
    if (!level || !level->Root()) {
        engine::LogError("level " + std::to_string(data.level) + ": cannot load the level template " + path);
        return false;
    }
    // The check runs on the template before anything is cloned, so a refusal here leaves the scene
    // as it was.
    if (std::string missing = CheckTemplate(*level->Root()); !missing.empty()) {
        engine::LogError("level " + std::to_string(data.level) + ": the level template " + path + " " +
                         missing);
        return false;
    }

    // The copy of the data is handed over before the clone exists, so it is already in place when
    // the harness component comes to life.
    HoppingBattleSceneEditorTest::SetRoutedData(std::make_shared<BattleData>(data));
    // Built on the first run only; later calls reuse the same object, which UiStorage keeps alive.
    static engine::SceneObject* uiTemplate = HoppingEditorTestUI::BuildTemplate(UiStorage());

    engine::CloneOptions placement;
    placement.parent = parent;
    engine::SceneObject* root = engine::Instantiate(level, placement);
    if (!root)
        return false;
    auto* harness = root->Get<HoppingBattleSceneEditorTest>();
    if (!harness)
        harness = root->Add<HoppingBattleSceneEditorTest>();
    // A test UI that the template brings along wins over the stored one.
    if (!harness->testUIPref)
        harness->testUIPref.object = uiTemplate;

    engine::SceneObject* runnerObj = scene.CreateObject("LevelRunner", parent);
    runnerObj->Add<LevelRunner>()->exitOnResult = options.exitOnResult;
    if (options.Automatic()) {
        auto* bot = runnerObj->Add<LevelBot>();
        bot->Seed(seed);
        bot->fixedHold = options.botHold;
        bot->pressWait = options.botWait;
        bot->skillMs = options.botSkill;
    }
    return true;
}

// With levels at 3 and one result the text says 1 of the 3 battles. When only exitOnResult is set,
// levels is not positive and one battle counts as asked for.
std::string LevelRunner::Shortfall(const engine::Scene& scene) {
    const LevelRunner* runner = scene.Find<LevelRunner>();
    if (!runner || runner->m_Failed || !runner->Asked())
        return {};
    const int asked = runner->levels > 0 ? runner->levels : 1;
    if (runner->m_Results >= asked)
        return {};
    return "the run ended after " + std::to_string(runner->m_Results) + " of the " + std::to_string(asked) +
           " battles asked for";
}

// The flag is set first: it makes OnFrame return at once, so the error line is printed a single
// time, and it keeps Shortfall from adding a second reason.
void LevelRunner::Fail(const std::string& why) {
    m_Failed = true;
    const int asked = levels > 0 ? levels : 1;
    std::fprintf(stderr, "hopping: the battles asked for cannot be played (%d of %d ended): %s\n", m_Results,
                 asked, why.c_str());
    std::fflush(stderr);
    engine::RequestQuit(1);
}

BattleSceneDisplayController* LevelRunner::Display() {
    BattleSceneDisplayController* display = m_Display.Get();
    // A kept display that is gone or switched off is searched for again, and a search that finds
    // nothing stores null, so the next call searches anew.
    if (!display || !display->Owner()->ActiveInHierarchy()) {
        display = GetScene().Find<BattleSceneDisplayController>();
        m_Display = display;
    }
    return display;
}

void LevelRunner::OnFrame() {
    if (m_Failed)
        return;
    if (levels > 0 && m_Results >= levels) {
        // In the app the last result screen is answered first, so that the level gone on to is stored.
        auto* result = GetScene().Find<ResultUIDisplayController>();
        // Without a result screen in the scene there is nothing to answer, and the run quits at
        // once. Until the answer comes, the return below keeps the runner from hooking another
        // controller.
        if (!result || result->answered())
            engine::RequestQuit(0);
        return;
    }
    // A level that cannot be built waits at its notice for a player; a run that counts battles would wait
    // there until its frame limit.
    if (Asked())
        if (BattleSceneDisplayController* display = Display(); display && !display->unplayable().empty()) {
            Fail(display->unplayable());
            return;
        }
    // A restart replaces the controller; until then the hooked one stays and nothing is searched.
    if (m_Hooked)
        return;
    HoppingBattleController* c = GetScene().Find<HoppingBattleController>();
    if (!c)
        return;
    // The reference empties when the controller is destroyed, which is what lets the check above
    // fall through and hook the next one.
    m_Hooked = c;
    // A level played through the harness has no HUD to apply the swing tuning; the runner applies the
    // HUD's own values.
    if (!GetScene().Find<HoppingBattleMainUI>() && !c->GameStarted())
        HoppingBattleMainUI::ApplyTuning(*c);
    // The callback is stored in the controller and may be called after the runner is gone, so it
    // holds checked references instead of raw pointers.
    engine::Ref<LevelRunner> self(this);
    engine::Ref<HoppingBattleController> ctl(c);
    // The callback already installed is kept and called last, with or without a live runner;
    // dropping it would cut off whoever set it.
    auto previous = c->onBattleFinish;
    c->onBattleFinish = [self, ctl, previous](const BattleResult& r) {
        if (LevelRunner* runner = self.Get()) {
            float t = ctl ? ctl->time() : 0.f;
            runner->m_LastLine = FormatResult(r, t);
            ++runner->m_Results;
            std::printf("%s\n", runner->m_LastLine.c_str());
            // Flushed at once, since output to a pipe is buffered and a program reading it would
            // otherwise get the line late.
            std::fflush(stdout);
            if (runner->exitOnResult)
                engine::RequestQuit(0);
        }
        if (previous)
            previous(r);
    };
}

int LevelRunner::RunLevel(const engine::AppOptions& appOptions, const GameOptions& game,
                          const BattleData& data) {
    engine::AppOptions options = appOptions;
    // An automatic run that never ends (a ball stuck where presses stay locked) stops after ten minutes of
    // play.
    if (options.headless && game.Automatic() && options.frames < 0)
        options.frames = 60 * 600;
    bool ok = true;
    engine::Engine engine(options, HoppingConfig());
    int code = engine.Run([&](engine::Scene& scene) {
        if (!SetUp(scene, game, data, options.seed)) {
            ok = false;
            engine::RequestQuit(1);
        }
    });
    // A failed set-up returns 1 whatever code the engine loop ended with.
    return ok ? code : 1;
}
