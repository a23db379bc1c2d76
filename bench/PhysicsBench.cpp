// One physics step of a block scene: kinematic trigger cubes in a grid, each with a kinematic trigger probe
// reaching half into the cube below, some of them released to fall, and a ball flying through. The engine
// version goes through scene objects, components and contact notifications; the raw version builds the same
// bodies and filters with Bullet directly, and skips the pairs of two objects that cannot move and did not
// move, as any Bullet program with thousands of resting kinematic objects does: it is the floor the engine is
// held to. Both rebuild the scene every kStepsPerScene steps (untimed). Two layouts: a large block of 3,000
// cubes, and one level segment (about 800 touching cubes, 100 falling).
//
// The peer scene is one that other engines can run as well: 3,000 kinematic trigger cubes of 0.09 in a grid
// of 20 x 10 x 15 (x, y, z), the bottom layer of 300 dynamic and solid on the ground, every cube with its
// trigger probe.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GameScene/Game/GameOptions.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

namespace {

constexpr int kStepsPerScene = 120;
constexpr float kStep = 1.f / 60.f;

struct Layout {
    int gridX, gridY, gridZ;
    float cube;       // cube size, also the spacing: neighbours touch
    int releaseEvery; // every n-th cube falls
    int Count() const { return gridX * gridY * gridZ; }
    Vec3 CubePosition(int i) const {
        int x = i % gridX, y = (i / gridX) % gridY, z = i / (gridX * gridY);
        return {x * cube, 0.5f + y * cube, z * cube};
    }
    bool Released(int i) const { return i % releaseEvery == 0; }
};

constexpr Layout kBlock{20, 15, 10, 0.09f, 10};  // 3,000 cubes, 300 falling
constexpr Layout kSegment{20, 20, 2, 0.095f, 8}; // 800 cubes, 100 falling

const Layout& LayoutFor(int cubes) {
    return cubes == kSegment.Count() ? kSegment : kBlock;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Bullet's own allocations, counted through its allocator hook, so the engine's share can be told apart.
long long g_BulletBytes = 0;
void* CountedAlloc(size_t n) {
    void* p = malloc(n);
    g_BulletBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void CountedFree(void* p) {
    if (!p)
        return;
    g_BulletBytes -= static_cast<long long>(malloc_usable_size(p));
    free(p);
}
struct HeapMark {
    size_t heap = HeapInUse();
    long long bullet = g_BulletBytes;
    // Bytes allocated since the mark, in all and by Bullet.
    double Total() const { return static_cast<double>(HeapInUse() - heap); }
    double Bullet() const { return static_cast<double>(g_BulletBytes - bullet); }
};

// The probe's side, as the blocks use it: a list of the cube colliders it overlaps.
class BenchProbe : public Component {
    HOP_COMPONENT(BenchProbe, Component)
  public:
    std::vector<Ref<Collider>> overlaps;
    int cubeLayer = 8;
    void OnTriggerEntered(Collider& c) override {
        if (c.Layer() != cubeLayer)
            return;
        if (std::find(overlaps.begin(), overlaps.end(), &c) == overlaps.end())
            overlaps.emplace_back(&c);
    }
    void OnTriggerLeft(Collider& c) override {
        overlaps.erase(std::remove(overlaps.begin(), overlaps.end(), &c), overlaps.end());
    }
};
HOP_REGISTER(BenchProbe)

// The ball's side: counts what it touches.
class BenchBall : public Component {
    HOP_COMPONENT(BenchBall, Component)
  public:
    int touched = 0;
    void OnTriggerEntered(Collider&) override { ++touched; }
    void OnCollisionEntered(const Contact&) override { ++touched; }
};
HOP_REGISTER(BenchBall)

// A cube of a block with its support probe reaching half into the cube below, as the blocks build them:
// a kinematic trigger, or a dynamic solid cube when `dynamic`.
SceneObject* AddCubeWithProbe(Scene& scene, int layer, Vec3 position, float size, bool dynamic) {
    SceneObject* cube = scene.CreateObject("cube");
    cube->SetLayer(layer);
    cube->GetTransform().SetPosition(position);
    cube->GetTransform().SetLocalScale(Vec3::One() * size);
    cube->Add<BoxCollider>()->SetTrigger(!dynamic);
    cube->Add<RigidBody>()->SetKinematic(!dynamic);
    SceneObject* probe = scene.CreateObject("DownChecker", cube);
    probe->GetTransform().SetLocalPosition({0, -0.5f, 0});
    probe->Add<BenchProbe>();
    probe->Add<RigidBody>()->SetKinematic(true);
    auto* box = probe->Add<BoxCollider>();
    box->SetSize({0.9f, 0.5f, 1});
    box->SetTrigger(true);
    return cube;
}

void BuildEngineScene(Scene& scene, const Layout& layout) {
    Engine::ApplyLayers(HoppingConfig()); // the game's "Cube" and "Player"
    const int cubes = layout.Count();
    const float size = layout.cube;
    scene.GetClock().fixedStep = kStep;
    const int cubeLayer = Layers::NameToLayer("Cube");
    SceneObject* floor = scene.CreateObject("floor");
    floor->GetTransform().SetPosition({0.9f, -0.5f, 0.45f});
    floor->GetTransform().SetLocalScale({20, 1, 20});
    floor->Add<BoxCollider>();
    for (int i = 0; i < cubes; ++i)
        AddCubeWithProbe(scene, cubeLayer, layout.CubePosition(i), size, false);
    SceneObject* ball = scene.CreateObject("ball");
    ball->SetLayer(Layers::NameToLayer("Player"));
    ball->GetTransform().SetPosition({-1, 1.1f, 0.4f});
    ball->GetTransform().SetLocalScale(Vec3::One() * 0.3f);
    ball->Add<BenchBall>();
    ball->Add<SphereCollider>();
    ball->Add<RigidBody>()->SetUseGravity(false);
    ball->Get<RigidBody>()->SetVelocity({6, 0, 0});
    scene.Frame(kStep); // the probes find their cubes
    for (int i = 0; i < cubes; ++i) {
        if (!layout.Released(i))
            continue;
        SceneObject* cube = scene.Roots()[static_cast<size_t>(i) + 1];
        cube->Get<BoxCollider>()->SetTrigger(false);
        cube->Get<RigidBody>()->SetKinematic(false);
    }
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
    const Layout& layout = LayoutFor(static_cast<int>(state.range(0)));
    const int cubes = layout.Count();
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    std::unique_ptr<AssembledScene> scene;
    HeapMark mark;
    double total = 0, bullet = 0;
    int steps = kStepsPerScene;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            scene.reset();
            mark = HeapMark{};
            scene = std::make_unique<AssembledScene>();
            BuildEngineScene(*scene, layout);
            steps = 0;
            state.ResumeTiming();
        }
        scene->Frame(kStep);
        if (++steps == 1) {
            total = mark.Total();
            bullet = mark.Bullet();
        }
    }
    state.counters["bytes_per_cube"] = total / cubes;
    state.counters["engine_bytes_per_cube"] = (total - bullet) / cubes;
    state.counters["pairs"] = static_cast<double>(PhysicsWorld::Of(*scene).TouchingPairCount());
    state.counters["bpairs"] = PhysicsWorld::Of(*scene).Bullet().getPairCache()->getNumOverlappingPairs();
    state.counters["objects"] = PhysicsWorld::Of(*scene).Bullet().getNumCollisionObjects();
}
BENCHMARK(BM_PhysicsStep_Engine)->Arg(kBlock.Count())->Arg(kSegment.Count())->Unit(benchmark::kMicrosecond);

// ---- the peer scene
// ----------------------------------------------------------------------------------------

constexpr float kPeerCube = 0.09f;
constexpr int kPeerX = 20, kPeerY = 10, kPeerZ = 15;

void BuildPeerScene(Scene& scene) {
    Engine::ApplyLayers(HoppingConfig());
    scene.GetClock().fixedStep = kStep;
    const int cubeLayer = Layers::NameToLayer("Cube");
    SceneObject* ground = scene.CreateObject("ground");
    ground->GetTransform().SetPosition({0.9f, -0.5f, 0.65f});
    ground->GetTransform().SetLocalScale({20, 1, 20});
    ground->Add<BoxCollider>();
    for (int y = 0; y < kPeerY; ++y)
        for (int z = 0; z < kPeerZ; ++z)
            for (int x = 0; x < kPeerX; ++x)
                AddCubeWithProbe(scene, cubeLayer, {x * kPeerCube, (y + 0.5f) * kPeerCube, z * kPeerCube},
                                 kPeerCube, y == 0);
}

void BM_PeerScene(benchmark::State& state) {
    const int cubes = kPeerX * kPeerY * kPeerZ;
    std::unique_ptr<AssembledScene> scene;
    HeapMark mark;
    double total = 0;
    int steps = kStepsPerScene;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            scene.reset();
            mark = HeapMark{};
            scene = std::make_unique<AssembledScene>();
            BuildPeerScene(*scene);
            scene->Frame(kStep); // the probes find their cubes
            steps = 0;
            state.ResumeTiming();
        }
        scene->Frame(kStep);
        if (++steps == 1)
            total = mark.Total();
    }
    PhysicsWorld& world = PhysicsWorld::Of(*scene);
    state.counters["bytes_per_cube"] = total / cubes;
    state.counters["pairs"] = static_cast<double>(world.TouchingPairCount());
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_PeerScene)->Arg(kPeerX* kPeerY* kPeerZ)->Unit(benchmark::kMicrosecond);

// ---- the same scene on Bullet alone ---------------------------------------------------------------------

// Configured as the engine configures Bullet: no broadphase widening beyond a small margin for moving boxes,
// contact thresholds relative to size.
struct RawDispatcher final : btCollisionDispatcher {
    int step = 0; // objects moved by the program carry the step in their second user index
    explicit RawDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&Near);
    }
    static bool Still(const btCollisionObject* o, int step) {
        return (o->isStaticOrKinematicObject() && o->getUserIndex2() != step) || !o->isActive();
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const int step = static_cast<RawDispatcher&>(d).step;
        if (Still(o0, step) && Still(o1, step))
            return;
        defaultNearCallback(pair, d, info);
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
        m->setContactBreakingThreshold(std::min(b0->getCollisionShape()->getContactBreakingThreshold(0.02f),
                                                b1->getCollisionShape()->getContactBreakingThreshold(0.02f)));
        return m;
    }
};

struct RawScene {
    btDefaultCollisionConfiguration config;
    RawDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::pair<btRigidBody*, btRigidBody*>> carried; // released cube and the probe it carries
    float cubeSize = 0.09f;

    void Step() {
        ++dispatcher.step;
        world.stepSimulation(kStep, 0);
        // A probe is a child of its cube: it follows a falling cube from the next step on.
        const btTransform below(btQuaternion::getIdentity(), btVector3(0, -0.5f * cubeSize, 0));
        for (auto [cube, probe] : carried) {
            if (!cube->isActive())
                continue;
            btTransform t = cube->getWorldTransform() * below;
            probe->setWorldTransform(t);
            probe->setUserIndex2(dispatcher.step + 1); // moved for the next step
            probe->activate(true);
            world.updateSingleAabb(probe);
        }
    }

    ~RawScene() {
        for (auto& o : objects) {
            if (auto* rb = btRigidBody::upcast(o.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(o.get());
        }
    }

    btRigidBody* Body(btCollisionShape* shape, btVector3 pos, bool kinematic, bool trigger, int layer) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape, btVector3(0, 0, 0));
        info.m_startWorldTransform.setOrigin(pos);
        auto* rb = new btRigidBody(info);
        rb->setUserIndex2(dispatcher.step); // new: tested in the coming step
        objects.emplace_back(rb);
        Configure(rb, kinematic, trigger);
        world.addRigidBody(rb, 1 << layer, -1);
        return rb;
    }

    void Configure(btRigidBody* rb, bool kinematic, bool trigger) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic)
            rb->getCollisionShape()->calculateLocalInertia(1.f, inertia);
        rb->setMassProps(kinematic ? 0.f : 1.f, inertia);
        int flags = (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0) |
                    (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        rb->setCollisionFlags(flags);
        rb->updateInertiaTensor();
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, -9.81f, 0));
        rb->setSleepingThresholds(0.1f, 0.1f);
        rb->setDamping(0.f, 1.f - std::pow(1.f + 0.05f * kStep, -1.f / kStep)); // the engine's default drag
        if (!kinematic) {
            btVector3 c;
            btScalar r;
            rb->getCollisionShape()->getBoundingSphere(c, r);
            rb->setCcdMotionThreshold(r * 0.5f);
            rb->setCcdSweptSphereRadius(r * 0.4f);
        }
        rb->forceActivationState(ACTIVE_TAG);
    }

    btBoxShape* Box(btVector3 half) {
        auto* b = new btBoxShape(half);
        b->setMargin(std::min(0.04f, 0.1f * half.minAxis()));
        shapes.emplace_back(b);
        return b;
    }

    void Build(const Layout& layout) {
        const int cubes = layout.Count();
        cubeSize = layout.cube;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        gContactBreakingThreshold = 0.f;
        gDbvtMargin = 0.01f;
        auto* floor = new btCollisionObject();
        floor->setCollisionShape(Box(btVector3(10, 0.5f, 10)));
        floor->getWorldTransform().setOrigin(btVector3(0.9f, -0.5f, 0.45f));
        floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        objects.emplace_back(floor);
        world.addCollisionObject(floor, 1, -1);
        std::vector<btRigidBody*> cubeBodies, probes;
        for (int i = 0; i < cubes; ++i) {
            Vec3 p = layout.CubePosition(i);
            cubeBodies.push_back(
                Body(Box(btVector3(1, 1, 1) * (cubeSize * 0.5f)), btVector3(p.x, p.y, p.z), true, true, 8));
            probes.push_back(Body(Box(btVector3(0.45f, 0.25f, 0.5f) * cubeSize),
                                  btVector3(p.x, p.y - 0.5f * cubeSize, p.z), true, true, 0));
        }
        auto* ballShape = new btSphereShape(0.15f);
        shapes.emplace_back(ballShape);
        btRigidBody* ball = Body(ballShape, btVector3(-1, 1.1f, 0.4f), false, false, 9);
        ball->setGravity(btVector3(0, 0, 0));
        ball->setLinearVelocity(btVector3(6, 0, 0));
        world.stepSimulation(kStep, 0);
        for (int i = 0; i < cubes; ++i) {
            if (!layout.Released(i))
                continue;
            btRigidBody* rb = cubeBodies[static_cast<size_t>(i)];
            world.removeRigidBody(rb);
            Configure(rb, false, false);
            world.addRigidBody(rb, 1 << 8, -1);
            carried.emplace_back(rb, probes[static_cast<size_t>(i)]);
        }
    }
};

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    const Layout& layout = LayoutFor(static_cast<int>(state.range(0)));
    const int cubes = layout.Count();
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    std::unique_ptr<RawScene> scene;
    HeapMark mark;
    double total = 0, bullet = 0;
    int steps = kStepsPerScene;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            scene.reset();
            mark = HeapMark{};
            scene = std::make_unique<RawScene>();
            scene->Build(layout);
            steps = 0;
            state.ResumeTiming();
        }
        scene->Step();
        if (steps == 1) {
            total = mark.Total();
            bullet = mark.Bullet();
        }
        ++steps;
    }
    state.counters["bytes_per_cube"] = total / cubes;
    state.counters["engine_bytes_per_cube"] = (total - bullet) / cubes;
    state.counters["objects"] = scene->world.getNumCollisionObjects();
    state.counters["bpairs"] = scene->world.getPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_PhysicsStep_RawBullet)
    ->Arg(kBlock.Count())
    ->Arg(kSegment.Count())
    ->Unit(benchmark::kMicrosecond);

} // namespace
