// One physics step of a block scene: kinematic trigger cubes in a grid, some of them released to fall, and a
// ball flying through. A cube's support probe (a kinematic trigger reaching half into the cube below) is made
// as the game's blocks make it: only for a cube whose cube below has been let go, the others knowing their
// support from their block's grid (none here: the released cubes stand in whole columns). The engine version
// goes through scene objects, components and contact notifications; the raw versions build the same bodies
// and filters with Bullet directly, with a probe for every cube unless they make probes on demand too
// ("ProbesOnDemand"). Every version rebuilds its scene every kStepsPerScene steps
// (untimed) and runs exactly one scene per run, so the first step after the release weighs the same at every
// size. Layouts: blocks of N cubes, 20 wide and 10 high, growing in depth (N = 1,000 to 30,000; the
// released cubes stand in stacks of ten at every size), and one level segment (800 touching cubes, 100
// falling).
//
// The raw scene is built from a set of choices (RawChoice), each switchable: none of them is the plain Bullet
// program "BM_PhysicsStep_RawBullet", all of them the tuned one "BM_PhysicsStep_RawTuned", the floor the
// engine is held to (the engine makes every one of them), and "BM_PhysicsStep_RawTuned_No<Choice>" leaves
// one out to show what it is worth.
//
// "BM_PhysicsStep_RawTuned" keeps a probe for every cube: it is the best plain Bullet program of the blocks
// as they were built before their cubes knew their support from the grid, the floor the engine was held to;
// "BM_PhysicsStep_RawTuned_ProbesOnDemand" is the tuned program with probes made as the engine's scene makes
// them, the floor now.
//
// At 30,000 cubes the first step after the release is slow in the tuned raw scene and in the engine, which
// sets up Bullet's broadphase the same way: with bounds refreshed for movers only, the block's resting
// objects are moved from Bullet's broadphase tree of moving objects into its tree of resting ones in that one
// step, a leaf at a time, into a tree that grows hundreds of levels deep ("rest_tree_depth"). Refreshing
// every object's bounds (RawTuned_NoMoverBounds) keeps them all in the moving tree: no such step, and every
// step slower.
//
// Counters: "first_step_ms" the thread time of the first step after the release, "later_step_ms" the mean and
// "worst_step_ms" the slowest of the later steps, and for the raw scenes "release_ms", the release itself
// (done before their first step; the engine does it inside its first step), "rest_tree_depth" the depth of
// the broadphase's tree of resting objects at the end.
//
// The peer scene is one that other engines can run as well: 3,000 kinematic trigger cubes of 0.09 in a grid
// of 20 x 10 x 15 (x, y, z), the bottom layer of 300 dynamic and solid on the ground, every cube with its
// trigger probe.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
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
    // A cube that rests on a released cube needs its support probe; the bottom layer checks no support.
    bool NeedsProbe(int i) const {
        return !Released(i) && i % (gridX * gridY) >= gridX && Released(i - gridX);
    }
    // The floor, 20 x 1 x 20, lies under the middle of the block, so that every falling cube lands on it.
    Vec3 FloorCentre() const { return {gridX * cube * 0.5f, -0.5f, gridZ * cube * 0.5f}; }
};

constexpr Layout kSegment{20, 20, 2, 0.095f, 8}; // 800 cubes, 100 falling
constexpr int kBlockSizes[] = {1000, 3000, 10000, 30000};

// A block of `cubes` (a multiple of 200) cubes of 0.09, every tenth released; or the segment.
Layout LayoutFor(int cubes) {
    if (cubes == kSegment.Count())
        return kSegment;
    return {20, 10, cubes / 200, 0.09f, 10};
}

// The CPU time of this thread: on a shared machine a step's wall time also counts the time the thread waited
// for a core.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The first step of each scene (the one after the release), the mean of the others and the slowest of them.
struct StepTimes {
    double firstSum = 0, laterSum = 0, worst = 0;
    int scenes = 0, later = 0;
    void Add(int stepInScene, double ms) {
        if (stepInScene == 0) {
            firstSum += ms;
            ++scenes;
        } else {
            laterSum += ms;
            ++later;
            worst = std::max(worst, ms);
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["first_step_ms"] = scenes ? firstSum / scenes : 0;
        state.counters["later_step_ms"] = later ? laterSum / later : 0;
        state.counters["worst_step_ms"] = worst;
    }
};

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

// A cube of a block, with its support probe reaching half into the cube below when `probe`, as the blocks
// build them: a kinematic trigger, or a dynamic solid cube when `dynamic`.
SceneObject* AddCube(Scene& scene, int layer, Vec3 position, float size, bool dynamic, bool withProbe) {
    SceneObject* cube = scene.CreateObject("cube");
    cube->SetLayer(layer);
    cube->GetTransform().SetPosition(position);
    cube->GetTransform().SetLocalScale(Vec3::One() * size);
    cube->Add<BoxCollider>()->SetTrigger(!dynamic);
    cube->Add<RigidBody>()->SetKinematic(!dynamic);
    if (!withProbe)
        return cube;
    SceneObject* probe = scene.CreateObject("DownChecker", cube);
    probe->GetTransform().SetLocalPosition({0, -0.5f, 0});
    probe->Add<BenchProbe>();
    probe->Add<RigidBody>()->SetKinematic(true);
    auto* box = probe->Add<BoxCollider>();
    box->SetSize({0.9f, 0.5f, 1});
    box->SetTrigger(true);
    return cube;
}

// The depth of the broadphase's tree of resting objects (a balanced tree of n leaves is about log2 n deep).
double RestingTreeDepth(btBroadphaseInterface* broadphase) {
    auto* dbvt = dynamic_cast<btDbvtBroadphase*>(broadphase);
    const btDbvtNode* root = dbvt ? dbvt->m_sets[1].m_root : nullptr;
    return root ? btDbvt::maxdepth(root) : 0;
}

void BuildEngineScene(Scene& scene, const Layout& layout) {
    Engine::ApplyLayers(HoppingConfig()); // the game's "Cube" and "Player"
    const int cubes = layout.Count();
    const float size = layout.cube;
    scene.GetClock().fixedStep = kStep;
    const int cubeLayer = Layers::NameToLayer("Cube");
    SceneObject* floor = scene.CreateObject("floor");
    floor->GetTransform().SetPosition(layout.FloorCentre());
    floor->GetTransform().SetLocalScale({20, 1, 20});
    floor->Add<BoxCollider>();
    for (int i = 0; i < cubes; ++i)
        AddCube(scene, cubeLayer, layout.CubePosition(i), size, false, layout.NeedsProbe(i));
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
    const Layout layout = LayoutFor(static_cast<int>(state.range(0)));
    const int cubes = layout.Count();
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    std::unique_ptr<AssembledScene> scene;
    HeapMark mark;
    double total = 0, bullet = 0;
    StepTimes times;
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
        const double before = ThreadMs();
        scene->Frame(kStep);
        times.Add(steps, ThreadMs() - before);
        if (++steps == 1) {
            total = mark.Total();
            bullet = mark.Bullet();
        }
    }
    times.Report(state);
    state.counters["bytes_per_cube"] = total / cubes;
    state.counters["engine_bytes_per_cube"] = (total - bullet) / cubes;
    state.counters["pairs"] = static_cast<double>(PhysicsWorld::Of(*scene).TouchingPairCount());
    state.counters["bpairs"] = PhysicsWorld::Of(*scene).Bullet().getPairCache()->getNumOverlappingPairs();
    state.counters["objects"] = PhysicsWorld::Of(*scene).Bullet().getNumCollisionObjects();
    state.counters["grid"] = PhysicsWorld::Of(*scene).GridCount();
    state.counters["rest_tree_depth"] = RestingTreeDepth(PhysicsWorld::Of(*scene).Bullet().getBroadphase());
}

// The block sizes and the segment, one whole scene per run.
void StepSizes(benchmark::internal::Benchmark* b) {
    for (int n : kBlockSizes)
        b->Arg(n);
    b->Arg(kSegment.Count());
    b->Iterations(kStepsPerScene)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PhysicsStep_Engine)->Apply(StepSizes);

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
                AddCube(scene, cubeLayer, {x * kPeerCube, (y + 0.5f) * kPeerCube, z * kPeerCube}, kPeerCube,
                        y == 0, true);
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

// What a Bullet program with thousands of resting kinematic triggers can choose to do, each one as the engine
// does it. Every raw scene also skips the pairs of two objects that cannot move and did not move (the
// dispatcher below), and keeps the engine's contact thresholds and broadphase margin.
enum RawChoice : unsigned {
    // Boxes a hair (1e-5) smaller than their size: cubes that merely meet face to face make no pair.
    kInsetBoxes = 1u << 0,
    // Kinematic triggers (cubes not yet released, probes) as plain collision objects: no mass, velocity or
    // solver state, and not on the world's list of moving bodies. A released cube becomes a rigid body.
    kPlainTriggers = 1u << 1,
    // The world refreshes the bounds of the bodies it moves itself; the program refreshes what it moves.
    kMoverBounds = 1u << 2,
    // Objects that move or appear are paired in one tree-against-tree pass per step.
    kDeferredPairing = 1u << 3,
    // Pools of 128 contact manifolds and pair algorithms rather than Bullet's 4,096 of each.
    kSmallPools = 1u << 4,
    // One box shape per size, shared by all the cubes and by all the probes.
    kSharedShapes = 1u << 5,
    // Continuous collision only for bodies the size of the ball and up, not for the falling cubes.
    kSweptBallOnly = 1u << 6,
    // Trigger pairs of two boxes tested by their separation rather than by Bullet's box-box test, whose
    // contact points nothing solves.
    kTriggerBoxTest = 1u << 7,
    kAllChoices = (1u << 8) - 1,
    // Not one of the tuned program's choices: a support probe only for a cube that rests on a released one.
    kProbesOnDemand = 1u << 8,
};

struct NamedChoice {
    RawChoice choice;
    const char* name;
};
constexpr NamedChoice kRawChoices[] = {
    {kInsetBoxes, "InsetBoxes"},       {kPlainTriggers, "PlainTriggers"},
    {kMoverBounds, "MoverBounds"},     {kDeferredPairing, "DeferredPairing"},
    {kSmallPools, "SmallPools"},       {kSharedShapes, "SharedShapes"},
    {kSweptBallOnly, "SweptBallOnly"}, {kTriggerBoxTest, "TriggerBoxTest"},
};

// How far apart two boxes are along the axis that parts them most (negative when they overlap): the
// separating-axis test over the fifteen axes of two boxes, short for two unturned boxes.
btScalar BoxSeparation(const btTransform& ta, const btVector3& ha, const btTransform& tb,
                       const btVector3& hb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    auto unturned = [](const btMatrix3x3& m) {
        return m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[2][0] == 0 && m[2][1] == 0;
    };
    if (unturned(ra) && unturned(rb)) {
        const btVector3 gap = d.absolute() - ha - hb;
        return std::max({gap.x(), gap.y(), gap.z()});
    }
    btScalar best = -BT_LARGE_FLOAT;
    auto test = [&](const btVector3& axis) {
        const btScalar len2 = axis.length2();
        if (len2 < btScalar(1e-10))
            return;
        const btVector3 l = axis / btSqrt(len2);
        btScalar reach = 0;
        for (int i = 0; i < 3; ++i)
            reach += ha[i] * btFabs(ra.getColumn(i).dot(l)) + hb[i] * btFabs(rb.getColumn(i).dot(l));
        best = std::max(best, btFabs(d.dot(l)) - reach);
    };
    for (int i = 0; i < 3; ++i) {
        test(ra.getColumn(i));
        test(rb.getColumn(i));
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            test(ra.getColumn(i).cross(rb.getColumn(j)));
    return best;
}

struct RawDispatcher final : btCollisionDispatcher {
    int step = 0; // objects moved by the program carry the step in their second user index
    bool triggerBoxTest = false;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> overlappingTriggers;
    explicit RawDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&Near);
    }
    static bool Still(const btCollisionObject* o, int step) {
        return (o->isStaticOrKinematicObject() && o->getUserIndex2() != step) || !o->isActive();
    }
    static bool AsBox(const btCollisionObject* o, btVector3& half) {
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
            return false;
        half = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
        return true;
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        auto& self = static_cast<RawDispatcher&>(d);
        if (Still(o0, self.step) && Still(o1, self.step))
            return;
        btVector3 h0, h1;
        if (self.triggerBoxTest && (!o0->hasContactResponse() || !o1->hasContactResponse()) &&
            AsBox(o0, h0) && AsBox(o1, h1)) {
            if (BoxSeparation(o0->getWorldTransform(), h0, o1->getWorldTransform(), h1) < 0)
                self.overlappingTriggers.emplace_back(o0, o1);
            return;
        }
        defaultNearCallback(pair, d, info);
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
        m->setContactBreakingThreshold(std::min(b0->getCollisionShape()->getContactBreakingThreshold(0.02f),
                                                b1->getCollisionShape()->getContactBreakingThreshold(0.02f)));
        return m;
    }
};

// Bullet's world, refreshing the bounds of only the bodies it moves when asked to.
struct RawWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool moversOnly = false;
    void updateAabbs() override {
        if (!moversOnly) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (!b->isKinematicObject() && b->isActive())
                updateSingleAabb(b);
        }
    }
};

struct RawScene {
    const unsigned choices;
    // Before the world, so that they outlive it.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::map<std::array<float, 3>, btBoxShape*> sharedBoxes;
    btDefaultCollisionConfiguration config;
    RawDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RawWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::pair<btRigidBody*, btCollisionObject*>>
        carried; // released cube and the probe it carries
    float cubeSize = 0.09f;
    double releaseMs = 0;

    static btDefaultCollisionConstructionInfo PoolSizes(unsigned choices) {
        btDefaultCollisionConstructionInfo info;
        if (choices & kSmallPools) {
            info.m_defaultMaxPersistentManifoldPoolSize = 128;
            info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
        }
        return info;
    }

    explicit RawScene(unsigned c) : choices(c), config(PoolSizes(c)) {
        broadphase.m_deferedcollide = Has(kDeferredPairing);
        world.moversOnly = Has(kMoverBounds);
        dispatcher.triggerBoxTest = Has(kTriggerBoxTest);
    }

    // Drops every pair in one pass, so that the world then takes each object out without scanning them all.
    ~RawScene() {
        struct DropAll final : btOverlapCallback {
            bool processOverlap(btBroadphasePair&) override { return true; }
        } drop;
        world.getPairCache()->processAllOverlappingPairs(&drop, &dispatcher);
    }

    bool Has(RawChoice c) const { return (choices & c) != 0; }

    void Step() {
        ++dispatcher.step;
        dispatcher.overlappingTriggers.clear();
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

    btRigidBody* NewBody(btCollisionShape* shape, const btVector3& pos) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape, btVector3(0, 0, 0));
        info.m_startWorldTransform.setOrigin(pos);
        auto* rb = new btRigidBody(info);
        rb->setUserIndex2(dispatcher.step); // new: tested in the coming step
        return rb;
    }

    btRigidBody* Body(btCollisionShape* shape, btVector3 pos, bool kinematic, bool trigger, int layer) {
        btRigidBody* rb = NewBody(shape, pos);
        objects.emplace_back(rb);
        Configure(rb, kinematic, trigger);
        world.addRigidBody(rb, 1 << layer, -1);
        return rb;
    }

    // A kinematic trigger: a plain collision object, or a rigid body.
    btCollisionObject* Trigger(btCollisionShape* shape, btVector3 pos, int layer) {
        if (!Has(kPlainTriggers))
            return Body(shape, pos, true, true, layer);
        auto* o = new btCollisionObject();
        o->setCollisionShape(shape);
        o->getWorldTransform().setOrigin(pos);
        o->setInterpolationWorldTransform(o->getWorldTransform());
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setUserIndex2(dispatcher.step);
        objects.emplace_back(o);
        world.addCollisionObject(o, 1 << layer, -1);
        o->activate(true);
        return o;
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
            const bool swept = !Has(kSweptBallOnly) || r >= 0.12f;
            rb->setCcdMotionThreshold(swept ? r * 0.5f : 0.f);
            rb->setCcdSweptSphereRadius(r * 0.4f);
        }
        rb->forceActivationState(ACTIVE_TAG);
    }

    btBoxShape* Box(btVector3 half) {
        if (Has(kInsetBoxes))
            for (int axis = 0; axis < 3; ++axis)
                half[axis] = std::max(half[axis] - 1e-5f, 1e-4f);
        const std::array<float, 3> key{half.x(), half.y(), half.z()};
        if (Has(kSharedShapes))
            if (auto it = sharedBoxes.find(key); it != sharedBoxes.end())
                return it->second;
        auto* b = new btBoxShape(half);
        b->setMargin(std::min(0.04f, 0.1f * half.minAxis()));
        shapes.emplace_back(b);
        if (Has(kSharedShapes))
            sharedBoxes.emplace(key, b);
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
        const Vec3 floorCentre = layout.FloorCentre();
        floor->getWorldTransform().setOrigin(btVector3(floorCentre.x, floorCentre.y, floorCentre.z));
        floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        objects.emplace_back(floor);
        world.addCollisionObject(floor, 1, -1);
        std::vector<size_t> cubeSlots;
        std::vector<btCollisionObject*> probes;
        for (int i = 0; i < cubes; ++i) {
            Vec3 p = layout.CubePosition(i);
            Trigger(Box(btVector3(1, 1, 1) * (cubeSize * 0.5f)), btVector3(p.x, p.y, p.z), 8);
            cubeSlots.push_back(objects.size() - 1);
            probes.push_back(Has(kProbesOnDemand) && !layout.NeedsProbe(i)
                                 ? nullptr
                                 : Trigger(Box(btVector3(0.45f, 0.25f, 0.5f) * cubeSize),
                                           btVector3(p.x, p.y - 0.5f * cubeSize, p.z), 0));
        }
        auto* ballShape = new btSphereShape(0.15f);
        shapes.emplace_back(ballShape);
        btRigidBody* ball = Body(ballShape, btVector3(-1, 1.1f, 0.4f), false, false, 9);
        ball->setGravity(btVector3(0, 0, 0));
        ball->setLinearVelocity(btVector3(6, 0, 0));
        world.stepSimulation(kStep, 0);
        const double before = ThreadMs();
        for (int i = 0; i < cubes; ++i) {
            if (!layout.Released(i))
                continue;
            std::unique_ptr<btCollisionObject>& slot = objects[cubeSlots[static_cast<size_t>(i)]];
            btRigidBody* rb = btRigidBody::upcast(slot.get());
            if (rb) {
                world.removeRigidBody(rb);
            } else { // a plain object: a rigid body takes its place
                world.removeCollisionObject(slot.get());
                rb = NewBody(slot->getCollisionShape(), slot->getWorldTransform().getOrigin());
                slot.reset(rb);
            }
            Configure(rb, false, false);
            world.addRigidBody(rb, 1 << 8, -1);
            if (btCollisionObject* probe = probes[static_cast<size_t>(i)])
                carried.emplace_back(rb, probe);
        }
        releaseMs = ThreadMs() - before;
    }
};

void RawStep(benchmark::State& state, unsigned choices) {
    const Layout layout = LayoutFor(static_cast<int>(state.range(0)));
    const int cubes = layout.Count();
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    std::unique_ptr<RawScene> scene;
    HeapMark mark;
    double total = 0, bullet = 0, releaseMs = 0;
    StepTimes times;
    int steps = kStepsPerScene;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            scene.reset();
            mark = HeapMark{};
            scene = std::make_unique<RawScene>(choices);
            scene->Build(layout);
            releaseMs = std::max(releaseMs, scene->releaseMs);
            steps = 0;
            state.ResumeTiming();
        }
        const double before = ThreadMs();
        scene->Step();
        times.Add(steps, ThreadMs() - before);
        if (++steps == 1) {
            total = mark.Total();
            bullet = mark.Bullet();
        }
    }
    times.Report(state);
    state.counters["release_ms"] = releaseMs;
    state.counters["bytes_per_cube"] = total / cubes;
    state.counters["engine_bytes_per_cube"] = (total - bullet) / cubes;
    state.counters["objects"] = scene->world.getNumCollisionObjects();
    state.counters["bpairs"] = scene->world.getPairCache()->getNumOverlappingPairs();
    state.counters["rest_tree_depth"] = RestingTreeDepth(&scene->broadphase);
}

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    RawStep(state, 0);
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Apply(StepSizes);

void BM_PhysicsStep_RawTuned(benchmark::State& state) {
    RawStep(state, kAllChoices);
}
BENCHMARK(BM_PhysicsStep_RawTuned)->Apply(StepSizes);

void BM_PhysicsStep_RawTuned_ProbesOnDemand(benchmark::State& state) {
    RawStep(state, kAllChoices | kProbesOnDemand);
}
BENCHMARK(BM_PhysicsStep_RawTuned_ProbesOnDemand)->Apply(StepSizes);

// The tuned scene without one of its choices, at 3,000 and 30,000 cubes; and without the two that change how
// pairs are tested (continuous collision, the trigger box test), at every size.
const bool g_WithoutOne = [] {
    benchmark::RegisterBenchmark("BM_PhysicsStep_RawTuned_NoNarrowphaseChoices", [](benchmark::State& state) {
        RawStep(state, kAllChoices & ~(kSweptBallOnly | kTriggerBoxTest));
    })->Apply(StepSizes);
    for (const NamedChoice& c : kRawChoices) {
        const unsigned choices = kAllChoices & ~static_cast<unsigned>(c.choice);
        benchmark::RegisterBenchmark((std::string("BM_PhysicsStep_RawTuned_No") + c.name).c_str(),
                                     [choices](benchmark::State& state) { RawStep(state, choices); })
            ->Arg(3000)
            ->Arg(30000)
            ->Iterations(kStepsPerScene)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
