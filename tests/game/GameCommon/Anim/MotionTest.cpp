/*
 * Checks the components that move or turn an object by pushes whose speed fades in each physics
 * step, and the one that spins an object steadily. A test adds a component, runs one frame so that
 * it finishes starting up, pushes it, and then measures frame by frame. TranslateAnim moves the
 * transform directly or, when it holds a RigidBody, sets the body's velocity; the second fixture
 * covers that path. TranslateAnim also changes the global physics step, so several tests watch
 * Time::FixedStep().
 */
#include <cmath>
#include <vector>

#include "AnimTestScene.h"
#include "GameCommon/Anim/RotateAnim.h"
#include "GameCommon/Anim/SelfRotate.h"
#include "GameCommon/Anim/TranslateAnim.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {
// Equal to the physics step set by the fixture, so a frame of this length holds one physics step
// and a distance is simply speed * kStep.
constexpr float kStep = 1.f / 60.f;

struct MotionTest : AnimTestScene {
    SceneObject* obj = nullptr;
    void SetUp() override {
        AnimTestScene::SetUp();
        obj = scene.CreateObject("moved");
    }
    // Runs one frame of one physics step and returns how far the object moved along x.
    float StepX() {
        float before = obj->GetTransform().Position().x;
        scene.Frame(kStep);
        return obj->GetTransform().Position().x - before;
    }
};
} // namespace

// A push starts at power / mass and loses a fixed amount per step, 1 by default or the third Force
// argument. The mass does not scale that loss: 5 / 2 gives 2.5, 1.5, 0.5 and then nothing. The
// entry leaves the list once its speed is used up.
TEST_F(MotionTest, PushDecaysStepByStepAndIsDropped) {
    struct Case {
        Force force;
        float mass;
        std::vector<float> speeds; // x speed in each physics step after the push
    };
    const Case cases[] = {
        {Force({2, 0, 0}, 3), 1, {3, 2, 1, 0}}, // the direction is normalised
        {Force({1, 0, 0}, 3, 1.5f), 1, {3, 1.5f, 0}},
        {Force({-4, 0, 0}, 5), 2, {-2.5f, -1.5f, -0.5f, 0}}, // the mass divides the push
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force.power);
        SceneObject* o = scene.CreateObject("pushed");
        obj = o;
        auto* t = o->Add<TranslateAnim>();
        t->m = c.mass;
        // The first frame sets arrived, so a push made before it would not start moving the
        // object.
        scene.Frame(kStep);
        EXPECT_TRUE(t->arrived);
        t->AddMomentaryForce(c.force);
        EXPECT_FALSE(t->arrived);
        EXPECT_FLOAT_EQ(t->velocityList().front().originalV(), c.force.power / c.mass);
        for (float speed : c.speeds)
            EXPECT_NEAR(StepX(), speed * kStep, 1e-5f);
        EXPECT_TRUE(t->velocityList().empty());
        scene.DestroyNow(o);
    }
}

// Pushes stay separate entries that fade on their own. Powers 2 and 1 give 3 in the first step,
// then 1 + 0 = 1; a single merged push of 3 would give 2 there.
TEST_F(MotionTest, OppositePushesCancelAndPushesAddUp) {
    auto* t = obj->Add<TranslateAnim>();
    scene.Frame(kStep);
    t->AddMomentaryForce(Force({1, 0, 0}, 3));
    t->AddMomentaryForce(Force({-1, 0, 0}, 3));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(StepX(), 0.f, 1e-6f);
    t->AddMomentaryForce(Force({1, 0, 0}, 2));
    t->AddMomentaryForce(Force({1, 0, 0}, 1));
    EXPECT_NEAR(StepX(), 3 * kStep, 1e-5f);
    EXPECT_NEAR(StepX(), 1 * kStep, 1e-5f);
    EXPECT_NEAR(StepX(), 0.f, 1e-6f);
}

// The bonus of 5 counts for one step and does not enter the fading speed: 10 + 5 = 15, then 10 - 1
// = 9.
TEST_F(MotionTest, OneStepBonusAndClear) {
    auto* t = obj->Add<TranslateAnim>();
    scene.Frame(kStep);
    t->AddMomentaryForce(Force({1, 0, 0}, 10));
    t->AddVelValueForOneFrame(t->velocityList(), 5);
    EXPECT_NEAR(StepX(), 15 * kStep, 1e-5f);
    EXPECT_NEAR(StepX(), 9 * kStep, 1e-5f);
    t->ClearVelocity();
    EXPECT_NEAR(StepX(), 0.f, 1e-6f);
}

// The early entry is kept but neither moves the object nor fades while arrived is set. The second
// push clears the flag for both, hence 3 + 2 = 5.
TEST_F(MotionTest, PushBeforeTheFirstFrameWaitsForTheNextPush) {
    auto* t = obj->Add<TranslateAnim>();
    t->AddMomentaryForce(Force({1, 0, 0}, 3));
    EXPECT_NEAR(StepX(), 0.f, 1e-6f); // the first frame sets arrived again
    EXPECT_NEAR(StepX(), 0.f, 1e-6f);
    EXPECT_EQ(t->velocityList().size(), 1u);
    t->AddMomentaryForce(Force({1, 0, 0}, 2));
    EXPECT_NEAR(StepX(), 5 * kStep, 1e-5f); // both entries act
}

// A component remembers the physics step it finds at its first frame and writes it back when
// destroyed. Here b finds the value already set by a, so destroying a brings back 0.02 while b is
// still alive. With that step b neither moves nor fades.
TEST_F(MotionTest, EachComponentRestoresTheStepItFound) {
    scene.GetClock().fixedStep = 0.02f;
    SceneObject* a = scene.CreateObject("a");
    a->Add<TranslateAnim>();
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(Time::FixedStep(), TranslateAnim::UseFixedDeltaTime);
    auto* b = obj->Add<TranslateAnim>();
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(b->originalFixedDeltaTime, TranslateAnim::UseFixedDeltaTime);
    scene.DestroyNow(a);
    EXPECT_FLOAT_EQ(Time::FixedStep(), 0.02f);
    b->AddMomentaryForce(Force({1, 0, 0}, 3));
    // The frame lasts one full step of 0.02 s, so the missing movement is not due to a missing
    // physics step.
    scene.Frame(0.02f);
    EXPECT_EQ(obj->GetTransform().Position(), Vec3::Zero());
    EXPECT_EQ(b->velocityList().front().v, 3.f); // no decay either
    EXPECT_GT(b->curAnimBeginTime, 0.f);
}

// A component that has not had its first frame has not read the step yet, so it must not write one
// back on destruction.
TEST_F(MotionTest, ComponentDestroyedBeforeItsFirstFrameLeavesTheStepAlone) {
    scene.GetClock().fixedStep = 0.01f;
    scene.DestroyNow(obj->Add<TranslateAnim>());
    scene.DestroyNow(obj->Add<RotateAnim>());
    EXPECT_FLOAT_EQ(Time::FixedStep(), 0.01f);
}

TEST_F(MotionTest, RotatePushTurnsInOwnAxesAndDecays) {
    obj->GetTransform().SetEulerAngles({0, 90, 0});
    auto* r = obj->Add<RotateAnim>();
    scene.Frame(kStep);
    EXPECT_TRUE(r->StopAnim);
    r->AddMomentaryForce(RotateForce({2, 0, 0}, 0.5f));
    EXPECT_FALSE(r->StopAnim);
    const Quat before = obj->GetTransform().Rotation();
    scene.Frame(kStep);
    EXPECT_TRUE(r->velocityList().empty());
    const float degrees = 0.5f / 60.f * 57.29578f; // about 0.477
    // About the object's own x axis (world -z after the turn by 90 about y): its up axis tips toward +x.
    const float rad = degrees * kDegToRad;
    // The vector (0, cos, sin) is the up axis tipped by the expected angle about the object's own
    // x; the start rotation then carries it into world space.
    const Vec3 up = obj->GetTransform().Up(), expectedUp = before * Vec3(0, std::cos(rad), std::sin(rad));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(up[i], expectedUp[i], 1e-6f);
    EXPECT_NEAR(up.x, std::sin(rad), 1e-6f);
    const Quat after = obj->GetTransform().Rotation();
    scene.Frame(kStep);
    // With the list empty the next frame must leave the rotation exactly as it was.
    EXPECT_EQ(obj->GetTransform().Rotation(), after);
}

// With a loss of 2 per step the speeds are 5, 3 and 1, and the next value would be negative, so
// the push ends there. The last two of the five frames add nothing to the total.
TEST_F(MotionTest, RotatePushesLastUntilTheirSpeedIsSpent) {
    auto* r = obj->Add<RotateAnim>();
    r->vAtten = 2;
    scene.Frame(kStep);
    r->AddMomentaryForce(RotateForce({0, 1, 0}, 5));
    float total = 0;
    for (int i = 0; i < 5; ++i) {
        float before = obj->GetTransform().EulerAngles().y;
        scene.Frame(kStep);
        total += obj->GetTransform().EulerAngles().y - before;
    }
    // Speeds 5, 3, 1 radians per second for one step each.
    EXPECT_NEAR(total, (5 + 3 + 1) * kStep * 57.29578f, 1e-3f);
}

// The turn is one degree per frame whatever the length of the axis: {0, 0, 3} turns no faster than
// a unit vector. The position stays put, so the object spins in place.
TEST_F(MotionTest, SelfRotateTurnsPerFrameAboutItsAxis) {
    struct Case {
        bool worldRotate;
        Vec3 axis;
        Quat expectedPerFrame; // applied on the world side of the start rotation
    };
    const Quat start = Quat::Euler(0, 90, 0);
    const Case cases[] = {
        {true, {0, 0, -1}, Quat::AngleAxis(1, {0, 0, -1})},
        // The own z axis of a turn by 90 about y is world +x.
        {false, {0, 0, 3}, Quat::AngleAxis(1, {1, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldRotate);
        SceneObject* o = scene.CreateObject("spun");
        o->GetTransform().SetPosition({5, 1, 0});
        o->GetTransform().SetRotation(start);
        auto* s = o->Add<SelfRotate>();
        s->worldRotate = c.worldRotate;
        s->axis = c.axis;
        scene.Frame(kStep);
        // A second frame shows that the turn accumulates, and the product of two turns shows that
        // the first frame already counts.
        scene.Frame(kStep);
        EXPECT_EQ(o->GetTransform().Rotation(), c.expectedPerFrame * c.expectedPerFrame * start);
        EXPECT_EQ(o->GetTransform().Position(), Vec3(5, 1, 0));
        scene.DestroyNow(o);
    }
}

namespace {
struct BodyMotionTest : AnimTestScene {
    SceneObject* obj = nullptr;
    TranslateAnim* anim = nullptr;
    RigidBody* body = nullptr;
    void SetUp() override {
        AnimTestScene::SetUp();
        obj = scene.CreateObject("ball");
        obj->Add<BoxCollider>();
        body = obj->Add<RigidBody>();
        // Without gravity the velocity changes only through the pushes, so it can be compared step
        // by step.
        body->SetUseGravity(false);
        anim = obj->Add<TranslateAnim>(); // finds the body on creation
        scene.Frame(kStep);
    }
    // Reads the velocity after the frame, so it already includes the push applied in that step.
    Vec3 StepVelocity() {
        scene.Frame(kStep);
        return body->Velocity();
    }
};
} // namespace

// A push replaces the horizontal velocity, so the starting z of 5 becomes 0, while a push without
// a vertical part leaves y at 1. Downward the speeds 3, 2 and 1 add up on top of the starting 1:
// -2, -4, -5.
TEST_F(BodyMotionTest, PushesSetTheBodysVelocity) {
    ASSERT_TRUE(anim->isRigidBody());
    struct Case {
        Vec3 startVelocity;
        Force force;
        std::vector<Vec3> velocities; // after each physics step
    };
    const Case cases[] = {
        // Horizontal: replaced; once the entry has died the body keeps the last step's velocity.
        {{5, 1, 5}, Force({1, 0, 0}, 3), {{3, 1, 0}, {2, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
        // Upward: the vertical velocity is replaced.
        {{0, -4, 0}, Force({0, 1, 0}, 2), {{0, 2, 0}, {0, 1, 0}, {0, 1, 0}}},
        // Downward: it is added each step instead.
        {{0, 1, 0}, Force({0, -1, 0}, 3), {{0, -2, 0}, {0, -4, 0}, {0, -5, 0}, {0, -5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force.dir.y);
        // The body keeps its velocity after a push has ended, so each case has to set its own
        // start.
        body->SetVelocity(c.startVelocity);
        anim->AddMomentaryForce(c.force);
        for (Vec3 v : c.velocities) {
            Vec3 got = StepVelocity();
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], v[i], 1e-4f);
        }
        EXPECT_TRUE(anim->velocityList().empty());
    }
}

// Switching the body off changes isRigidBody() at once, and the body is gone after the next frame.
// Switching it on again gives the object one body, not a second.
TEST_F(BodyMotionTest, RigidBodySwitch) {
    anim->SetIsRigidBody(true); // already held: nothing changes
    EXPECT_EQ(obj->GetAll<RigidBody>().size(), 1u);
    // A Ref turns false once its target is destroyed, so it can be tested where the raw body
    // pointer may no longer be used.
    Ref<RigidBody> held(body);
    anim->SetIsRigidBody(false);
    EXPECT_FALSE(anim->isRigidBody());
    scene.Frame(kStep);
    EXPECT_FALSE(held);
    // Without a body the transform moves.
    anim->AddMomentaryForce(Force({0, 0, 1}, 6));
    // The push goes along z, so the distance is measured there by hand; StepX() sees x alone.
    const Vec3 before = obj->GetTransform().Position();
    scene.Frame(kStep);
    EXPECT_NEAR(obj->GetTransform().Position().z - before.z, 6 * kStep, 1e-5f);
    anim->SetIsRigidBody(true);
    EXPECT_TRUE(anim->isRigidBody());
    EXPECT_EQ(obj->GetAll<RigidBody>().size(), 1u);
}
