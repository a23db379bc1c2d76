/*
 * Runs small scenes frame by frame and checks what rigid bodies and colliders do: motion, locking,
 * switching on and off, bounds, rejected values and sharing of Bullet shapes. A fixture test
 * builds objects with Make or Part, changes them through their components, calls Frames to let the
 * world step at 1/60 s, then reads poses, velocities, world counts or lines of the shared contact
 * log. The order matters, since many changes are expected to show after the next frame, while
 * others are checked before any frame runs. Loops over cases destroy their object at the end of
 * each round, because each builds its next one at the same place. The determinism check works
 * without the fixture and builds its own scene twice.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/HeadlessRunner.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Compares each component by itself, so the tolerance is per axis and not a distance. A failure is
// reported at these lines, which is why callers in loops set a trace naming the case.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The velocity is what is written after the impulse was asked for, so the body must end at
// velocity + impulse / mass. For the second case that is {1, 0, 0} + {0, 4, 0} / 2 = {1, 2, 0}.
struct ImpulseCase {
    float mass;
    Vec3 impulse;
    Vec3 velocity;
};

TEST_F(PhysicsTest, ImpulseIsAddedAtTheNextStepAfterVelocityWrites) {
    const ImpulseCase cases[] = {
        {1.f, {0, 0.424f, 0.265f}, {0, 4.24f, 2.65f}},
        {2.f, {0, 4, 0}, {1, 0, 0}},
        {0.5f, {1, 1, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        SceneObject* o = Make("end", Kind::Dynamic, {0, 0, 0}, false, true);
        auto* rb = o->Get<RigidBody>();
        rb->SetMass(c.mass);
        Frames(1);
        rb->WakeUp();
        rb->SetVelocity({});
        // The impulse stands between two velocity writes on purpose: were it applied at once, the
        // second write would wipe it out and the sum below would fail.
        rb->AddImpulse(c.impulse);
        rb->SetVelocity(c.velocity);
        ExpectNear(rb->Velocity(), c.velocity); // nothing applied before the step
        Frames(1);
        // Make leaves gravity off here, so the step adds nothing but the impulse to the written
        // velocity.
        ExpectNear(rb->Velocity(), c.velocity + c.impulse / c.mass);
        // The next case makes its solid sphere at the origin too; left alive, this one would
        // overlap it and push it.
        scene.DestroyNow(o);
    }
}

// A body switched off keeps the motion it had; the world's record it had may go to a body made after it, and
// neither then reads or moves the other's simulation.
TEST_F(PhysicsTest, ABodySwitchedOffNoLongerReachesTheRecordItHad) {
    SceneObject* a = Make("a", Kind::Dynamic, {0, 0, 0}, false);
    auto* ra = a->Get<RigidBody>();
    ra->SetVelocity({1, 0, 0});
    Frames(2);
    a->SetActive(false);
    Frames(1);
    // Made after a frame has run without a, and 20 units up, so the two cannot touch and any
    // change in b's motion must come from a mixed-up record.
    SceneObject* b = Make("b", Kind::Dynamic, {0, 20, 0}, false);
    auto* rb = b->Get<RigidBody>();
    rb->SetVelocity({0, 5, 0});
    Frames(2);
    ExpectNear(ra->Velocity(), {1, 0, 0});
    ExpectNear(rb->Velocity(), {0, 5, 0});
    // Written while a is inactive: b must not feel it, yet a must keep it and move with it once
    // active again.
    ra->SetVelocity({-3, 0, 0});
    Frames(1);
    ExpectNear(rb->Velocity(), {0, 5, 0});
    a->SetActive(true);
    Frames(2);
    ExpectNear(ra->Velocity(), {-3, 0, 0});
    ExpectNear(rb->Velocity(), {0, 5, 0});
}

// The same for a collider: switched off, the record the world kept of it may go to a collider registered
// after it, and the one switched off then neither reads that one's body nor changes its shape.
TEST_F(PhysicsTest, AColliderSwitchedOffNoLongerReachesTheRecordItHad) {
    SceneObject* x = Make("x", Kind::Kinematic, {0, 0, 0}, true);
    auto* bodyX = x->Get<RigidBody>();
    SceneObject* a = Part("a", x, {0, 0, 0}, true);
    auto* ca = a->Get<BoxCollider>();
    Make("zone", Kind::Static, {0, 0.3f, 0}, true);
    Frames(1);
    ASSERT_EQ(ca->AttachedRigidBody(), bodyX);
    // x's own box goes off as well and stays off to the end, so whatever x hears later can come
    // only from its child a.
    x->Get<BoxCollider>()->SetEnabled(false);
    ca->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(ca->AttachedRigidBody(), nullptr);

    SceneObject* b = Make("b", Kind::Kinematic, {5, 0, 0}, true);
    auto* cb = b->Get<BoxCollider>();
    Frames(1);
    EXPECT_EQ(ca->AttachedRigidBody(), nullptr);
    EXPECT_EQ(cb->AttachedRigidBody(), b->Get<RigidBody>());
    ca->SetSize({40, 40, 40}); // would reach the zone from where b is, were it b's shape
    ca->SetTrigger(false);
    // Drops the lines of the earlier frames, so that the empty log below speaks for this one
    // frame.
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty()) << Log();
    b->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    // b meets the zone as a unit trigger box of its own, whatever size and trigger setting a was
    // given meanwhile.
    EXPECT_EQ(Count("b trigger+ zone"), 1) << Log();

    // Switched on again, it is x's once more, with the settings it was given meanwhile.
    b->GetTransform().SetPosition({60, 0, 0});
    // a is 40 wide now and reaches from -20 to 20, so b had to go as far as 60 to stay out of its
    // way. The attached body must be back at once, before a frame runs.
    ca->SetEnabled(true);
    EXPECT_EQ(ca->AttachedRigidBody(), bodyX);
    log.clear();
    Frames(1);
    EXPECT_EQ(Count("b trigger- zone"), 1) << Log();
    // x's own box is still off; the entry reaches x because it carries the body that a belongs to.
    EXPECT_EQ(Count("x trigger+ zone"), 1) << Log();
    EXPECT_EQ(Count("a trigger+ zone"), 1) << Log();
    // The five are b leaving, x and a entering, and the zone's own two: b left it and a entered
    // it.
    EXPECT_EQ(log.size(), 5u) << Log(); // and the zone's sides
}

TEST_F(PhysicsTest, DynamicBodiesFallAndWriteTheirPoseBack) {
    SceneObject* o = Make("ball", Kind::Dynamic, {0, 10, 0}, false, true, true);
    Frames(60);
    float y = o->GetTransform().Position().y;
    // Sixty frames make one second. Stepping adds gravity to the velocity before moving, so the
    // fall is about 9.81 * 61 / 120 = 4.99 rather than the exact 4.905; the tolerance covers the
    // difference.
    EXPECT_NEAR(y, 10.f - 0.5f * 9.81f, 0.2f);
    EXPECT_LT(o->Get<RigidBody>()->Velocity().y, -9.f);
}

TEST_F(PhysicsTest, ObjectsBelowTheOutOfPlayHeightLeaveTheSimulationUntilMovedBack) {
    World().SetOutOfPlayHeight(-2.f);
    SceneObject* zone = Make("zone", Kind::Static, {0, -20, 0}, true);
    zone->GetTransform().SetLocalScale({10, 36, 10}); // from -38 to -2
    SceneObject* floor = Make("floor", Kind::Static, {0, -12, 0}, false);
    floor->GetTransform().SetLocalScale({10, 1, 10});
    SceneObject* box = Make("box", Kind::Dynamic, {0, 0, 0}, false, false, true);
    SceneObject* twin = Make("twin", Kind::Dynamic, {3, 0, 0}, false, false, true);
    // Falling 2 units takes about 0.64 s, so one second puts both boxes below the height. The
    // box's underside meets the zone's top when its centre is at -1.5, before the centre passes
    // -2, so the entry is still heard.
    Frames(60);
    EXPECT_EQ(World().OutOfPlayCount(), 2u);
    EXPECT_EQ(Count("zone trigger+ box"), 1) << Log();
    // It flies on as it would fall: through the floor far below, without leaving the zone.
    Frames(60);
    // Two seconds of fall give 0.5 * 9.81 * 4 = 19.62, well past the floor's top at -11.5 and
    // still inside the zone, which ends at -38.
    EXPECT_NEAR(box->GetTransform().Position().y, -0.5f * 9.81f * 4.f, 0.5f);
    EXPECT_LT(box->Get<RigidBody>()->Velocity().y, -19.f);
    EXPECT_EQ(Count("zone trigger- box"), 0) << Log();
    EXPECT_EQ(Count("box hit+ floor"), 0) << Log();
    // Put back into play, it is simulated again and meets the zone anew.
    box->GetTransform().SetPosition({0, -1, 0});
    // Without this the box would go on with the nearly 20 units per second it had gathered.
    box->Get<RigidBody>()->SetVelocity({});
    Frames(1);
    EXPECT_EQ(World().OutOfPlayCount(), 1u);
    // From -1 the box needs half a unit, about 0.32 s, to touch the zone again. By the end of
    // these frames it has fallen to about -3.3 and is out of play once more.
    Frames(40);
    EXPECT_EQ(Count("zone trigger+ box"), 2) << Log();
    // A kinematic switch also brings a body back, and it stays where it was.
    twin->Get<RigidBody>()->SetKinematic(true);
    const Vec3 at = twin->GetTransform().Position();
    Frames(5);
    EXPECT_EQ(twin->GetTransform().Position(), at);
    // The one counted here is the box, which sank below the height again; the twin, now kinematic,
    // no longer counts though it is far below.
    EXPECT_EQ(World().OutOfPlayCount(), 1u);
    // What cannot move by itself leaves the simulation where it is carried below the height, and returns
    // when carried back up.
    SceneObject* plate = Make("plate", Kind::Kinematic, {0, 5, 0}, true);
    Frames(1);
    // Taken after the plate's first frame, with the box and the twin already settled in their
    // states, so that the plate alone changes the count.
    const size_t inWorld = World().ObjectCount();
    plate->GetTransform().SetPosition({0, -3, 0});
    Frames(1);
    EXPECT_EQ(World().ObjectCount(), inWorld - 1);
    plate->GetTransform().SetPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(World().ObjectCount(), inWorld);
}

// One lock and the motion given to the body. The freeze function is a plain pointer, so the
// lambdas in the table cannot capture anything.
struct FreezeCase {
    const char* name;
    void (*freeze)(RigidBody&);
    Vec3 velocity;
    Vec3 angular;
    Vec3 expectedMove; // 1 where the body must move along that axis
    bool spins;
};

TEST_F(PhysicsTest, FreezingLocksEachAxis) {
    const FreezeCase cases[] = {
        {"x", [](RigidBody& b) { b.SetFreezePosition(0, true); }, {1, 1, 1}, {}, {0, 1, 1}, false},
        {"y", [](RigidBody& b) { b.SetFreezePosition(1, true); }, {1, 1, 1}, {}, {1, 0, 1}, false},
        {"z", [](RigidBody& b) { b.SetFreezePosition(2, true); }, {1, 1, 1}, {}, {1, 1, 0}, false},
        {"rotation y", [](RigidBody& b) { b.SetFreezeRotation(1, true); }, {}, {0, 3, 0}, {0, 0, 0}, false},
        {"rotation x only",
         [](RigidBody& b) { b.SetFreezeRotation(0, true); },
         {},
         {0, 3, 0},
         {0, 0, 0},
         true},
        {"all", [](RigidBody& b) { b.FreezeAll(); }, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = Make("body", Kind::Dynamic, {0, 0, 0}, false);
        auto* rb = o->Get<RigidBody>();
        // This turns gravity on for the cases "y" and "all". The rotation cases also expect no
        // move along y, but nothing locks that axis there, so gravity must stay off for them.
        rb->SetUseGravity(c.expectedMove.y == 0 &&
                          c.velocity.y != 0); // a locked y must also hold against gravity
        c.freeze(*rb);
        rb->SetVelocity(c.velocity);
        rb->SetAngularVelocity(c.angular);
        // Half a second: a free axis at 1 unit per second moves 0.5, clear of the 0.2 asked for
        // below.
        Frames(30);
        Vec3 p = o->GetTransform().Position();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.expectedMove[axis] > 0)
                EXPECT_GT(std::fabs(p[axis]), 0.2f) << axis;
            else
                EXPECT_NEAR(p[axis], 0.f, 1e-4f) << axis;
        }
        // A free spin of 3 radians per second turns the body by about 1.5 radians in this time.
        // Locking x alone must leave a spin about y untouched, which is why that case still turns.
        EXPECT_EQ(Quat::Angle(o->GetTransform().Rotation(), Quat::Identity()) > 1.f, c.spins);
        scene.DestroyNow(o);
    }
}

TEST_F(PhysicsTest, KinematicSwitchesBothWays) {
    SceneObject* o = Make("cube", Kind::Kinematic, {0, 5, 0}, false, false, true);
    auto* rb = o->Get<RigidBody>();
    rb->SetVelocity({0, 3, 0}); // no effect on a kinematic body, and no crash
    Frames(20);
    EXPECT_NEAR(o->GetTransform().Position().y, 5.f, 1e-5f);

    rb->SetKinematic(false);
    // Mass is 1, so this gives 2 units per second and about 0.67 along x in 20 frames, while
    // gravity takes y to about 4.43. Had the velocity of 3 written while kinematic been kept, the
    // body would be near 5.4 instead.
    rb->AddImpulse({2, 0, 0});
    Frames(20);
    EXPECT_LT(o->GetTransform().Position().y, 4.5f);
    EXPECT_GT(o->GetTransform().Position().x, 0.5f);

    rb->SetKinematic(true);
    Vec3 stopped = o->GetTransform().Position();
    Frames(20);
    ExpectNear(o->GetTransform().Position(), stopped, 1e-5f);
    EXPECT_EQ(rb->Velocity(), Vec3{});

    // A kinematic body follows its transform, a teleported dynamic one keeps its velocity.
    o->GetTransform().SetPosition({0, 1, 0});
    Frames(1);
    ExpectNear(rb->Position(), {0, 1, 0});
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 6});
    Frames(1);
    // Moving the transform of a dynamic body between frames must carry the body there without
    // being undone by the next write-back.
    o->GetTransform().SetPosition({5, 1, 0});
    Frames(1);
    EXPECT_NEAR(o->GetTransform().Position().x, 5.f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, 6.f, 1e-3f);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransformsAndScale) {
    SceneObject* floor = Make("floor", Kind::Static, {0, 0, 0}, false);
    floor->GetTransform().SetLocalScale({6, 1, 6});
    SceneObject* ball = Make("ball", Kind::Dynamic, {0, 3, 0}, false, true, true);
    Frames(90);
    // The floor's top is at 0.5 and the ball's radius is 0.5, so it rests with its centre at 1.
    // With the floor at -2 the top is at -1.5 and the centre at -1.
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.f, 0.05f);
    // Sinking the floor lets the ball follow it down; growing a sphere under it pushes it up.
    floor->GetTransform().SetPosition({0, -2, 0});
    Frames(90);
    EXPECT_NEAR(ball->GetTransform().Position().y, -1.f, 0.05f);

    SceneObject* bomb = Make("bomb", Kind::Static, {0, -1.5f, 0}, false, true);
    bomb->GetTransform().SetLocalScale({0, 0, 0});
    // The sphere starts at scale zero, which the world must bear, and its radius grows by 0.05 a
    // frame so the ball is pushed up gradually. At scale 3 the radius is 1.5 and the top is at 0,
    // which puts the ball's centre at 0.5.
    for (int i = 1; i <= 30; ++i) {
        bomb->GetTransform().SetLocalScale(Vec3::One() * (i * 0.1f));
        Frames(1);
    }
    Frames(30);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f); // on top of the grown sphere
}

TEST_F(PhysicsTest, BoundsAreValidBeforeAnyStep) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->GetTransform().SetLocalScale({2, 2, 2});
    parent->GetTransform().SetPosition({1, 0, 0});
    SceneObject* o = scene.CreateObject("box", parent);
    auto* box = o->Add<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0, 1, 0});
    Bounds b = box->GetBounds();
    // The parent's scale applies to the centre and the size alike: {0, 1, 0} * 2 + {1, 0, 0} = {1,
    // 2, 0}, and {1, 2, 3} * 2 = {2, 4, 6}. No frame has run, so the bounds must come from the
    // transforms as they are now.
    ExpectNear(b.center, {1, 2, 0});
    ExpectNear(b.Size(), {2, 4, 6});

    auto* sphere = o->Add<SphereCollider>();
    ExpectNear(sphere->GetBounds().Size(), {2, 2, 2});

    auto* capsule = scene.CreateObject("capsule")->Add<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.f);
    capsule->SetCenter({0, 1, 0});
    EXPECT_FLOAT_EQ(capsule->Height(), 2.f);
    // The height includes the round ends: 2 units about a centre at y = 1 reach from 0 to 2, not
    // half a radius or more beyond.
    ExpectNear(capsule->GetBounds().Min(), {-0.5f, 0, -0.5f});
    ExpectNear(capsule->GetBounds().Max(), {0.5f, 2, 0.5f});
}

TEST_F(PhysicsTest, BadInputIsRejectedWithOneLineAndTheOldValueKept) {
    SceneObject* o = Make("thing", Kind::Dynamic, {0, 0, 0}, false);
    auto* rb = o->Get<RigidBody>();
    auto* box = o->Get<BoxCollider>();
    auto* sphere = scene.CreateObject("s")->Add<SphereCollider>();
    auto* capsule = scene.CreateObject("c")->Add<CapsuleCollider>();
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {"zero mass", [&] { rb->SetMass(0); }, [&] { return rb->Mass() == 1.f; }},
        {"negative mass", [&] { rb->SetMass(-2); }, [&] { return rb->Mass() == 1.f; }},
        {"nan mass", [&] { rb->SetMass(nan); }, [&] { return rb->Mass() == 1.f; }},
        {"negative drag", [&] { rb->SetDrag(-1); }, [&] { return rb->Drag() == 0.f; }},
        {"nan velocity",
         [&] {
             rb->SetVelocity({nan, 0, 0});
         },
         [&] { return rb->Velocity().IsFinite(); }},
        {"nan impulse",
         [&] {
             // A pending impulse cannot be read back, so this case's own check is always true; the
             // finite position after the frames at the end is what shows that it was dropped.
             rb->AddImpulse({0, nan, 0});
         },
         [&] { return true; }},
        {"zero size",
         [&] {
             // One bad component rejects the whole vector; the good ones are not taken over
             // either.
             box->SetSize({0, 1, 1});
         },
         [&] { return box->Size() == Vec3::One(); }},
        {"negative size",
         [&] {
             box->SetSize({1, -1, 1});
         },
         [&] { return box->Size() == Vec3::One(); }},
        {"nan centre",
         [&] {
             box->SetCenter({nan, 0, 0});
         },
         [&] { return box->Center() == Vec3{}; }},
        {"zero radius", [&] { sphere->SetRadius(0); }, [&] { return sphere->Radius() == 0.5f; }},
        {"nan radius", [&] { sphere->SetRadius(nan); }, [&] { return sphere->Radius() == 0.5f; }},
        {"capsule radius", [&] { capsule->SetRadius(-1); }, [&] { return capsule->Radius() == 0.5f; }},
        {"capsule height", [&] { capsule->SetHeight(0); }, [&] { return capsule->Height() == 2.f; }},
        {"capsule axis", [&] { capsule->SetDirection(3); }, [&] { return capsule->Direction() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so that every setter must log exactly one error of its
        // own.
        LogCapture capture;
        c.set();
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << capture.All();
        EXPECT_TRUE(c.kept());
    }
    Frames(10);
    EXPECT_TRUE(o->GetTransform().Position().IsFinite());
}

TEST_F(PhysicsTest, BadTemplateValuesAreReplacedWhenEnabled) {
    SceneObject* o = scene.CreateObject("loaded");
    // Inactive before the components are added, so that they are not enabled until the bad values
    // are in place.
    o->SetActive(false);
    auto* rb = o->Add<RigidBody>();
    auto* box = o->Add<BoxCollider>();
    // A template load writes stored fields directly, without the setters.
    struct Poke final : FieldVisitor {
        // Writes through an untyped pointer by field name alone, so a visited field called mass
        // must be a float and one called size a Vec3.
        void Visit(const char* name, void* field, const FieldType&) override {
            if (std::string(name) == "mass")
                *static_cast<float*>(field) = -3.f;
            if (std::string(name) == "size")
                *static_cast<Vec3*>(field) = {0, 0, 0};
        }
    } poke;
    rb->Reflect(poke);
    box->Reflect(poke);
    // Starts after the values were poked in, so the two errors, one for the mass and one for the
    // size, must come from enabling.
    LogCapture capture;
    o->SetActive(true);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2) << capture.All();
    EXPECT_EQ(rb->Mass(), 1.f);
    EXPECT_EQ(box->Size(), Vec3::One());
}

TEST_F(PhysicsTest, StaticMeshStopsAFallingBall) {
    SceneObject* ground = scene.CreateObject("ground");
    auto* mesh = ground->Add<MeshCollider>();
    // Two triangles form a 10 by 10 square at y = 0, both wound so that their normals point up at
    // the ball.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    SceneObject* ball = Make("ball", Kind::Dynamic, {0, 2, 0}, false, true, true);
    Frames(90);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
    {
        LogCapture capture;
        // Index 1 points past the only vertex.
        mesh->SetMesh({{0, 0, 0}}, {0, 0, 1});
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
    // Disabling the mesh drops the ball.
    mesh->SetEnabled(false);
    Frames(30);
    EXPECT_LT(ball->GetTransform().Position().y, 0.f);
}

// Mixes the raw bytes of each root's position and rotation in root order, so the comparison is bit
// for bit and even 0 and -0 differ. Children are not visited.
uint64_t HashScene(Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    for (SceneObject* r : scene.Roots()) {
        Vec3 p = r->GetTransform().Position();
        Quat q = r->GetTransform().Rotation();
        const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        const auto* bytes = reinterpret_cast<const unsigned char*>(v);
        for (size_t i = 0; i < sizeof(v); ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    }
    return h;
}

uint64_t RunPile() {
    AssembledScene scene;
    scene.GetClock().fixedStep = 1.f / 60.f;
    SceneObject* floor = scene.CreateObject("floor");
    floor->GetTransform().SetLocalScale({10, 1, 10});
    floor->Add<BoxCollider>();
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = scene.CreateObject("cube");
        o->GetTransform().SetPosition({0.3f * (i % 3), 1.f + 0.6f * i, 0.2f * (i % 2)});
        o->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        o->Add<BoxCollider>();
        o->Add<RigidBody>();
    }
    SceneObject* ball = scene.CreateObject("ball");
    ball->GetTransform().SetPosition({-3, 1.5f, 0});
    ball->Add<SphereCollider>();
    ball->Add<RigidBody>()->SetVelocity({6, 1, 0});
    for (int i = 0; i < 180; ++i)
        scene.Frame(1.f / 60.f);
    return HashScene(scene);
}

TEST(PhysicsDeterminism, TwoIdenticalRunsEndIdentical) {
    // The runs are compared with each other and not with a recorded value, so a deliberate change
    // of behaviour does not fail here.
    EXPECT_EQ(RunPile(), RunPile());
}

// Boxes of one size share one Bullet shape, whether they were built at once or later, as a trigger or solid;
// the shape stays while any of them uses it.
TEST_F(PhysicsTest, BoxesOfOneSizeShareOneShapeWhileAnyUsesIt) {
    // Finds an object's shape by its exact x in Bullet's world, so every object in this test needs
    // an x of its own and must not move along it.
    auto shapeOf = [&](SceneObject* o) {
        btCollisionObjectArray& all = World().Bullet().getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->getCollisionShape() &&
                all[i]->getWorldTransform().getOrigin().x() == o->GetTransform().Position().x)
                return all[i]->getCollisionShape();
        return static_cast<btCollisionShape*>(nullptr);
    };
    SceneObject* a = Make("a", Kind::Kinematic, {0, 0, 0}, true);
    SceneObject* b = Make("b", Kind::Static, {3, 0, 0}, false);
    SceneObject* big = Make("big", Kind::Static, {6, 0, 0}, false);
    big->Get<BoxCollider>()->SetSize({2, 2, 2});
    Frames(1);
    // Made a frame later than the others, to show that a shape already in use is found again.
    SceneObject* c = Make("c", Kind::Dynamic, {9, 0, 0}, false);
    Frames(1);
    ASSERT_NE(shapeOf(a), nullptr);
    EXPECT_EQ(shapeOf(a), shapeOf(b));
    EXPECT_EQ(shapeOf(a), shapeOf(c));
    EXPECT_NE(shapeOf(a), shapeOf(big));
    scene.DestroyNow(a);
    scene.DestroyNow(b);
    Frames(1);
    // c is now the last user of the shape; had it gone with a or b, this would read a dead one.
    // The cast holds because every collider here is a box.
    auto* box = static_cast<btBoxShape*>(shapeOf(c));
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->getHalfExtentsWithMargin().x(), 0.5f, 1e-4f) << "still the cube's shape";
}

} // namespace
} // namespace physics_test
