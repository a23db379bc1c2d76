// Trigger boxes that nobody hears are kept in the world's grid instead of Bullet's broadphase. What the
// listeners hear must not change for it: each scene here is played twice, once with the boxes deaf (in the
// grid) and once with a component on every box that hears triggers (so they are Bullet objects, tested by
// Bullet's broadphase), and the listeners' notifications are compared frame by frame.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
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

    // A trigger box that nothing hears (or, `hearing`, one with a silent ear): static, or a kinematic body's;
    // `place` puts it where it goes before its components come.
    template <class Place>
    SceneObject* TriggerBox(const std::string& name, SceneObject* parent, bool kinematic, bool hearing,
                            Place&& place) {
        SceneObject* o = scene.CreateObject(name, parent);
        place(o->GetTransform());
        if (kinematic) {
            auto* rb = o->Add<RigidBody>();
            rb->SetKinematic(true);
            rb->SetUseGravity(false);
        }
        o->Add<BoxCollider>()->SetTrigger(true);
        if (hearing)
            o->Add<SilentEar>();
        return o;
    }

    // A block of n x n x 2 resting trigger cubes of 0.1, face to face, under a parent that can be moved.
    void MakeBlock(int n, bool hearing) {
        block = scene.CreateObject("block");
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < 2; ++z)
                    cubes.push_back(TriggerBox("c" + std::to_string(x) + "_" + std::to_string(y) + "_" +
                                                   std::to_string(z),
                                               block, true, hearing, [&](Transform& t) {
                                                   t.SetLocalPosition({0.1f * x, 0.1f * y, 0.1f * z});
                                                   t.SetLocalScale({0.1f, 0.1f, 0.1f});
                                               }));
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
    bool hearing = false;
    void TestBody() override {}
    // A deaf trigger box (one that hears, in the run that compares): static, or a kinematic body's.
    SceneObject* Box(const std::string& name, Vec3 pos, float size, SceneObject* parent = nullptr,
                     bool kinematic = false) {
        return named[name] = TriggerBox(name, parent, kinematic, hearing, [&](Transform& t) {
                   t.SetPosition(pos);
                   t.SetLocalScale({size, size, size});
               });
    }
    // A cube of a block of 4 x 4 x 2.
    SceneObject* Cube(int x, int y, int z) { return cubes[static_cast<size_t>(x * 8 + y * 2 + z)]; }
    // A listener of the fixture's kinds, of one size, found again by its name (also while inactive).
    std::map<std::string, SceneObject*> named;
    SceneObject* Listener(const std::string& name, Kind kind, Vec3 pos, bool trigger, float size,
                          bool sphere = false) {
        SceneObject* o = Make(name, kind, pos, trigger, sphere);
        o->GetTransform().SetLocalScale({size, size, size});
        return named[name] = o;
    }
    SceneObject* operator[](const std::string& name) { return named.at(name); }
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

// Scenes of one change each, played deaf and hearing as above: what the listeners hear must agree frame by
// frame, and each scene must make them hear what it names (so that the comparison says something).
struct GridCase {
    const char* name;
    int frames;
    std::function<void(GridRun&)> setup;     // after a block of 4 x 4 x 2 cubes
    std::function<void(GridRun&, int)> each; // before each frame
    std::vector<const char*> heard;
    std::vector<const char*> unheard = {}; // contacts that end without a leave
};

constexpr int kDeafLayer = 20; // collides with nothing of the default layer while a case says so

const GridCase kGridCases[] = {
    {"layers of a box, of a listener and of the matrix change",
     40,
     [](GridRun& s) {
         Layers::SetCollides(0, kDeafLayer, false);
         s.Listener("probe", Kind::Kinematic, {0.15f, 0.15f, 0.05f}, true, 0.12f);
         s.Listener("ball", Kind::Dynamic, {-0.3f, 0.05f, 0.05f}, true, 0.08f, true)
             ->Get<RigidBody>()
             ->SetVelocity({0.6f, 0, 0});
     },
     [](GridRun& s, int f) {
         if (f == 5)
             s.Cube(1, 1, 0)->SetLayer(kDeafLayer);
         if (f == 10)
             Layers::SetCollides(0, kDeafLayer, true);
         if (f == 15)
             Layers::SetCollides(0, kDeafLayer, false);
         if (f == 20)
             s["probe"]->SetLayer(kDeafLayer);
         if (f == 25)
             s["probe"]->SetLayer(0);
         if (f == 28)
             s.Cube(0, 0, 0)->SetLayer(kDeafLayer);
         if (f == 32)
             s.Cube(0, 0, 0)->SetLayer(0);
     },
     {"probe trigger- c1_1_0", "probe trigger+ c1_1_0", "probe trigger- c1_2_0", "probe trigger+ c2_2_1",
      "ball trigger+ c0_0_0", "ball trigger- c0_0_0"}},
    {"listeners and boxes destroyed, deactivated or disabled while touching",
     60,
     [](GridRun& s) {
         s.Listener("a", Kind::Static, {0.05f, 0.05f, 0.05f}, true, 0.12f);
         s.Listener("b", Kind::Kinematic, {0.15f, 0.05f, 0.05f}, true, 0.12f);
         s.Listener("d", Kind::Dynamic, {0.25f, 0.05f, 0.05f}, false, 0.12f);
         s.Listener("e", Kind::Static, {0.15f, 0.25f, 0.05f}, true, 0.22f);
     },
     [](GridRun& s, int f) {
         if (f == 5)
             s.scene.Destroy(s["a"]);
         if (f == 6)
             s["b"]->SetActive(false);
         if (f == 12)
             s["b"]->SetActive(true);
         if (f == 8)
             s["d"]->Get<Collider>()->SetEnabled(false);
         if (f == 14)
             s["d"]->Get<Collider>()->SetEnabled(true);
         if (f == 10)
             s.scene.Destroy(s.Cube(1, 2, 0));
         if (f == 11)
             s.Cube(2, 2, 0)->SetActive(false);
         if (f == 16)
             s.Cube(2, 2, 0)->SetActive(true);
         if (f == 18)
             s.Cube(1, 3, 1)->Get<Collider>()->SetEnabled(false);
         if (f == 22)
             s.Cube(1, 3, 1)->Get<Collider>()->SetEnabled(true);
         if (f == 30)
             s["b"]->GetTransform().SetPosition({0.15f, 0.4f, 0.05f});
     },
     {"b trigger+ c1_0_0", "d trigger+ c2_0_0", "e trigger+ c2_2_0", "e trigger+ c1_3_1",
      "b trigger- c1_0_0"},
     {"a trigger- c0_0_0", "d trigger- c2_0_0", "e trigger- c1_2_0", "e trigger- c2_2_0", "e trigger- c1_3_1",
      "6: b trigger- c1_0_0"}},
    {"boxes under a turned parent, met by turned listeners",
     60,
     [](GridRun& s) {
         s.block->GetTransform().SetRotation(Quat::Euler(20, 35, 10));
         SceneObject* turned = s.Listener("turned", Kind::Kinematic, {-0.3f, 0.1f, 0.05f}, true, 0.1f);
         turned->GetTransform().SetLocalScale({0.1f, 0.04f, 0.1f});
         turned->GetTransform().SetRotation(Quat::Euler(0, 45, 30));
         auto* spin = s.Listener("spin", Kind::Dynamic, {0.15f, 0.5f, 0.05f}, false, 0.07f)->Get<RigidBody>();
         spin->SetVelocity({0, -0.8f, 0});
         spin->SetAngularVelocity({3, 1, 2});
         // A capsule (Bullet's general convex test) and a turned body of two boxes (a compound).
         SceneObject* pill = s.scene.CreateObject("pill");
         pill->GetTransform().SetPosition({0.15f, 0.15f, -0.4f});
         pill->GetTransform().SetRotation(Quat::Euler(60, 0, 20));
         pill->Add<ContactLog>();
         auto* capsule = pill->Add<CapsuleCollider>();
         capsule->SetRadius(0.03f);
         capsule->SetHeight(0.2f);
         capsule->SetTrigger(true);
         auto* pillBody = pill->Add<RigidBody>();
         pillBody->SetUseGravity(false);
         pillBody->SetVelocity({0, 0, 0.7f});
         SceneObject* pair = s.scene.CreateObject("pair");
         pair->GetTransform().SetPosition({0.1f, -0.4f, 0.05f});
         pair->GetTransform().SetRotation(Quat::Euler(0, 0, 40));
         pair->Add<RigidBody>()->SetKinematic(true);
         s.named["pair"] = pair;
         s.Part("left", pair, {0, 0, 0}, true)->GetTransform().SetLocalScale({0.06f, 0.06f, 0.06f});
         s.Part("right", pair, {0.15f, 0, 0}, true)->GetTransform().SetLocalScale({0.06f, 0.06f, 0.06f});
     },
     [](GridRun& s, int f) {
         s["turned"]->GetTransform().SetPosition({-0.3f + 0.015f * static_cast<float>(f), 0.1f, 0.05f});
         s["pair"]->GetTransform().SetPosition({0.1f, -0.4f + 0.02f * static_cast<float>(f), 0.05f});
         if (f >= 40)
             s.block->GetTransform().SetRotation(Quat::Euler(20, 35 + 2.f * static_cast<float>(f - 39), 10));
     },
     {"turned trigger+ c0_1_0", "turned trigger- c0_1_0", "spin trigger+ c1_3_0", "spin trigger- c1_3_0",
      "pill trigger+ c1_1_0", "pill trigger- c1_1_0", "left trigger+ c0_0_0", "right trigger- c2_1_1"}},
    {"large boxes, boxes far out and a crowded cell",
     60,
     [](GridRun& s) {
         s.Box("big", {2, 0, 0}, 0.8f);
         // A row of boxes a cell apart, so that a small listener looks up cells rather than every box.
         for (int i = 0; i < 60; ++i)
             s.Box("row" + std::to_string(i), {0.35f * static_cast<float>(i), 0, -3}, 0.05f);
         s.Box("slab", {1.05f, 1.2f, 0}, 1, nullptr, true)
             ->GetTransform()
             .SetLocalScale({1.2f, 0.05f, 0.05f});
         for (int x = 0; x < 5; ++x)
             for (int y = 0; y < 5; ++y)
                 for (int z = 0; z < 2; ++z)
                     s.Box("m" + std::to_string(x) + std::to_string(y) + std::to_string(z),
                           {1 + 0.025f * static_cast<float>(x), 1 + 0.025f * static_cast<float>(y),
                            0.025f * static_cast<float>(z)},
                           0.02f);
         s.Listener("sweep", Kind::Dynamic, {1.4f, 0, 0}, true, 0.05f, true)
             ->Get<RigidBody>()
             ->SetVelocity({1.2f, 0, 0});
         s.Listener("rise", Kind::Dynamic, {1.05f, 0.8f, 0.01f}, true, 0.04f, true)
             ->Get<RigidBody>()
             ->SetVelocity({0, 0.5f, 0});
         s.Listener("far", Kind::Static, {4e5f, 0, 0}, true, 0.12f);
         s.Listener("nfar", Kind::Static, {-4e5f, 2e6f, 0}, true, 0.5f);
     },
     [](GridRun& s, int f) {
         if (f == 10)
             s.Cube(0, 0, 0)->GetTransform().SetPosition({4e5f, 0.1f, 0});
         if (f == 12)
             s.Cube(0, 0, 1)->GetTransform().SetPosition({4e5f + 3, 0.1f, 0});
         if (f == 14)
             s.Cube(0, 0, 1)->GetTransform().SetPosition({-4e5f, 2e6f, 0.1f});
         if (f == 20)
             s.Cube(0, 0, 0)->GetTransform().SetPosition({0, 0, 0});
         if (f == 22)
             s["far"]->GetTransform().SetPosition({-4e5f, 2e6f, 0.05f});
         if (f == 8) // into the path of a listener, cells away
             s.Cube(3, 3, 0)->GetTransform().SetPosition({1.75f, 0, 0});
         if (f == 30) // behind the listener, then grown too large for a cell: it reaches the listener again
             s.Cube(3, 3, 0)->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
         if (f == 40)
             s.Cube(3, 3, 0)->GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
     },
     {"sweep trigger+ big", "sweep trigger- big", "rise trigger+ m200", "rise trigger- m241",
      "rise trigger+ slab", "far trigger+ c0_0_0", "far trigger- c0_0_0", "nfar trigger+ c0_0_1",
      "far trigger+ c0_0_1", "sweep trigger+ c3_3_0", "sweep trigger- c3_3_0"}},
    {"listeners that start inside boxes and boxes that start inside listeners",
     40,
     [](GridRun& s) {
         s.Listener("vol", Kind::Static, {1, 0, 0}, true, 0.3f);
         s.Listener("rest", Kind::Dynamic, {1, 0.6f, 0}, false, 0.2f);
         s.Listener("plat", Kind::Kinematic, {-0.3f, 0.15f, 0.05f}, false, 0.1f); // a solid kinematic body
     },
     [](GridRun& s, int f) {
         if (f == 2) // asleep: it stands still, and boxes arrive in it
             s["rest"]->Get<RigidBody>()->Sleep();
         if (f >= 3 && f < 30)
             s["plat"]->GetTransform().SetPosition({-0.3f + 0.03f * static_cast<float>(f), 0.15f, 0.05f});
         if (f == 16)
             s.Cube(0, 2, 0)->GetTransform().SetPosition({1, 0.65f, 0});
         if (f == 22)
             s.Cube(0, 2, 0)->GetTransform().SetPosition({1, 0.9f, 0});
         if (f == 5)
             s.Listener("in", Kind::Static, {0.1f, 0.1f, 0.05f}, true, 0.15f);
         if (f == 6)
             s.Listener("kin", Kind::Kinematic, {0.2f, 0.2f, 0.05f}, true, 0.05f);
         if (f == 7)
             s["kin"]->GetTransform().SetPosition({0.25f, 0.2f, 0.05f});
         if (f == 10)
             s.Box("new", {1.05f, 0, 0}, 0.1f);
         if (f == 11)
             s.Box("newk", {0.95f, 0.05f, 0}, 0.1f, nullptr, true);
         if (f == 12)
             s.Box("newr", {1, 0.6f, 0}, 0.1f);
         if (f == 15)
             s.Cube(3, 3, 1)->GetTransform().SetPosition({1, -0.1f, 0});
         if (f == 20)
             s.Cube(3, 3, 1)->GetTransform().SetPosition({0.3f, 0.3f, 0.1f});
         if (f == 25)
             s.scene.Destroy(s["new"]);
         if (f == 30) // too large for a cell now, and back
             s.Cube(3, 0, 1)->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
         if (f == 35)
             s.Cube(3, 0, 1)->GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
     },
     {"in trigger+ c1_1_0", "kin trigger+ c2_2_0", "kin trigger+ c3_2_0", "vol trigger+ new",
      "vol trigger+ newk", "rest trigger+ newr", "vol trigger+ c3_3_1", "vol trigger- c3_3_1",
      "in trigger+ c3_0_1", "in trigger- c3_0_1", "rest trigger+ c0_2_0", "rest trigger- c0_2_0",
      "plat trigger+ c1_1_1", "plat trigger- c1_1_1", "kin trigger- c3_0_1"}},
    {"sub-steps: only the last one's contacts count",
     40,
     [](GridRun& s) {
         s.World().SetSubsteps(4);
         s.Listener("dart", Kind::Dynamic, {-0.6f, 0.15f, 0.05f}, false, 0.02f)
             ->Get<RigidBody>()
             ->SetVelocity({9, 0, 0});
         s.Listener("pin", Kind::Dynamic, {0.05f, -0.6f, 0.05f}, true, 0.03f, true)
             ->Get<RigidBody>()
             ->SetVelocity({0, 7, 0});
         s.Listener("hop", Kind::Kinematic, {0.15f, -0.5f, 0.05f}, true, 0.05f);
     },
     [](GridRun& s, int f) {
         if (f >= 5 && f < 20)
             s["hop"]->GetTransform().SetPosition({0.15f, -0.5f + 0.07f * static_cast<float>(f - 5), 0.05f});
     },
     {"dart trigger+ c1_1_0", "pin trigger+ c0_1_0", "hop trigger+ c1_2_0", "hop trigger- c1_2_0"}},
};

Played PlayCase(const GridCase& c, bool hearing) {
    GridRun s;
    s.hearing = hearing;
    s.MakeBlock(4, hearing);
    c.setup(s);
    Played p;
    s.Play(c.frames, [&](int f) {
        c.each(s, f);
        if (f == 3)
            p.inGrid = s.World().GridCount();
    });
    p.frames = s.frames;
    return p;
}

TEST(TriggerGrid, EachKindOfChangeIsHeardAsFromBulletObjects) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        const Played deaf = PlayCase(c, false);
        Layers::SetCollides(0, kDeafLayer, true);
        const Played hearing = PlayCase(c, true);
        Layers::SetCollides(0, kDeafLayer, true);
        EXPECT_GT(deaf.inGrid, 0u);
        EXPECT_EQ(hearing.inGrid, 0u);
        std::string all;
        for (const auto& [f, lines] : hearing.frames)
            for (const std::string& l : lines)
                all += std::to_string(f) + ": " + l + "\n";
        for (const char* line : c.heard)
            EXPECT_NE(all.find(std::string(": ") + line + "\n"), std::string::npos) << line << "\n" << all;
        for (const char* line : c.unheard) // a line of all, or of a frame when it names one
            EXPECT_EQ(("\n" + all).find((std::isdigit(line[0]) ? "\n" : ": ") + std::string(line) + "\n"),
                      std::string::npos)
                << line << "\n"
                << all;
        EXPECT_EQ(deaf.frames, hearing.frames);
    }
}

// Rays against turned, large and far boxes of the grid, checked against a march along each ray: the hit is
// the first box the march enters (that did not hold the origin), at the distance where it enters, with the
// normal of one of the box's faces, turned against the ray. (Bullet's own ray test of a box stops up to a
// centimetre short, so it is no measure here.)
TEST(TriggerGrid, RaysHitTheFirstTurnedLargeOrFarBoxOfTheGridWhereTheyEnterIt) {
    GridRun s;
    s.MakeBlock(4, false);
    s.block->GetTransform().SetRotation(Quat::Euler(20, 35, 10));
    s.Box("big", {2, 0, 0}, 0.8f)->GetTransform().SetRotation(Quat::Euler(0, 30, 0));
    s.Box("far", {4e5f, 0, 0}, 0.5f, nullptr, true);
    s.Box("flat", {-1, 0.5f, 0}, 1)->GetTransform().SetLocalScale({0.6f, 0.02f, 0.3f});
    s.Frames(1);
    ASSERT_EQ(s.World().GridCount(), 35u);
    std::vector<const Collider*> boxes;
    for (SceneObject* o : s.cubes)
        boxes.push_back(o->Get<Collider>());
    for (const char* name : {"big", "far", "flat"})
        boxes.push_back(s[name]->Get<Collider>());

    int hits = 0;
    auto cast = [&](Vec3 origin, Vec3 d, float distance) {
        RaycastHit hit;
        const bool any = s.World().Raycast(origin, d, distance, ~0, hit);
        constexpr float kStep = 5e-4f;
        const float scale = std::max(1.f, origin.Magnitude() * 1e-4f); // far out, positions are coarser
        std::vector<const Collider*> first;
        float entered = 0;
        for (int k = 0; k * kStep * scale <= distance && first.empty(); ++k) {
            const float t = static_cast<float>(k) * kStep * scale;
            for (const Collider* c : boxes)
                if (c->ContainsPoint(origin + d * t) && !c->ContainsPoint(origin))
                    first.push_back(c);
            entered = t;
        }
        ASSERT_EQ(any, !first.empty())
            << "from " << origin.x << " " << origin.y << " " << origin.z << " along " << d.x << " " << d.y
            << " " << d.z << ": " << (first.empty() ? "" : first[0]->Name()) << " at " << entered;
        if (!any)
            return;
        ++hits;
        EXPECT_NE(std::find(first.begin(), first.end(), hit.collider), first.end()) << hit.collider->Name();
        EXPECT_NEAR(hit.distance, entered - 0.5f * kStep * scale, 2 * kStep * scale);
        EXPECT_LT(Vec3::Dot(hit.normal, d), 0.f);
        const Quat turn = hit.collider->GetTransform().Rotation();
        float face = 0;
        for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
            face = std::max(face, std::fabs(Vec3::Dot(hit.normal, turn * axis)));
        EXPECT_GT(face, 0.9999f);
    };
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        const float a = 0.2618f * static_cast<float>(i);
        const Vec3 d = Vec3{std::cos(a), 0.3f * std::sin(3 * a), std::sin(a)}.Normalized();
        cast(Vec3{0.15f, 0.15f, 0.05f} - d * 1.5f, d, 3); // through the turned block
        cast(Vec3{2, 0.1f, 0} - d * 2, d, 4);             // into the large turned box
        cast(Vec3{-1.29f + 0.025f * static_cast<float>(i), 1, 0.1f}, {0, -1, 0}, 1); // onto the flat one
        cast(Vec3{0.15f, 0.15f, 0.05f} + d * 0.02f, d, 1); // from inside a cube of the block
    }
    cast({4e5f - 5, 0.1f, 0.1f}, {1, 0, 0}, 10);
    cast({4e5f, 3, 0.2f}, {0, -1, 0}, 10);
    EXPECT_GT(hits, 60) << "most rays hit something";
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

// A box that leaves the grid for Bullet's world, or comes back, while a listener touches it: the pair goes on
// touching, without a second entry or a leave.
TEST(TriggerGrid, APairGoesOnTouchingWhileItsBoxMovesBetweenTheGridAndBullet) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> out, back; // back: null when it stays in Bullet's world
    } cases[] = {
        {"heard", [](SceneObject& c) { c.Add<SilentEar>(); }, nullptr},
        {"let go and held again", [](SceneObject& c) { c.Get<RigidBody>()->SetKinematic(false); },
         [](SceneObject& c) { c.Get<RigidBody>()->SetKinematic(true); }},
        {"solid and trigger again", [](SceneObject& c) { c.Get<Collider>()->SetTrigger(false); },
         [](SceneObject& c) { c.Get<Collider>()->SetTrigger(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridRun s;
        s.MakeBlock(2, false);
        s.Make("vol", Kind::Static, {0.05f, 0.05f, 0.05f}, true)
            ->GetTransform()
            .SetLocalScale({0.3f, 0.3f, 0.3f});
        s.Frames(2);
        ASSERT_EQ(s.World().GridCount(), 8u);
        c.out(*s.cubes[0]);
        s.Frames(2);
        EXPECT_EQ(s.World().GridCount(), 7u);
        if (c.back) {
            c.back(*s.cubes[0]);
            s.Frames(2);
            EXPECT_EQ(s.World().GridCount(), 8u);
        }
        EXPECT_EQ(s.Count("vol trigger+ c0_0_0"), 1) << s.Log();
        EXPECT_EQ(s.Count("vol trigger- c0_0_0"), 0) << s.Log();
        EXPECT_EQ(s.Count("vol trigger+ c1_1_1"), 1) << s.Log();
    }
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
