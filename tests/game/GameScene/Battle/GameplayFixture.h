#pragma once
// A headless level run on the gameplay fixture level (tests/fixtures/Gameplay), built by the level runner
// exactly as the executable builds it: the level harness, the test UI with its touch surface and the
// controller. Presses and releases go through the input service, the UI event system and the touch pad.
#include <gtest/gtest.h>

#include <memory>

#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/Editor/HoppingBattleSceneEditorTest.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/LevelsManagers.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/ObiSwingControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"

namespace gameplay_test {

inline std::string GameplayResources() {
    return std::string(HOPPING_SOURCE_DIR) + "/tests/fixtures/Gameplay/Resources";
}

class LevelTest : public ::testing::Test {
  protected:
    engine::ResourceStore store{GameplayResources()};
    std::unique_ptr<engine::HeadlessRunner> runner;
    GameOptions options;
    unsigned long long seed = 1; // the automatic player's
    engine::Vec2 finger{540, 800};

    void SetUp() override {
        engine::ResourceStore::SetCurrent(&store);
        engine::Random::Seed(7);
        runner = std::make_unique<engine::HeadlessRunner>(1080, 1920);
    }
    void TearDown() override {
        runner.reset();
        HoppingBattleSceneEditorTest::SetRoutedData(nullptr);
        engine::ResourceStore::SetCurrent(nullptr);
    }
    engine::Scene& Scene() { return runner->GetScene(); }

    // Builds the run and plays until the harness has started the battle (1 s after its first frame).
    void Start(int level = 1, int mapId = 1) {
        BattleData data;
        data.level = level;
        data.mapData = std::make_shared<BattleMapData>();
        data.mapData->mapId = mapId;
        ASSERT_TRUE(LevelRunner::SetUp(Scene(), options, data, seed));
        Frames(1);
        ASSERT_NE(Controller(), nullptr);
        while (!Controller()->GameStarted())
            Frames(1);
    }
    void Frames(int n) { runner->RunFrames(n); }
    void Seconds(double s) { runner->RunSeconds(s); }
    // A finger lands or lifts; the change reaches the game at the start of the next frame.
    void Press(engine::Vec2 at) { engine::Input::Of(Scene()).Queue(engine::InputEvent::Down(at, 0)); }
    void Press() { Press(finger); }
    void Release(int id = 0) { engine::Input::Of(Scene()).Queue(engine::InputEvent::Up(finger, id)); }
    void Move(engine::Vec2 to, int id = 0) {
        engine::Input::Of(Scene()).Queue(engine::InputEvent::Move(to, id));
    }

    HoppingBattleController* Controller() { return Scene().Find<HoppingBattleController>(); }
    PlayerControl* Player() { return Controller()->playerControl(); }
    NorSwingControl* Swing() { return Player()->_norSwingControl.Get(); }
    ObiSwingControl* Rope() { return Player()->_obiSwingControl.Get(); }
    engine::RigidBody* RopeBody() { return Rope()->_rigidbody.Get(); }
    BallEntity* Ball() { return Controller()->ball().front(); }
    LevelsManagers* Course() { return Scene().Find<LevelsManagers>(); }
    bool Flying() { return Player()->_iboSwing->ActiveSelf(); }
    // Plays until the ball lies inside the segment's landing trigger with presses unlocked, or `limit` s
    // pass.
    bool PlayUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
};

} // namespace gameplay_test
