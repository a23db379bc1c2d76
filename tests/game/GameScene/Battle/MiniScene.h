#pragma once
// A small live scene built from template text under a HoppingBattleController, for rules that need only a
// few objects (goal zones, blocks, cubes, the end of a battle).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessRunner.h"

namespace gameplay_test {

class MiniSceneTest : public ::testing::Test {
  protected:
    std::unique_ptr<engine::HeadlessRunner> runner = std::make_unique<engine::HeadlessRunner>(1080, 1920);
    std::shared_ptr<engine::Template> tpl;
    engine::SceneObject* root = nullptr;

    engine::Scene& Scene() { return runner->GetScene(); }
    // Clones the template text under a new controller object; `start` begins play at once.
    engine::SceneObject* Build(const std::string& json, bool start = true) {
        engine::Random::Seed(3);
        engine::PhysicsWorld::Of(Scene());
        engine::SceneObject* ctl = Scene().CreateObject("BattleController");
        auto* c = ctl->Add<HoppingBattleController>();
        tpl = engine::Template::Parse(json, "mini", nullptr);
        EXPECT_NE(tpl, nullptr);
        if (!tpl)
            return nullptr;
        engine::CloneOptions o;
        o.parent = ctl;
        root = Scene().Clone(*tpl->Root(), o);
        if (start)
            c->GameStart();
        return root;
    }
    HoppingBattleController* Controller() { return Scene().Find<HoppingBattleController>(); }
    engine::SceneObject* Named(const char* name) {
        engine::SceneObject* found = nullptr;
        root->ForEachInTree([&](engine::SceneObject& o) {
            if (!found && o.Name() == name)
                found = &o;
        });
        return found;
    }
    void Frames(int n) { runner->RunFrames(n); }
    void Seconds(double s) { runner->RunSeconds(s); }
};

} // namespace gameplay_test
