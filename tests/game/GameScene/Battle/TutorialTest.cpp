// The first-play tutorial's rigs: the guided swing stops only at the ideal release angle after passing the
// bottom, the tutorial throw leaves along one fixed direction at one speed, the hints follow the lesson,
// and the landing volume brings back the guided swing once.
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "GameScene/Battle/UI/NewTriggerControl.h"
#include "GameScene/Battle/UI/NewnorControl.h"
#include "GameScene/Battle/UI/NewobiControl.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/FrameDriver.h"
#include "tests/game/GameScene/Battle/MiniScene.h"

namespace gameplay_test {
namespace {

// A guided swing (its ball one unit below the pivot), a rope rig whose rope end is a dynamic ball on
// layer 9 with a pivot child, and a landing volume below the rope end.
const char* kTutorial = R"({"name":"T","children":[
  {"name":"Driver","components":[{"type":"NewPeopelControl","_NewnorObj":{"ref":"guided"},"_ObiObj":{"ref":"rope"}}]},
  {"name":"Guided","id":"guided","position":[0,2,0],"rotation":[0,180,0],
   "components":[{"type":"NewnorControl","Speed":5,"m_Ball":{"ref":"gball"}}],
   "children":[{"name":"Holder","position":[0,-1,0],"children":[{"name":"GBall","id":"gball"}]}]},
  {"name":"Rope","id":"rope","active":false,
   "components":[{"type":"NewobiControl","ballRigidbody":{"ref":"endBody"}}],
   "children":[{"name":"RopeEnd","layer":9,"position":[0,1,0],
     "components":[{"type":"RigidBody","id":"endBody","mass":2},{"type":"SphereCollider","radius":0.1}],
     "children":[{"name":"Pivot","position":[0,1,0]}]}]},
  {"name":"Landing","position":[0,1,5],
   "components":[{"type":"BoxCollider","isTrigger":true,"size":[4,2,4]},
                 {"type":"NewTriggerControl"}]}
]})";

class TutorialTest : public MiniSceneTest {
  protected:
    NewPeopelControl* Driver() { return Scene().Find<NewPeopelControl>(); }
    NewnorControl* Guided() { return Scene().Find<NewnorControl>(true); }
    void Hold(int frames) {
        engine::Input::Of(Scene()).Queue(engine::InputEvent::Down({500, 500}, 0));
        Frames(frames);
    }
    void Let() { engine::Input::Of(Scene()).Queue(engine::InputEvent::Up({500, 500}, 0)); }
};

TEST_F(TutorialTest, TheGuidedSwingStopsOnlyOnTheWayUpAfterPassingTheBottom) {
    ASSERT_TRUE(Build(kTutorial));
    NewnorControl* g = Guided();
    ASSERT_NE(g, nullptr);
    // Moving up and forward before ever moving down and back: no stop.
    g->m_Dir = engine::Vec3(0, 0.8f, 0.5f);
    Frames(1);
    EXPECT_FALSE(g->IsStop);
    EXPECT_FALSE(g->isCanStop());
    // Down and back first, then up and forward: it stops, and turning does nothing until cleared.
    Frames(1);
    g->m_Dir = engine::Vec3(0, -0.8f, -0.5f);
    Frames(1);
    EXPECT_TRUE(g->isCanStop());
    g->m_Dir = engine::Vec3(0, 0.8f, 0.5f);
    Frames(1);
    EXPECT_TRUE(g->IsStop);
    const engine::Quat before = g->GetTransform().Rotation();
    g->Ratateswing();
    EXPECT_EQ(g->GetTransform().Rotation(), before);
}

TEST_F(TutorialTest, HoldingTurnsTheGuidedSwingToItsStopAndTheReleaseThrowsAlongTheFixedDirection) {
    ASSERT_TRUE(Build(kTutorial));
    Frames(1);
    EXPECT_TRUE(Driver()->introid1) << "the hold hint shows from the first frame";
    int frames = 0;
    Hold(1);
    while (!Guided()->IsStop && frames < 400) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(Guided()->IsStop) << "the guided swing never stopped";
    Frames(1);
    EXPECT_FALSE(Driver()->introid1);
    EXPECT_TRUE(Driver()->introid2) << "first pass: release now";
    EXPECT_FALSE(Driver()->introid4);
    Let();
    Frames(1);
    engine::SceneObject* rope = Named("Rope");
    EXPECT_TRUE(rope->ActiveSelf());
    EXPECT_FALSE(Named("Guided")->ActiveSelf());
    EXPECT_FALSE(Driver()->introid2);
    // The rope end left from the guided ball's place with u * 5 plus the impulse u * 0.5 over its mass.
    Frames(1);
    auto* body = Named("RopeEnd")->Get<engine::RigidBody>();
    const engine::Vec3 u = engine::Vec3(0, 0.8f, 0.5f).Normalized();
    const engine::Vec3 v = body->Velocity();
    const engine::Vec3 expected = u * 5 + u * (0.5f / 2);
    EXPECT_NEAR(v.z, expected.z, 0.02f);
    EXPECT_NEAR(v.y, expected.y, 0.25f) << "one step of gravity at most";
}

TEST_F(TutorialTest, TheSecondPassShowsTheLastHintAtTheReleaseAngle) {
    ASSERT_TRUE(Build(kTutorial));
    Frames(1);
    Driver()->IsAgain = true;
    Guided()->IsStop = true;
    Frames(1);
    EXPECT_TRUE(Driver()->introid4);
    EXPECT_FALSE(Driver()->introid2);
    Driver()->IsGuoQiang = true;
    Frames(1);
    EXPECT_TRUE(Driver()->introid3) << "passing the obstacle";
    EXPECT_FALSE(Driver()->IsGuoQiang) << "the event is consumed";
}

TEST_F(TutorialTest, TheLandingVolumeBringsBackTheGuidedSwingAtTheBallOnce) {
    ASSERT_TRUE(Build(kTutorial));
    Frames(1);
    auto* landing = Named("Landing")->Get<NewTriggerControl>();
    landing->_newplayercontrol = Driver();
    // Throw the ball into the landing volume by hand.
    Named("Guided")->SetActive(false);
    Named("Rope")->SetActive(true);
    Named("RopeEnd")->GetTransform().SetPosition(engine::Vec3(0, 1.2f, 5));
    Seconds(0.4);
    EXPECT_TRUE(Driver()->IsAgain);
    EXPECT_FALSE(Named("Landing")->ActiveSelf()) << "it fires once";
    EXPECT_TRUE(Named("Guided")->ActiveSelf());
    EXPECT_FALSE(Named("Rope")->ActiveSelf());
}

// The guided swing turns a fixed angle per frame of the game: played through the engine's frame driver, a
// hold of 2.3 s of real time ends it after the same frames and leaves it in the same place whether the
// display refreshes 30, 60 or 120 times a second, and the release throws.
TEST_F(TutorialTest, AHoldEndsTheGuidedSwingAlikeAtAnyDisplayRate) {
    struct Played {
        long long frames = 0;
        bool stopped = false, thrown = false;
        engine::Quat rotation;
    };
    auto play = [&](double refresh) {
        runner = std::make_unique<engine::HeadlessRunner>(1080, 1920);
        Played p;
        if (!Build(kTutorial))
            return p;
        engine::FrameDriver driver;
        auto display = [&](double seconds) {
            for (long i = std::lround(seconds * refresh); i > 0; --i)
                driver.RunFor(Scene(), 1.0 / refresh);
        };
        display(0.1);
        engine::Input::Of(Scene()).Queue(engine::InputEvent::Down({500, 500}, 0));
        display(2.3);
        p.frames = driver.Frames();
        p.stopped = Guided()->IsStop;
        p.rotation = Guided()->GetTransform().Rotation();
        Let();
        display(0.1);
        p.thrown = Named("Rope")->ActiveSelf();
        return p;
    };
    const Played at60 = play(60);
    EXPECT_TRUE(at60.stopped) << "a 2.3 s hold ends the guided swing";
    EXPECT_TRUE(at60.thrown);
    EXPECT_EQ(at60.frames, 144);
    for (double refresh : {30.0, 120.0}) {
        SCOPED_TRACE(refresh);
        const Played p = play(refresh);
        EXPECT_EQ(p.frames, at60.frames);
        EXPECT_EQ(p.stopped, at60.stopped);
        EXPECT_EQ(p.rotation, at60.rotation);
        EXPECT_EQ(p.thrown, at60.thrown);
    }
}

} // namespace
} // namespace gameplay_test
