#pragma once
// The app's level loop run headless on the virtual clock with the packaged content: the game, the battle
// display on the root stack, its HUD and screens, a fresh preferences store in a temporary folder. Presses go
// through the input service, the UI event system and the controls, at the place a control has on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Battle/Core/Editor/LevelBot.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"
#include "GameScene/Game/BattleFlow.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/reflect/Field.h"
#include "tests/game/AppCoreFixture.h"

namespace screens_test {

class BattleScreensTest : public ::testing::Test {
  protected:
    engine::LogCapture quiet;
    std::filesystem::path tempDir;
    engine::ResourceStore store{std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources"};
    std::unique_ptr<engine::PreferencesStore> prefs;
    FakeDevice device;
    std::unique_ptr<engine::HeadlessRunner> runner;
    GameOptions options;
    unsigned long long seed = 1;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tempDir = std::filesystem::temp_directory_path() / ("hopping-screens-" + std::to_string(::getpid())) /
                  (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(tempDir);
        device.dataFolder = tempDir / "project";
        DeviceFacts::SetCurrent(&device);
        engine::ResourceStore::SetCurrent(&store);
        engine::Random::Seed(3);
        HoppingBattleMainUI::ResetTuning();
        OpenPrefs();
        runner = std::make_unique<engine::HeadlessRunner>(540, 960);
    }
    void TearDown() override {
        runner.reset();
        Game::SetEnterBattleHandler({});
        GameUser::onUpdateCoin.Clear();
        GameUser::onUpdateDiamond.Clear();
        engine::PreferencesStore::SetCurrent(nullptr);
        prefs.reset();
        engine::ResourceStore::SetCurrent(nullptr);
        DeviceFacts::SetCurrent(nullptr);
        HoppingBattleMainUI::ResetTuning();
        std::filesystem::remove_all(tempDir);
    }
    void OpenPrefs() {
        engine::PreferencesStore::SetCurrent(nullptr);
        prefs.reset();
        prefs = std::make_unique<engine::PreferencesStore>(tempDir / "data");
        engine::PreferencesStore::SetCurrent(prefs.get());
    }
    // Ends the app (flushing the store) and launches it again on the same data folder.
    void Relaunch() {
        prefs->Flush();
        runner.reset();
        Game::SetEnterBattleHandler({});
        OpenPrefs();
        runner = std::make_unique<engine::HeadlessRunner>(540, 960);
    }
    engine::Scene& Scene() { return runner->GetScene(); }
    void Frames(int n) { runner->RunFrames(n); }
    void Seconds(double s) { runner->RunSeconds(s); }
    bool PlayUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }

    // Starts the app on `level` (or the profile's level when negative) and waits until its HUD is up.
    void Launch(int level = 1) {
        options.levelGiven = level >= 0;
        options.level = level;
        BattleFlow::Start(Scene(), options, seed);
        ASSERT_TRUE(PlayUntil([&] { return Hud() && Hud()->HasStarted() && TouchSurfaceUp(); }, 4));
    }
    // The HUD takes presses once its touch surface is shown (after the level's opening camera move).
    bool TouchSurfaceUp() {
        HoppingBattleMainUI* hud = Hud();
        return hud && hud->touchPad && hud->touchPad->Owner()->ActiveInHierarchy();
    }
    // Waits until level `level` has been built anew (a controller other than `previous`) and its HUD takes
    // presses.
    bool WaitForLevel(int level, HoppingBattleController* previous, double limit = 8) {
        engine::Ref<HoppingBattleController> old(previous);
        return PlayUntil(
            [&] {
                HoppingBattleController* c = Controller();
                return c && c != old.Get() && c->mapId == level && Hud() && Hud()->HasStarted() &&
                       TouchSurfaceUp();
            },
            limit);
    }
    BattleSceneDisplayController* Display() { return Scene().Find<BattleSceneDisplayController>(); }
    HoppingBattleController* Controller() { return Scene().Find<HoppingBattleController>(); }
    HoppingBattleMainUI* Hud() { return Scene().Find<HoppingBattleMainUI>(); }
    GameUser* User() { return Game::Instance()->user(); }

    engine::Input& In() { return engine::Input::Of(Scene()); }
    engine::Vec2 Centre() { return engine::Vec2(270, 400); }
    void Down(engine::Vec2 at) { In().Queue(engine::InputEvent::Down(at)); }
    void Up(engine::Vec2 at) { In().Queue(engine::InputEvent::Up(at)); }
    // A press and release on a control, at its place on screen.
    void Tap(engine::SceneObject* control) {
        ASSERT_NE(control, nullptr);
        engine::Vec2 p;
        ASSERT_TRUE(LevelBot::ScreenPointOf(*control, p)) << control->Name();
        Down(p);
        Frames(1);
        Up(p);
        Frames(1);
    }
    // The first active object named `name` under `root`.
    static engine::SceneObject* Named(engine::SceneObject* root, const std::string& name) {
        engine::SceneObject* found = nullptr;
        if (root)
            root->ForEachInTree(
                [&](engine::SceneObject& o) {
                    if (!found && o.Name() == name)
                        found = &o;
                },
                false);
        return found;
    }
    // The stored profile record as the data folder holds it.
    nlohmann::json StoredProfile() {
        std::ifstream in(tempDir / "data" / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        auto all = nlohmann::json::parse(s.str(), nullptr, false);
        if (!all.is_object() || !all.contains("LocalUserData"))
            return {};
        return nlohmann::json::parse(all["LocalUserData"].get<std::string>(), nullptr, false);
    }
};

} // namespace screens_test
