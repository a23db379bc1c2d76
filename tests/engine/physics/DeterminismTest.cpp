// Small scenes simulated for a fixed number of steps, each hashed (every object's world pose and every
// contact notification, in order) and compared with the value recorded when the scene last behaved as
// intended. A change anywhere in the physics that alters what a scene does shows here, also when both runs of
// one process would agree; such a change must be judged (does the game still play the same?) and the table
// updated.
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

void Feed(uint64_t& h, const void* data, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
}

uint64_t HashOf(Scene& scene, const std::vector<std::string>& log) {
    uint64_t h = 1469598103934665603ull;
    for (SceneObject* r : scene.Roots())
        r->ForEachInTree([&](SceneObject& o) {
            const Vec3 p = o.GetTransform().Position();
            const Quat q = o.GetTransform().Rotation();
            const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
            Feed(h, v, sizeof(v));
        });
    for (const std::string& line : log) {
        Feed(h, line.data(), line.size());
        Feed(h, "\n", 1);
    }
    return h;
}

SceneObject* Box(Scene& scene, const std::string& name, Vec3 pos, Vec3 scale, Kind kind, bool trigger,
                 SceneObject* parent = nullptr, bool gravity = true) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetLocalScale(scale);
    o->Add<ContactLog>();
    if (kind != Kind::Static) {
        auto* rb = o->Add<RigidBody>();
        rb->SetKinematic(kind == Kind::Kinematic);
        rb->SetUseGravity(gravity);
    }
    o->Add<BoxCollider>()->SetTrigger(trigger);
    return o;
}

SceneObject* Ball(Scene& scene, Vec3 pos, float size, Vec3 velocity, bool gravity) {
    SceneObject* o = scene.CreateObject("ball");
    o->SetLayer(Layers::NameToLayer("Player"));
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetLocalScale(Vec3::One() * size);
    o->Add<ContactLog>();
    o->Add<SphereCollider>();
    auto* rb = o->Add<RigidBody>();
    rb->SetUseGravity(gravity);
    rb->SetVelocity(velocity);
    return o;
}

SceneObject* Floor(Scene& scene) {
    SceneObject* floor = scene.CreateObject("floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->GetTransform().SetLocalScale({20, 1, 20});
    floor->Add<BoxCollider>();
    return floor;
}

// Boxes dropped in a loose pile and a ball rolled into them; long enough for the pile to come to rest.
void Pile(Scene& scene, int step) {
    if (step != 0)
        return;
    Floor(scene);
    for (int i = 0; i < 12; ++i)
        Box(scene, "box" + std::to_string(i), {0.3f * (i % 3), 1.f + 0.6f * i, 0.2f * (i % 2)},
            Vec3::One() * 0.5f, Kind::Dynamic, false);
    Ball(scene, {-3, 0.5f, 0}, 1.f, {6, 1, 0}, true);
}

// A block of small kinematic trigger cubes, each with a probe reaching half into the cube below; some cubes
// are released (solid, dynamic) after the first step and a ball flies through the block.
void ProbeBlock(Scene& scene, int step) {
    constexpr int kX = 8, kY = 6, kZ = 2;
    constexpr float kSize = 0.1f;
    if (step == 0) {
        Floor(scene);
        const int cubeLayer = Layers::NameToLayer("Cube");
        for (int i = 0; i < kX * kY * kZ; ++i) {
            const int x = i % kX, y = (i / kX) % kY, z = i / (kX * kY);
            SceneObject* cube = Box(scene, "c" + std::to_string(i), {x * kSize, 0.05f + y * kSize, z * kSize},
                                    Vec3::One() * kSize, Kind::Kinematic, true);
            cube->SetLayer(cubeLayer);
            SceneObject* probe = Box(scene, "p" + std::to_string(i), {x * kSize, y * kSize, z * kSize},
                                     Vec3::One(), Kind::Kinematic, true, cube);
            probe->GetTransform().SetLocalPosition({0, -0.5f, 0});
            probe->Get<BoxCollider>()->SetSize({0.9f, 0.5f, 1});
        }
        Ball(scene, {-1, 0.32f, 0.05f}, 0.3f, {5, 0, 0}, false);
    }
    if (step == 1)
        for (SceneObject* r : scene.Roots())
            if (r->Name().size() > 1 && r->Name()[0] == 'c' && std::stoi(r->Name().substr(1)) % 5 == 0) {
                r->Get<BoxCollider>()->SetTrigger(false);
                r->Get<RigidBody>()->SetKinematic(false);
            }
}

// A segment of kinematic trigger cubes carried down by their parent past a static trigger volume, with a
// dynamic box riding on a kinematic solid plate of the same segment.
void SinkingSegment(Scene& scene, int step) {
    if (step == 0) {
        Floor(scene);
        SceneObject* segment = scene.CreateObject("segment");
        segment->GetTransform().SetPosition({0, 1, 0});
        for (int i = 0; i < 20; ++i)
            Box(scene, "s" + std::to_string(i), {0.1f * (i % 10), 1.f + 0.1f * (i / 10), 0},
                Vec3::One() * 0.1f, Kind::Kinematic, true, segment);
        Box(scene, "plate", {0.5f, 0.8f, 0}, {2, 0.1f, 1}, Kind::Kinematic, false, segment);
        Box(scene, "rider", {0.5f, 0.9f, 0}, Vec3::One() * 0.1f, Kind::Dynamic, false);
        Box(scene, "tracker", {0.5f, 0.6f, 0}, {2, 0.2f, 1}, Kind::Static, true);
    }
    if (step < 90) {
        Transform& t = scene.Roots()[1]->GetTransform(); // the segment, created after the floor
        t.SetPosition(t.Position() + Vec3{0, -0.01f, 0});
    }
}

// A compound body (two solid boxes and a trigger child) tumbling onto the floor through a static trigger.
void Compound(Scene& scene, int step) {
    if (step != 0)
        return;
    Floor(scene);
    Box(scene, "zone", {0, 1, 0}, {2, 0.5f, 2}, Kind::Static, true);
    SceneObject* body = Box(scene, "body", {0, 2.5f, 0}, {0.4f, 0.4f, 0.4f}, Kind::Dynamic, false);
    body->Get<RigidBody>()->SetAngularVelocity({1, 2, 0.5f});
    Box(scene, "arm", {0.4f, 2.6f, 0}, {0.4f, 0.2f, 0.2f}, Kind::Static, false, body);
    Box(scene, "sensor", {-0.3f, 2.5f, 0}, {0.2f, 0.2f, 0.2f}, Kind::Static, true, body);
}

struct DeterminismCase {
    const char* name;
    std::function<void(Scene&, int)> step; // builds at step 0, then acts before each later step
    int steps;
    uint64_t expected;
};

const DeterminismCase kScenes[] = {
    {"Pile", Pile, 300, 0x514a32d4e66f9837ull},
    {"ProbeBlock", ProbeBlock, 120, 0x610a8f3c3e3a7b60ull},
    {"SinkingSegment", SinkingSegment, 120, 0x0eaa8a210e3aeb8dull},
    {"Compound", Compound, 240, 0x353d4df2939cd6a8ull},
};

void PrintTo(const DeterminismCase& c, std::ostream* os) {
    *os << c.name;
}

struct Determinism : ::testing::TestWithParam<DeterminismCase> {};

TEST_P(Determinism, SceneEndsAsRecorded) {
    const DeterminismCase& c = GetParam();
    std::vector<std::string> log;
    g_ContactLog = &log;
    uint64_t hash = 0;
    {
        Scene scene;
        scene.GetClock().fixedStep = 1.f / 60.f;
        for (int i = 0; i < c.steps; ++i) {
            c.step(scene, i);
            scene.Frame(1.f / 60.f);
        }
        hash = HashOf(scene, log);
    }
    g_ContactLog = nullptr;
    char text[32];
    std::snprintf(text, sizeof(text), "0x%016llxull", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, c.expected) << c.name << " now ends as " << text << " after " << log.size()
                                << " notifications";
}

// A hit pause (frames held still) in the middle of a scene only delays it: it ends exactly as recorded.
TEST_P(Determinism, HeldFramesOnlyDelayTheScene) {
    const DeterminismCase& c = GetParam();
    std::vector<std::string> log;
    g_ContactLog = &log;
    uint64_t hash = 0;
    int held = 0;
    {
        Scene scene;
        scene.GetClock().fixedStep = 1.f / 60.f;
        for (int i = 0; i < c.steps;) {
            if (scene.heldFrames() > 0) {
                scene.Frame(1.f / 60.f);
                ++held;
                continue;
            }
            c.step(scene, i);
            scene.Frame(1.f / 60.f);
            if (i == 40 || i == 90)
                scene.HoldFrames(i == 40 ? 3 : 4); // as a hit inside frame i asks for it
            ++i;
        }
        hash = HashOf(scene, log);
    }
    g_ContactLog = nullptr;
    EXPECT_EQ(held, 7);
    EXPECT_EQ(hash, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Determinism, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
