// Trigger boxes that nobody hears are kept in the world's grid instead of Bullet's broadphase. What the
// listeners hear must not change for it: each scene here is played twice, once with the boxes deaf (in the
// grid) and once with a component on every box that hears triggers (so they are Bullet objects, tested by
// Bullet's broadphase), and the listeners' notifications are compared frame by frame.
#include <algorithm>
#include <map>

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Makes its object hear triggers, and says nothing.
class SilentEar : public Component {
    HOP_COMPONENT(SilentEar, Component)
  public:
    void OnTriggerEntered(Collider&) override {}
};
HOP_REGISTER(SilentEar)

struct GridScene : PhysicsTest {
    SceneObject* block = nullptr;
    std::vector<SceneObject*> cubes;

    // A block of n x n x 2 resting trigger cubes of 0.1, face to face, under a parent that can be moved.
    void MakeBlock(int n, bool hearing) {
        block = scene.CreateObject("block");
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < 2; ++z) {
                    SceneObject* c = scene.CreateObject(
                        "c" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z), block);
                    c->GetTransform().SetLocalPosition({0.1f * x, 0.1f * y, 0.1f * z});
                    c->GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
                    auto* rb = c->Add<RigidBody>();
                    rb->SetKinematic(true);
                    rb->SetUseGravity(false);
                    c->Add<BoxCollider>()->SetTrigger(true);
                    if (hearing)
                        c->Add<SilentEar>();
                    cubes.push_back(c);
                }
    }
    // The listeners' notifications of each frame, in a stable order (the two runs may post a frame's
    // notifications in different orders).
    std::map<int, std::vector<std::string>> frames;
    void Play(int n, const std::function<void(int)>& each) {
        for (int f = 0; f < n; ++f) {
            each(f);
            log.clear();
            Frames(1);
            std::vector<std::string> lines;
            for (const std::string& l : log)
                if (l.rfind('c', 0) != 0) // what the cubes hear is not compared
                    lines.push_back(l);
            std::sort(lines.begin(), lines.end());
            if (!lines.empty())
                frames[f] = lines;
        }
    }
};

// The scene outside a test of its own, to be played more than once in one.
struct GridRun : GridScene {
    void TestBody() override {}
};

struct Played {
    std::map<int, std::vector<std::string>> frames;
    size_t inGrid = 0;
};

// One scene: listeners of every kind, a block that rises through a still volume, a probe riding with the
// block, and a release.
Played PlayScene(bool hearing) {
    GridRun s;
    s.MakeBlock(6, hearing);
    // A turned box flying through the block, spinning.
    SceneObject* box = s.Make("box", Kind::Dynamic, {-0.6f, 0.23f, 0.04f}, false);
    box->GetTransform().SetLocalScale({0.12f, 0.12f, 0.12f});
    box->Get<RigidBody>()->SetVelocity({2.5f, 0.2f, 0});
    box->Get<RigidBody>()->SetAngularVelocity({2, 3, 1});
    // A sphere crossing it the other way (Bullet's own test of the pair).
    SceneObject* ball = s.Make("ball", Kind::Dynamic, {0.27f, 0.31f, -0.8f}, true, true);
    ball->GetTransform().SetLocalScale({0.15f, 0.15f, 0.15f});
    ball->Get<RigidBody>()->SetVelocity({0, 0, 1.8f});
    // A body of two boxes (a compound) dropping through a corner.
    SceneObject* pair = s.scene.CreateObject("pair");
    pair->GetTransform().SetPosition({0.05f, 1.2f, 0.05f});
    auto* prb = pair->Add<RigidBody>();
    prb->SetUseGravity(false);
    prb->SetVelocity({0, -1.5f, 0});
    s.Part("left", pair, {0, 0, 0}, false)->GetTransform().SetLocalScale({0.08f, 0.08f, 0.08f});
    s.Part("right", pair, {0.3f, 0, 0}, false)->GetTransform().SetLocalScale({0.08f, 0.08f, 0.08f});
    // A still volume above the block, which the rising block passes through.
    SceneObject* volume = s.Make("volume", Kind::Static, {0.25f, 0.9f, 0.05f}, true);
    volume->GetTransform().SetLocalScale({0.3f, 0.2f, 0.3f});
    // A probe riding with the block, reaching into two cubes: their pairs keep their state as it rises.
    SceneObject* probe = s.Make("probe", Kind::Kinematic, {0.15f, 0.05f, 0}, true, false, false, s.block);
    probe->GetTransform().SetLocalScale({0.12f, 0.05f, 0.05f});
    Played p;
    s.Play(150, [&](int f) {
        if (f >= 60 && f < 110)
            s.block->GetTransform().SetPosition({0, 0.02f * static_cast<float>(f - 59), 0});
        if (f == 70) // a cube the probe reaches into is let go and falls out of it
            s.cubes[static_cast<size_t>(1 * 12 + 0 * 2 + 0)]->Get<RigidBody>()->SetKinematic(false);
        if (f == 71)
            s.cubes[static_cast<size_t>(1 * 12 + 0 * 2 + 0)]->Get<RigidBody>()->SetUseGravity(true);
        if (f == 5)
            p.inGrid = s.World().GridCount();
    });
    p.frames = s.frames;
    return p;
}

TEST(TriggerGrid, ListenersHearTheBoxesOfTheGridAsTheyHearBulletObjects) {
    const Played deaf = PlayScene(false);
    const Played hearing = PlayScene(true);
    EXPECT_EQ(deaf.inGrid, 72u) << "the deaf cubes are kept in the grid";
    EXPECT_EQ(hearing.inGrid, 0u) << "cubes that hear are Bullet objects";
    // Every kind of listener heard something, so that the comparison says something of each.
    std::string all;
    for (const auto& [f, lines] : hearing.frames)
        for (const std::string& l : lines)
            all += l + "\n";
    for (const char* who : {"box trigger+ c", "ball trigger+ c", "left trigger+ c", "right trigger+ c",
                            "volume trigger+ c", "probe trigger+ c", "probe trigger- c", "volume trigger- c"})
        EXPECT_NE(all.find(who), std::string::npos) << who << "\n" << all;
    EXPECT_EQ(deaf.frames, hearing.frames);
}

TEST_F(GridScene, ABoxLeavesTheGridWhenItIsLetGoHearsOrTurnsSolidAndComesBackWhenItRestsDeafAgain) {
    MakeBlock(2, false);
    Frames(1);
    EXPECT_EQ(World().GridCount(), 8u);
    cubes[0]->Get<RigidBody>()->SetKinematic(false);
    cubes[1]->Add<SilentEar>();
    cubes[2]->Get<Collider>()->SetTrigger(false);
    Frames(1);
    EXPECT_EQ(World().GridCount(), 5u);
    cubes[0]->Get<RigidBody>()->SetKinematic(true);
    cubes[2]->Get<Collider>()->SetTrigger(true);
    Frames(1);
    EXPECT_EQ(World().GridCount(), 7u);
    scene.Destroy(cubes[3]);
    cubes[4]->SetActive(false);
    Frames(1);
    EXPECT_EQ(World().GridCount(), 5u);
    EXPECT_EQ(World().ObjectCount(), 6u) << "the grid's boxes are still objects of the world";
}

TEST_F(GridScene, ALetGoBoxFallsOntoAFloorAndTheRestStayPut) {
    MakeBlock(2, false);
    Make("floor", Kind::Static, {0.05f, -0.5f, 0.05f}, false)->GetTransform().SetLocalScale({2, 0.1f, 2});
    Frames(1);
    auto* rb = cubes[0]->Get<RigidBody>();
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    cubes[0]->Get<Collider>()->SetTrigger(false);
    Frames(90);
    EXPECT_NEAR(cubes[0]->GetTransform().Position().y, -0.4f, 0.02f);
    EXPECT_FLOAT_EQ(cubes[2]->GetTransform().Position().y, 0.1f);
    EXPECT_EQ(World().GridCount(), 7u);
    EXPECT_EQ(Count("floor hit+ c0_0_0"), 1) << Log();
}

TEST_F(GridScene, RaysHitTheNearestBoxOfTheGridOrTheNearerBulletObject) {
    MakeBlock(3, false);
    cubes[0]->SetLayer(Layers::NameToLayer("Cube"));
    Make("wall", Kind::Static, {-0.5f, 0, 0}, false)->GetTransform().SetLocalScale({0.1f, 1, 1});
    Frames(1);
    ASSERT_GT(World().GridCount(), 0u);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        int mask;
        const char* hit; // null: no hit
        float distance;
    } cases[] = {
        {"from the right, the nearest cube", {2, 0, 0}, {-1, 0, 0}, ~0, "c2_0_0", 1.75f},
        {"from the left, the wall first", {-2, 0, 0}, {1, 0, 0}, ~0, "wall", 1.45f},
        {"from the left past the wall's layer", {-2, 0, 0}, {1, 0, 0}, Layers::MaskOf(8), "c0_0_0", 1.95f},
        {"from above", {0.1f, 3, 0.1f}, {0, -1, 0}, ~0, "c1_2_1", 2.75f},
        {"from inside a cube, the next one", {0.1f, 0.1f, 0}, {0, 1, 0}, ~0, "c1_2_0", 0.05f},
        {"past the block", {2, 2, 0}, {-1, 0, 0}, ~0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool any = World().Raycast(c.origin, c.direction, 10, c.mask, hit);
        ASSERT_EQ(any, c.hit != nullptr);
        if (!c.hit)
            continue;
        EXPECT_EQ(hit.collider->Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}

TEST_F(GridScene, ABoxCarriedBelowTheOutOfPlayHeightLeavesAndComesBackWhenRaised) {
    MakeBlock(2, false);
    SceneObject* volume = Make("volume", Kind::Static, {0.05f, -5, 0.05f}, true);
    volume->GetTransform().SetLocalScale({1, 1, 1});
    World().SetOutOfPlayHeight(-3);
    Frames(1);
    block->GetTransform().SetPosition({0, -5, 0});
    Frames(2);
    EXPECT_EQ(World().GridCount(), 0u);
    EXPECT_EQ(Count("volume trigger+ c0_0_0"), 0) << "out of play, nothing touches it";
    block->GetTransform().SetPosition({0, -2.5f, 0});
    Frames(2);
    EXPECT_EQ(World().GridCount(), 8u);
}

} // namespace
} // namespace physics_test
