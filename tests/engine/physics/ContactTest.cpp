#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

HOP_REGISTER(ContactLog)

namespace {

struct TriggerPairCase {
    const char* name;
    Kind aKind;
    bool aTrigger;
    Kind bKind;
    bool bTrigger;
};

// The trigger pairs the gameplay relies on: probes and cubes (kinematic against kinematic), goal zones and
// trackers (static triggers) against the ball and cubes, a bomb cube against the ball, a pointer without
// body.
const TriggerPairCase kTriggerPairs[] = {
    {"KinematicTriggerVsKinematicTrigger", Kind::Kinematic, true, Kind::Kinematic, true},
    {"KinematicTriggerVsKinematicSolid", Kind::Kinematic, true, Kind::Kinematic, false},
    {"KinematicTriggerVsDynamicSolid", Kind::Kinematic, true, Kind::Dynamic, false},
    {"StaticTriggerVsDynamicSolid", Kind::Static, true, Kind::Dynamic, false},
    {"StaticTriggerVsKinematicTrigger", Kind::Static, true, Kind::Kinematic, true},
    {"StaticTriggerVsDynamicTrigger", Kind::Static, true, Kind::Dynamic, true},
    {"StaticTriggerVsStaticSolid", Kind::Static, true, Kind::Static, false},
    {"StaticSolidVsKinematicTrigger", Kind::Static, false, Kind::Kinematic, true},
};

struct TriggerPairs : PhysicsTest, ::testing::WithParamInterface<TriggerPairCase> {};

TEST_P(TriggerPairs, EnterOnceAndLeaveOnceOnBothSides) {
    const auto& p = GetParam();
    SceneObject* a = Make("a", p.aKind, {0, 0, 0}, p.aTrigger);
    SceneObject* b = Make("b", p.bKind, {3, 0, 0}, p.bTrigger);
    Frames(2);
    EXPECT_TRUE(log.empty()) << Log();

    b->GetTransform().SetPosition({0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
    EXPECT_EQ(Count("b trigger+ a"), 1) << Log();
    Frames(5);
    EXPECT_EQ(log.size(), 2u) << Log();

    b->GetTransform().SetPosition({3, 0, 0});
    Frames(2);
    EXPECT_EQ(Count("a trigger- b"), 1) << Log();
    EXPECT_EQ(Count("b trigger- a"), 1) << Log();
    EXPECT_EQ(log.size(), 4u) << Log();
    (void)a;
}

INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPairs, ::testing::ValuesIn(kTriggerPairs),
                         [](const auto& info) { return std::string(info.param.name); });

struct CollisionPairCase {
    const char* name;
    Kind groundKind;
};

const CollisionPairCase kCollisionPairs[] = {
    {"DynamicOnStatic", Kind::Static},
    {"DynamicOnKinematic", Kind::Kinematic},
    {"DynamicOnDynamic", Kind::Dynamic},
};

struct CollisionPairs : PhysicsTest, ::testing::WithParamInterface<CollisionPairCase> {};

TEST_P(CollisionPairs, EnterTouchEveryStepThenLeave) {
    SceneObject* ground = Make("ground", GetParam().groundKind, {0, 0, 0}, false);
    ground->GetTransform().SetLocalScale({4, 1, 4});
    if (auto* rb = ground->Get<RigidBody>(); rb && !rb->IsKinematic())
        rb->FreezeAll();
    SceneObject* ball = Make("ball", Kind::Dynamic, {0, 1.2f, 0}, false, true, true);
    Frames(60);
    EXPECT_EQ(Count("ball hit+ ground"), 1) << Log();
    EXPECT_EQ(Count("ground hit+ ball"), 1) << Log();
    EXPECT_GT(Count("ball hit= ground"), 10) << Log();
    EXPECT_EQ(Count("ball hit- ground"), 0) << Log();
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.f, 0.05f);

    const Contact& c = ball->Get<ContactLog>()->last;
    EXPECT_EQ(c.otherObject, ground);
    EXPECT_GT(c.normal.y, 0.9f); // from the ground towards the ball

    ball->GetTransform().SetPosition({10, 5, 0});
    log.clear();
    Frames(2);
    EXPECT_EQ(Count("ball hit- ground"), 1) << Log();
    EXPECT_EQ(Count("ground hit- ball"), 1) << Log();
}

INSTANTIATE_TEST_SUITE_P(Pairs, CollisionPairs, ::testing::ValuesIn(kCollisionPairs),
                         [](const auto& info) { return std::string(info.param.name); });

struct PassThroughCase {
    const char* name;
    Kind zoneKind;
    Kind moverKind;
    Vec3 step; // the mover's move per frame, through the zone and out
};

// Something passing through a trigger zone, a step at a time: the pair is touching exactly in the frames in
// which the boxes overlap, also when the mover keeps heading the same way after it is out.
const PassThroughCase kPassThrough[] = {
    {"KinematicThroughKinematic", Kind::Kinematic, Kind::Kinematic, {0, -0.15f, 0}},
    {"KinematicThroughStatic", Kind::Static, Kind::Kinematic, {0.15f, 0, 0}},
    {"DynamicThroughKinematic", Kind::Kinematic, Kind::Dynamic, {0, -0.15f, 0}},
    {"DynamicThroughStatic", Kind::Static, Kind::Dynamic, {0, 0, 0.15f}},
};

struct PassThrough : PhysicsTest, ::testing::WithParamInterface<PassThroughCase> {};

TEST_P(PassThrough, LeavesInTheFirstStepWithoutOverlap) {
    const auto& c = GetParam();
    Make("zone", c.zoneKind, {0, 0, 0}, true);
    const Vec3 start = c.step * -8.f;
    SceneObject* mover = Make("mover", c.moverKind, start, false);
    auto* rb = mover->Get<RigidBody>();
    if (c.moverKind == Kind::Dynamic)
        rb->SetVelocity(c.step * 60.f);
    bool wasInside = false;
    for (int frame = 1; frame <= 20; ++frame) {
        if (c.moverKind == Kind::Kinematic)
            mover->GetTransform().SetPosition(start + c.step * static_cast<float>(frame));
        // Contacts are found where the step starts: a kinematic mover's new place, a dynamic one's last.
        const Vec3 p = mover->GetTransform().Position();
        Frames(1);
        // Unit boxes overlap while their centres are less than one unit apart on the axis of travel.
        const bool inside = std::fabs(p.x) < 0.99f && std::fabs(p.y) < 0.99f && std::fabs(p.z) < 0.99f;
        const bool outside = std::fabs(p.x) > 1.01f || std::fabs(p.y) > 1.01f || std::fabs(p.z) > 1.01f;
        const int entered = Count("zone trigger+ mover"), left = Count("zone trigger- mover");
        if (inside || (outside && wasInside)) {
            EXPECT_EQ(entered - left, inside ? 1 : 0) << "frame " << frame << " at " << p.y << "\n" << Log();
        }
        wasInside = wasInside || inside;
    }
    EXPECT_TRUE(wasInside);
    EXPECT_EQ(Count("zone trigger+ mover"), 1) << Log();
    EXPECT_EQ(Count("zone trigger- mover"), 1) << Log();
    EXPECT_EQ(Count("mover trigger- zone"), 1) << Log();
}

INSTANTIATE_TEST_SUITE_P(Pairs, PassThrough, ::testing::ValuesIn(kPassThrough),
                         [](const auto& info) { return std::string(info.param.name); });

struct RestingChangeCase {
    const char* name;
    void (*change)(SceneObject* a, SceneObject* b);
    bool touchingAfter;
    Kind bKind = Kind::Kinematic;
};

void Grow(SceneObject*, SceneObject* b) {
    b->Get<BoxCollider>()->SetSize({2, 1, 1});
}
void Shrink(SceneObject*, SceneObject* b) {
    b->Get<BoxCollider>()->SetSize({0.2f, 1, 1});
}
void ShiftCentre(SceneObject*, SceneObject* b) {
    b->Get<BoxCollider>()->SetCenter({-0.5f, 0, 0});
}
void Scale(SceneObject*, SceneObject* b) {
    b->GetTransform().SetLocalScale({2, 1, 1});
}
void BothSolid(SceneObject* a, SceneObject* b) {
    a->Get<BoxCollider>()->SetTrigger(false);
    b->Get<BoxCollider>()->SetTrigger(false);
}

// Two trigger cubes (a kinematic, b kinematic or static) that have rested apart (or overlapping) for a while;
// a change that is not a move still updates the pair at the next step. Two kinematic solids do not report.
const RestingChangeCase kRestingChanges[] = {
    {"Grow", Grow, true},
    {"GrowStatic", Grow, true, Kind::Static},
    {"ShiftCentre", ShiftCentre, true},
    {"ShiftCentreStatic", ShiftCentre, true, Kind::Static},
    {"Scale", Scale, true},
    {"Shrink", Shrink, false},
    {"ShrinkStatic", Shrink, false, Kind::Static},
    {"BothSolid", BothSolid, false},
};

struct RestingChanges : PhysicsTest, ::testing::WithParamInterface<RestingChangeCase> {};

TEST_P(RestingChanges, ReportAtTheNextStep) {
    const auto& c = GetParam();
    // Apart by a quarter unit when the change makes them touch, overlapping by a quarter otherwise.
    const float x = c.touchingAfter ? 1.25f : 0.75f;
    SceneObject* a = Make("a", Kind::Kinematic, {0, 0, 0}, true);
    SceneObject* b = Make("b", c.bKind, {x, 0, 0}, true);
    Frames(10);
    const int before = Count("a trigger+ b") - Count("a trigger- b");
    EXPECT_EQ(before, c.touchingAfter ? 0 : 1) << Log();
    log.clear();
    c.change(a, b);
    Frames(1);
    EXPECT_EQ(Count(c.touchingAfter ? "a trigger+ b" : "a trigger- b"), 1) << Log();
    EXPECT_EQ(Count(c.touchingAfter ? "b trigger+ a" : "b trigger- a"), 1) << Log();
    Frames(5);
    EXPECT_EQ(log.size(), 2u) << Log();
}

INSTANTIATE_TEST_SUITE_P(Changes, RestingChanges, ::testing::ValuesIn(kRestingChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ASleepingBodyGoesOnTouchingWhereItRests) {
    SceneObject* ground = Make("ground", Kind::Static, {0, 0, 0}, false);
    ground->GetTransform().SetLocalScale({4, 1, 4});
    SceneObject* ball = Make("ball", Kind::Dynamic, {0, 1.2f, 0}, false, true, true);
    Frames(300);
    ASSERT_TRUE(ball->Get<RigidBody>()->IsSleeping());
    log.clear();
    Frames(10);
    EXPECT_EQ(Count("ball hit= ground"), 10) << Log();
    EXPECT_EQ(Count("ground hit= ball"), 10) << Log();
    const Contact& c = ball->Get<ContactLog>()->lastTouch;
    EXPECT_EQ(c.otherObject, ground);
    EXPECT_NEAR(c.point.y, 0.5f, 0.02f); // the top of the ground
    EXPECT_GT(c.normal.y, 0.9f);
}

TEST_F(PhysicsTest, SolidsThatCannotMoveDoNotReportEachOther) {
    Make("a", Kind::Static, {0, 0, 0}, false);
    Make("b", Kind::Kinematic, {0.5f, 0, 0}, false);
    Make("c", Kind::Static, {0, 0.5f, 0}, false);
    Frames(3);
    EXPECT_TRUE(log.empty()) << Log();
}

TEST_F(PhysicsTest, OverlapAtCreationOrEnableReportsAtTheNextStep) {
    Make("a", Kind::Kinematic, {0, 0, 0}, true);
    SceneObject* b = Make("b", Kind::Static, {0.2f, 0, 0}, true);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
    EXPECT_EQ(Count("b trigger+ a"), 1) << Log();

    // Disabling ends the contact without a notification; enabling again reports a new entry.
    log.clear();
    b->Get<BoxCollider>()->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(log.empty()) << Log();
    b->Get<BoxCollider>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
    EXPECT_EQ(Count("b trigger+ a"), 1) << Log();
}

struct EndCase {
    const char* name;
    void (*end)(Scene&, SceneObject*);
};
const EndCase kEnds[] = {
    {"Deactivate", [](Scene&, SceneObject* o) { o->SetActive(false); }},
    {"DisableCollider", [](Scene&, SceneObject* o) { o->Get<Collider>()->SetEnabled(false); }},
    {"DestroyAtEndOfFrame", [](Scene& s, SceneObject* o) { s.Destroy(o); }},
    {"DestroyNow", [](Scene& s, SceneObject* o) { s.DestroyNow(o); }},
    {"DestroyCollider", [](Scene& s, SceneObject* o) { s.DestroyNow(o->Get<Collider>()); }},
};

struct EndingContacts : PhysicsTest, ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingContacts, EndSilentlyOnBothSides) {
    SceneObject* probe = Make("probe", Kind::Kinematic, {0, 0, 0}, true);
    SceneObject* cube = Make("cube", Kind::Kinematic, {0, 0.5f, 0}, true);
    SceneObject* ball = Make("ball", Kind::Dynamic, {0.3f, -0.6f, 0}, false, true);
    Frames(1);
    ASSERT_EQ(Count("probe trigger+ cube"), 1) << Log();
    ASSERT_EQ(Count("ball trigger+ probe"), 1) << Log();
    log.clear();
    GetParam().end(scene, probe);
    Frames(3);
    EXPECT_TRUE(log.empty()) << Log();
    // The world no longer sees the probe: moving the others apart reports only their own pair.
    ball->GetTransform().SetPosition({0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(Count("ball trigger+ cube"), 1) << Log();
    EXPECT_EQ(log.size(), 2u) << Log();
    (void)cube;
}

INSTANTIATE_TEST_SUITE_P(Ends, EndingContacts, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroys or deactivates the other party from inside a notification.
class Breaker : public Component {
    HOP_COMPONENT(Breaker, Component)
  public:
    bool destroy = true;
    bool makeSolid = false;
    void OnTriggerEntered(Collider& other) override {
        if (makeSolid)
            Get<Collider>()->SetTrigger(false);
        if (destroy)
            GetScene().DestroyNow(other.Owner());
        else
            other.Owner()->SetActive(false);
    }
};
HOP_REGISTER(Breaker)

TEST_F(PhysicsTest, NothingIsDeliveredToAnObjectDestroyedByAnEarlierHandler) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        log.clear();
        SceneObject* a = Make("a", Kind::Kinematic, {0, 0, 0}, true);
        a->Add<Breaker>()->destroy = destroy;
        SceneObject* b = Make("b", Kind::Kinematic, {0.6f, 0, 0}, true);
        SceneObject* c = Make("c", Kind::Static, {-0.6f, 0, 0}, true);
        const Ref<SceneObject> refs[] = {a, b, c}; // b and c do not outlive the step
        Frames(1);
        EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
        EXPECT_EQ(Count("a trigger+ c"), 1) << Log();
        EXPECT_EQ(Count("b trigger+ a"), 0) << Log();
        EXPECT_EQ(Count("c trigger+ a"), 0) << Log();
        Frames(2);
        EXPECT_EQ(log.size(), 2u) << Log();
        for (const auto& r : refs)
            scene.DestroyNow(r.Get());
    }
}

TEST_F(PhysicsTest, ChangesMadeByHandlersApplyAfterDelivery) {
    SceneObject* a = Make("a", Kind::Kinematic, {0, 0, 0}, true);
    auto* breaker = a->Add<Breaker>();
    breaker->destroy = false;
    breaker->makeSolid = true;
    SceneObject* b = Make("b", Kind::Dynamic, {0.6f, 0, 0}, false, true);
    SceneObject* c = Make("c", Kind::Dynamic, {-0.6f, 0, 0}, false, true);
    Frames(1);
    // Turning the collider solid inside the first handler does not cancel the second entry of the step.
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
    EXPECT_EQ(Count("a trigger+ c"), 1) << Log();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_TRUE(a->Get<Collider>()->IsTrigger() == false);
    Frames(2);
    EXPECT_EQ(log.size(), 2u) << Log();
    // The queued switch was applied: a ball moved in now collides.
    Make("d", Kind::Dynamic, {0.9f, 0, 0}, false, true);
    Frames(1);
    EXPECT_EQ(Count("d hit+ a"), 1) << Log();
    EXPECT_EQ(Count("a hit+ d"), 1) << Log();
}

class Thrower : public Component {
    HOP_COMPONENT(Thrower, Component)
  public:
    void OnTriggerEntered(Collider&) override { throw std::runtime_error("boom"); }
};
HOP_REGISTER(Thrower)

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndDeliveryGoesOn) {
    LogCapture capture;
    SceneObject* a = Make("a", Kind::Kinematic, {0, 0, 0}, true);
    a->Add<Thrower>();
    Make("b", Kind::Static, {0.2f, 0, 0}, true);
    Frames(1);
    EXPECT_TRUE(capture.Contains("OnTriggerEntered")) << capture.All();
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
    EXPECT_EQ(Count("b trigger+ a"), 1) << Log();
}

TEST_F(PhysicsTest, CompoundNotifiesTheColliderObjectAndTheBodyObject) {
    SceneObject* body = scene.CreateObject("body");
    body->Add<ContactLog>();
    auto* rb = body->Add<RigidBody>();
    rb->SetKinematic(true);
    SceneObject* left = scene.CreateObject("left", body);
    left->GetTransform().SetLocalPosition({-1, 0, 0});
    left->Add<ContactLog>();
    left->Add<BoxCollider>()->SetTrigger(true);
    SceneObject* right = scene.CreateObject("right", body);
    right->GetTransform().SetLocalPosition({1, 0, 0});
    right->Add<BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(left->Get<Collider>()->AttachedRigidBody(), rb);
    EXPECT_EQ(right->Get<Collider>()->AttachedRigidBody(), rb);

    Make("zone", Kind::Static, {-1, 0.3f, 0}, true);
    Frames(1);
    EXPECT_EQ(Count("left trigger+ zone"), 1) << Log();
    EXPECT_EQ(Count("body trigger+ left"), 0) << Log();
    EXPECT_EQ(Count("body trigger+ zone"), 1) << Log();
    EXPECT_EQ(Count("zone trigger+ left"), 1) << Log();
    EXPECT_EQ(Count("zone trigger+ right"), 0) << Log();
    // Moving the body moves both colliders.
    body->GetTransform().SetPosition({-2, 0, 0});
    Frames(1);
    EXPECT_EQ(Count("zone trigger- left"), 1) << Log();
    EXPECT_EQ(Count("zone trigger+ right"), 1) << Log();
}

TEST_F(PhysicsTest, ABodyAddedLaterTakesTheCollidersAndAChildBodyStaysIndependent) {
    // A cube with its probe underneath, built the way the blocks build them: the probe object gets its
    // body first, then its box collider, and overlaps its own cube and the cube below.
    SceneObject* below = Make("below", Kind::Kinematic, {0, -1, 0}, true);
    SceneObject* cube = scene.CreateObject("cube");
    cube->Add<BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(cube->Get<Collider>()->AttachedRigidBody(), nullptr);
    auto* cubeBody = cube->Add<RigidBody>();
    cubeBody->SetKinematic(true);
    EXPECT_EQ(cube->Get<Collider>()->AttachedRigidBody(), cubeBody);
    Frames(1);
    log.clear();

    SceneObject* probe = scene.CreateObject("probe", cube);
    probe->GetTransform().SetLocalPosition({0, -0.5f, 0});
    probe->Add<ContactLog>();
    auto* probeBody = probe->Add<RigidBody>();
    probeBody->SetKinematic(true);
    auto* box = probe->Add<BoxCollider>();
    box->SetSize({0.9f, 0.5f, 1});
    box->SetTrigger(true);
    EXPECT_EQ(box->AttachedRigidBody(), probeBody);
    Frames(1);
    EXPECT_EQ(Count("probe trigger+ cube"), 1) << Log();
    EXPECT_EQ(Count("probe trigger+ below"), 1) << Log();

    // Kinematic bodies follow their transforms, also when a parent moves.
    cube->GetTransform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(Count("probe trigger- below"), 1) << Log();
    EXPECT_EQ(Count("probe trigger- cube"), 0) << Log();
    (void)below;
}

// A compound body's colliders go to a nearer body when one appears and come back when it goes, and the body
// keeps the others whichever of its list (first, middle or last) leaves or comes back.
TEST_F(PhysicsTest, CollidersFollowTheNearestBodyAsBodiesComeAndGo) {
    SceneObject* body = scene.CreateObject("P");
    body->Add<ContactLog>();
    auto* rb = body->Add<RigidBody>();
    rb->SetKinematic(true);
    const char* names[] = {"l", "m", "r"};
    SceneObject* parts[3];
    SceneObject* zones[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = Part(names[i], body, {2.f * (i - 1), 0, 0}, true);
        zones[i] = Make(std::string("z") + names[i], Kind::Static, {2.f * (i - 1), 0.3f, 0}, true);
    }
    // Takes the zones away and brings them back: the entries then show which body each part is in.
    auto cycle = [&] {
        for (SceneObject* z : zones)
            z->GetTransform().SetPosition(z->GetTransform().Position() + Vec3{0, 10, 0});
        Frames(1);
        log.clear();
        for (SceneObject* z : zones)
            z->GetTransform().SetPosition(z->GetTransform().Position() - Vec3{0, 10, 0});
        Frames(1);
    };
    struct Expect {
        const char* line;
        int count;
    };
    auto expect = [&](std::initializer_list<Expect> lines) {
        for (const Expect& e : lines)
            EXPECT_EQ(Count(e.line), e.count) << e.line << "\n" << Log();
    };
    cycle();
    expect({{"P trigger+ zl", 1}, {"P trigger+ zm", 1}, {"P trigger+ zr", 1}, {"m trigger+ zm", 1}});

    // The middle part gets a body of its own.
    auto* own = parts[1]->Add<RigidBody>();
    own->SetKinematic(true);
    EXPECT_EQ(parts[1]->Get<Collider>()->AttachedRigidBody(), own);
    EXPECT_EQ(parts[0]->Get<Collider>()->AttachedRigidBody(), rb);
    EXPECT_EQ(parts[2]->Get<Collider>()->AttachedRigidBody(), rb);
    cycle();
    expect({{"P trigger+ zl", 1}, {"P trigger+ zm", 0}, {"P trigger+ zr", 1}, {"m trigger+ zm", 1}});

    // Its body goes: the part is the outer body's again, now its last.
    own->SetEnabled(false);
    EXPECT_EQ(parts[1]->Get<Collider>()->AttachedRigidBody(), rb);
    cycle();
    expect({{"P trigger+ zl", 1}, {"P trigger+ zm", 1}, {"P trigger+ zr", 1}});

    // The first part leaves and comes back, as the last; then it leaves from there and comes back again.
    for (const char* place : {"first", "last"}) {
        SCOPED_TRACE(place);
        parts[0]->Get<Collider>()->SetEnabled(false);
        cycle();
        expect({{"P trigger+ zl", 0}, {"P trigger+ zm", 1}, {"P trigger+ zr", 1}});
        parts[0]->Get<Collider>()->SetEnabled(true);
        cycle();
        expect({{"P trigger+ zl", 1}, {"P trigger+ zm", 1}, {"P trigger+ zr", 1}});
    }
}

TEST_F(PhysicsTest, LayerMatrixFiltersPairs) {
    SceneObject* a = Make("a", Kind::Kinematic, {0, 0, 0}, true);
    SceneObject* b = Make("b", Kind::Static, {0.2f, 0, 0}, true);
    a->SetLayer(Layers::NameToLayer("Cube"));
    b->SetLayer(Layers::NameToLayer("Wall"));
    Layers::SetCollides(8, 10, false);
    Frames(2);
    EXPECT_TRUE(log.empty()) << Log();
    Layers::SetCollides(8, 10, true);
    Frames(1);
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
}

// Hears collisions only: trigger pairs of its object have nobody to tell.
class HitOnlyLog : public Component {
    HOP_COMPONENT(HitOnlyLog, Component)
  public:
    int hits = 0;
    void OnCollisionEntered(const Contact&) override { ++hits; }
};
HOP_REGISTER(HitOnlyLog)

// A box on a body of `kind` with no component that hears triggers.
SceneObject* Deaf(AssembledScene& scene, const std::string& name, Kind kind, Vec3 pos, bool trigger) {
    SceneObject* o = scene.CreateObject(name);
    o->GetTransform().SetPosition(pos);
    if (kind != Kind::Static) {
        auto* rb = o->Add<RigidBody>();
        rb->SetKinematic(kind == Kind::Kinematic);
        rb->SetUseGravity(false);
    }
    o->Add<BoxCollider>()->SetTrigger(trigger);
    return o;
}

TEST_F(PhysicsTest, TriggerPairsNobodyHearsAreLeftOutUntilSomebodyListens) {
    SceneObject* a = Deaf(scene, "a", Kind::Kinematic, {0, 0, 0}, true);
    Deaf(scene, "b", Kind::Static, {0.5f, 0, 0}, true);
    Frames(2);
    EXPECT_EQ(World().TouchingPairCount(), 0u);
    a->Add<ContactLog>();
    Frames(2);
    EXPECT_EQ(Count("a trigger+ b"), 1) << Log();
}

TEST_F(PhysicsTest, ATriggerNobodyHearsThatTurnsSolidCollidesWithWhatRestsInIt) {
    // A body asleep in it and the trigger itself both rest: the broadphase does not pair them again by
    // itself.
    SceneObject* box = Deaf(scene, "box", Kind::Dynamic, {0, 0.8f, 0}, false);
    auto* hits = box->Add<HitOnlyLog>();
    SceneObject* floor = Deaf(scene, "floor", Kind::Static, {0, 0, 0}, true);
    Frames(1);
    box->Get<RigidBody>()->Sleep();
    Frames(5);
    EXPECT_EQ(hits->hits, 0) << "a trigger is not hit";
    floor->Get<Collider>()->SetTrigger(false);
    Frames(2);
    EXPECT_EQ(hits->hits, 1);
}

TEST_F(PhysicsTest, TriggerFlagSwitchesAtRunTime) {
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "trigger");
        SceneObject* floor = Make("floor", Kind::Static, {0, 0, 0}, true);
        floor->GetTransform().SetLocalScale({5, 1, 5});
        SceneObject* ball = Make("ball", Kind::Dynamic, {0, 2, 0}, false, true, true);
        Frames(1);
        floor->Get<Collider>()->SetTrigger(!solid);
        Frames(90);
        if (solid)
            EXPECT_NEAR(ball->GetTransform().Position().y, 1.f, 0.05f);
        else
            EXPECT_LT(ball->GetTransform().Position().y, -1.f);
        scene.DestroyNow(floor);
        scene.DestroyNow(ball);
    }
}

} // namespace
} // namespace physics_test

namespace physics_test {

// Objects carried together by a moving parent keep their overlaps; one that moves on its own is re-tested.
// One volume holding a row of cubes: each pair is kept, moved out or switched off on its own, and only the
// pairs that changed speak, however the volume's list of pairs is reordered by the ones that end.
TEST_F(PhysicsTest, AVolumeOfManyPairsReportsOnlyThePairsThatChanged) {
    SceneObject* volume = Make("volume", Kind::Static, {0, 0, 0}, true);
    volume->Get<BoxCollider>()->SetSize({12, 2, 2});
    std::vector<SceneObject*> cubes;
    for (int i = 0; i < 9; ++i)
        cubes.push_back(Make("c" + std::to_string(i), Kind::Kinematic, {-5.2f + 1.3f * i, 0, 0}, false));
    Frames(2);
    ASSERT_EQ(World().TouchingPairCount(), 9u) << Log();
    ASSERT_EQ(log.size(), 18u) << Log();

    struct Step {
        std::vector<int> out, off, on, back; // cubes moved out, collider switched off, on, moved back in
        std::vector<std::string> expected;   // the whole log of the step
        size_t pairs;
    };
    const Step steps[] = {
        {{}, {}, {}, {}, {}, 9},
        {{2}, {5}, {}, {}, {"c2 trigger- volume", "volume trigger- c2"}, 7},
        {{0, 8},
         {},
         {},
         {},
         {"c0 trigger- volume", "c8 trigger- volume", "volume trigger- c0", "volume trigger- c8"},
         5},
        {{},
         {},
         {5},
         {2},
         {"c2 trigger+ volume", "c5 trigger+ volume", "volume trigger+ c2", "volume trigger+ c5"},
         7},
        {{4}, {1, 7}, {}, {}, {"c4 trigger- volume", "volume trigger- c4"}, 4},
        {{}, {}, {}, {}, {}, 4},
    };
    for (size_t n = 0; n < std::size(steps); ++n) {
        const Step& s = steps[n];
        log.clear();
        for (int i : s.out)
            cubes[static_cast<size_t>(i)]->GetTransform().SetPosition({-5.2f + 1.3f * i, 10, 0});
        for (int i : s.back)
            cubes[static_cast<size_t>(i)]->GetTransform().SetPosition({-5.2f + 1.3f * i, 0, 0});
        for (int i : s.off)
            cubes[static_cast<size_t>(i)]->Get<BoxCollider>()->SetEnabled(false);
        for (int i : s.on)
            cubes[static_cast<size_t>(i)]->Get<BoxCollider>()->SetEnabled(true);
        Frames(1);
        std::vector<std::string> got = log;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, s.expected) << "step " << n << "\n" << Log();
        EXPECT_EQ(World().TouchingPairCount(), s.pairs) << "step " << n;
    }
}

TEST_F(PhysicsTest, PairsCarriedByTheSameMoveKeepTheirStateAndOthersAreRetested) {
    SceneObject* segment = scene.CreateObject("segment");
    Make("a", Kind::Kinematic, {0, 0, 0}, true, false, false, segment);
    SceneObject* b = Make("b", Kind::Kinematic, {0.5f, 0, 0}, true, false, false, segment);
    Make("c", Kind::Static, {3, 0, 0}, true, false, false, segment);
    Frames(2);
    EXPECT_EQ(Count("a trigger+ b"), 1);
    for (int i = 0; i < 20; ++i) { // the whole segment sinks and turns: nothing enters or leaves
        segment->GetTransform().Translate({0, -0.3f, 0}, true);
        segment->GetTransform().Rotate({0, 1, 0}, 3.f, true);
        Frames(1);
    }
    EXPECT_EQ(Count("a trigger- b"), 0);
    EXPECT_EQ(Count("a trigger+ c"), 0);
    // Moving with the segment and on its own in the same step: the pair is tested and b leaves a for c.
    segment->GetTransform().Translate({0, -0.3f, 0}, true);
    b->GetTransform().SetLocalPosition({3, 0, 0});
    Frames(2);
    EXPECT_EQ(Count("a trigger- b"), 1) << Log();
    EXPECT_EQ(Count("b trigger+ c"), 1) << Log();
}

} // namespace physics_test
