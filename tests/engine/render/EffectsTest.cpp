/*
 * Checks particles, animator states and line tubes, partly through a headless runner that steps a
 * scene and partly by calling the components directly. Where a component reads its fields on
 * awake, its object is made inactive, filled in and then activated, since setting them later would
 * miss the start. Particles are followed into the built draw list, the animator through its state
 * and change callback, and the line through the mesh it generates.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

TEST(ParticleSystemTest, BurstAnimatesOnItsOwnAndEnds) {
    HeadlessRunner run(100, 100);
    Scene& scene = run.GetScene();
    scene.CreateObject("cam")->Add<Camera>();
    SceneObject* fx = scene.CreateObject("fx");
    fx->GetTransform().SetPosition({0, 5, 0});
    // Inactive while the fields are set, so that the burst on awake uses them and not the
    // defaults.
    fx->SetActive(false);
    auto* ps = fx->Add<ParticleSystem>();
    ps->burstCount = 12;
    ps->lifetime = 0.5f;
    ps->duration = 0.2f;
    EXPECT_FALSE(ps->IsPlaying());
    fx->SetActive(true); // plays on awake
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12);
    EXPECT_EQ(scene.GetSystem<RenderWorld>()->BuildFrame(scene).InstanceCount(), 12u);
    // At 0.25 s the 0.2 s cycle is over, but the particles live for 0.5 s, so all twelve are still
    // there.
    run.RunSeconds(0.25);
    EXPECT_FALSE(ps->IsPlaying()); // one cycle, no loop
    EXPECT_EQ(ps->ParticleCount(), 12);
    // Now 0.55 s in, past the particles' life. The system counts as alive until it has both
    // stopped playing and lost its last particle.
    run.RunSeconds(0.3);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(scene.GetSystem<RenderWorld>()->BuildFrame(scene).InstanceCount(), 0u);
}

TEST(ParticleSystemTest, LoopRefiresAndMaxCaps) {
    ParticleSystem ps; // simulated directly, without a scene
    ps.loop = true;
    ps.duration = 0.1f;
    ps.lifetime = 10.f;
    ps.burstCount = 40;
    ps.maxParticles = 100;
    ps.Play();
    // Play fires the first 40 at once and the end of the 0.1 s cycle fires 40 more. The next cycle
    // would make 120 and is cut to maxParticles.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 80);
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 100);
    // Stop ends the bursts but leaves the particles, whose 10 s life is far from over; Clear
    // removes them.
    ps.Stop();
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 100);
    ps.Clear();
    EXPECT_FALSE(ps.IsAlive());
}

// Debris: a single particle starts where it is placed with its own velocity, tint and size, falls under the
// system's gravity and is gone after its life, also on a system that never played.
TEST(ParticleSystemTest, ASingleParticleStartsWhereItIsPlacedWithItsOwnTintAndSize) {
    HeadlessRunner run(100, 100);
    Scene& scene = run.GetScene();
    scene.CreateObject("cam")->Add<Camera>();
    SceneObject* fx = scene.CreateObject("fx");
    fx->SetActive(false);
    auto* ps = fx->Add<ParticleSystem>();
    ps->playOnAwake = false;
    fx->SetActive(true);
    ps->lifetime = 0.4f;
    ps->gravity = 10.f;
    ps->startSize = 0.2f;
    // Start and end values are equal, so size and colour do not change with age, and white lets
    // the particle's own tint come through as given.
    ps->endSize = 0.2f;
    ps->startColor = ps->endColor = Color{1, 1, 1, 1};
    ps->EmitOne({3, 4, 5}, {1, 0, 0}, Color{0.5f, 0.25f, 1, 1}, 0.5f);
    EXPECT_FALSE(ps->IsPlaying());
    ASSERT_EQ(ps->ParticleCount(), 1);
    // Builds a fresh frame and returns a copy of the first instance found, opaque or transparent.
    // With no particle left it returns a default instance.
    auto instance = [&] {
        const FrameDrawList& frame = scene.GetSystem<RenderWorld>()->BuildFrame(scene);
        for (const CameraPass& pass : frame.passes)
            for (const auto* list : {&pass.opaque, &pass.transparent})
                for (const DrawBatch& b : *list)
                    if (!b.instances.empty())
                        return b.instances[0];
        return DrawInstance{};
    };
    DrawInstance d = instance();
    EXPECT_EQ(d.color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_NEAR(d.model.MultiplyPoint({0, 0, 0}).x, 3, 1e-5f);
    EXPECT_NEAR(d.model.MultiplyPoint({0, 0, 0}).y, 4, 1e-5f);
    // Subtracting the image of the origin removes the position and leaves the length of one model
    // unit: 0.2 * 0.5 = 0.1.
    EXPECT_NEAR((d.model.MultiplyPoint({1, 0, 0}) - d.model.MultiplyPoint({0, 0, 0})).Magnitude(), 0.1f,
                1e-4f)
        << "its size is the system's size times its own";
    ps->Simulate(0.1f);
    d = instance();
    // A speed of 1 along x for 0.1 s moves it from 3 to 3.1.
    EXPECT_NEAR(d.model.MultiplyPoint({0, 0, 0}).x, 3.1f, 1e-4f);
    EXPECT_LT(d.model.MultiplyPoint({0, 0, 0}).y, 4.f) << "it falls";
    // This makes 0.6 s in all, beyond the longest possible life of 0.4 * 1.25 = 0.5 s.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0) << "gone after at most 1.25 of its life";
}

TEST(AnimatorTest, StatesAndTriggers) {
    HeadlessRunner run(100, 100);
    Animator* a = run.GetScene().CreateObject("finger")->Add<Animator>();
    // Fields as a template would set them, then creation.
    SceneObject* o = run.GetScene().CreateObject("finger2");
    o->SetActive(false);
    Animator* b = o->Add<Animator>();
    b->states = {"Idle", "Click", "Up"};
    // A transition reads state>trigger>next state, with * standing for any state. The malformed
    // last entry must not disturb the others.
    b->transitions = {"Click>IsUp>Up", "*>Reset>Idle", "broken"};
    o->SetActive(true);
    // The first state in the list is the one it starts in.
    EXPECT_EQ(b->CurrentState(), "Idle");

    std::vector<std::string> changes;
    // Set after the start, so entering Idle on awake is not among the recorded changes.
    b->onStateChanged = [&](const std::string& s) { changes.push_back(s); };
    b->SetTrigger("IsUp"); // no transition from Idle: stays set
    EXPECT_EQ(b->CurrentState(), "Idle");
    EXPECT_TRUE(b->IsTriggerSet("IsUp"));
    b->Play("Click");
    run.RunFrames(6);
    // Six frames at 60 per second. The IsUp left over from Idle must not have moved Click on to Up
    // meanwhile: set again in Up it would find no transition and stay set, failing the check
    // below.
    EXPECT_NEAR(b->StateTime(), 0.1f, 1e-4f);
    b->SetTrigger("IsUp");
    EXPECT_EQ(b->CurrentState(), "Up");
    EXPECT_FALSE(b->IsTriggerSet("IsUp"));
    b->SetTrigger("Reset");
    EXPECT_EQ(b->CurrentState(), "Idle");
    EXPECT_EQ(changes, (std::vector<std::string>{"Click", "Up", "Idle"}));

    LogCapture log;
    b->Play("Missing");
    EXPECT_EQ(b->CurrentState(), "Idle");
    EXPECT_TRUE(log.Contains("no state \"Missing\""));
    a->Play("Anything"); // no state list: any name
    EXPECT_EQ(a->CurrentState(), "Anything");
}

TEST(LineRendererTest, TubeFollowsThePoints) {
    LineRenderer line;
    line.sides = 4;
    line.width = 0.2f;
    EXPECT_TRUE(line.TubeMesh().triangles.empty());
    line.points = {{0, 0, 0}, {0, 1, 0}, {0, 2, 1}};
    const Mesh& m = line.TubeMesh();
    // Three points with a ring of four vertices each.
    EXPECT_EQ(m.vertices.size(), 12u);
    // Two segments, four sides, two triangles per side and three indices per triangle make 48, so
    // the ends have no caps.
    EXPECT_EQ(m.triangles.size(), 2u * 4u * 2u * 3u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(Vec3::Distance(m.vertices[i], {0, 0, 0}), 0.1f, 1e-5f);
    // Faces point away from the line.
    for (size_t i = 0; i < 4 * 2 * 3; i += 3) {
        Vec3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
             c = m.vertices[m.triangles[i + 2]];
        Vec3 mid = (a + b + c) / 3.f;
        EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), Vec3{mid.x, 0, mid.z}), 0.f);
    }
    uint64_t v = m.Version();
    line.TubeMesh();
    EXPECT_EQ(line.TubeMesh().Version(), v); // unchanged points: no rebuild
    // The number of points stays the same, so the rebuild has to notice changed values and not
    // just a changed count.
    line.points.back() = {0, 3, 0};
    EXPECT_GT(line.TubeMesh().Version(), v);
}
