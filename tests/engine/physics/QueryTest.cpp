/*
 * Checks what can be asked of the physics world and of the ropes in it: layer lookups, ray casts
 * against solids and triggers, the source of a mesh collider's shape, and a rope with the line
 * drawn along it. The ray tests place colliders in the fixture's scene and cast without stepping a
 * frame, so a query has to see the transforms as they stand. The rope tests share a rig that is
 * built inactive; a test places the end, activates the root and then runs frames, since the rope
 * takes its length from where the end lies at that moment. Expected distances are worked out by
 * hand from unit-sized shapes.
 */
#include <cmath>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rope.h"
#include "engine/render/LineRenderer.h"
#include "engine/shapes/Primitives.h"
#include "engine/shapes/RopeLine.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST(PhysicsLayers, TableNamesAndMasks) {
    const std::pair<const char*, int> names[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},      {"Cube", 8},          {"Player", 9},         {"Wall", 10}};
    for (auto [name, layer] : names) {
        EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
        EXPECT_EQ(Layers::LayerToName(layer), name);
        // A mask has one bit per layer number, so "Cube" at layer 8 gives 1 << 8 = 256.
        EXPECT_EQ(Layers::GetMask({name}), 1 << layer);
    }
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    // Layer 3 is a number without a name and 40 lies beyond the 32 bits of a mask; both must give
    // an empty name rather than fail.
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(40), "");
    // The unknown name must add no bit: its lookup yields -1, which cannot be used as a shift. The
    // result is 256 | 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Cube", "Player", "Nope"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(Layers::Collides(8, 9));
    // Capturing starts only here, so the one error counted belongs to the call with layer 32, the
    // first number past the valid 0 to 31.
    LogCapture capture;
    Layers::SetCollides(8, 32, false);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// One ray and its outcome. The distance is compared only when something is hit, so the 0 in the
// miss rows means nothing.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    int mask;
    const char* expected; // name of the hit object, or "" for none
    float distance;
};

TEST_F(PhysicsTest, RaycastHonoursMasksDistanceTriggersAndOrigins) {
    SceneObject* wall = Make("wall", Kind::Static, {0, 0, 5}, false);
    wall->SetLayer(Layers::NameToLayer("Wall"));
    SceneObject* cube = Make("cube", Kind::Kinematic, {0, 0, 8}, true); // a trigger
    cube->SetLayer(Layers::NameToLayer("Cube"));
    const int cubeMask = Layers::GetMask({"Cube"});
    // Both boxes are one unit deep, so the wall spans z 4.5 to 5.5 and the cube 7.5 to 8.5. A ray
    // starting inside a box ignores that box: from z = 5 the next face is 7.5, which is 2.5 away.
    // The row with direction length 2 still expects 4.5, so distances are in world units and not
    // in multiples of the direction.
    const RayCase cases[] = {
        {"hits the first", {0, 0, 0}, {0, 0, 1}, 100, Layers::kAllMask, "wall", 4.5f},
        {"stops short", {0, 0, 0}, {0, 0, 1}, 4.4f, Layers::kAllMask, "", 0},
        {"just reaches", {0, 0, 0}, {0, 0, 2}, 4.6f, Layers::kAllMask, "wall", 4.5f},
        {"mask skips the wall", {0, 0, 0}, {0, 0, 1}, 100, cubeMask, "cube", 7.5f},
        {"mask without either", {0, 0, 0}, {0, 0, 1}, 100, Layers::GetMask({"Player"}), "", 0},
        {"from inside the wall", {0, 0, 5}, {0, 0, 1}, 100, Layers::kAllMask, "cube", 2.5f},
        {"from inside the cube", {0, 0, 8}, {0, 0, -1}, 100, Layers::kAllMask, "wall", 2.5f},
        {"inside, nothing else", {0, 0, 8}, {0, 0, 1}, 100, cubeMask, "", 0},
        {"wrong way", {0, 0, 0}, {0, 0, -1}, 100, Layers::kAllMask, "", 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, Layers::kAllMask, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool any = World().Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
        // An empty expected name starts with the terminating zero, which makes this comparison "no
        // hit expected".
        EXPECT_EQ(any, *c.expected != 0);
        if (!any)
            continue;
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.origin.z + c.direction.Normalized().z * c.distance, 1e-3f);
        // The normal points back at the origin of the ray. Comparing z alone is enough because
        // these rays run along z and meet faces square to it.
        EXPECT_NEAR(hit.normal.z, -c.direction.Normalized().z, 1e-3f);
    }
}

// No frame runs between the changes and the casts, so the world has to take in new colliders,
// moves and scales at the time of the query.
TEST_F(PhysicsTest, RaycastSeesCollidersAddedOrMovedThisFrame) {
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, 10, Layers::kAllMask));
    SceneObject* cube = Primitives::CreateCube(scene);
    cube->GetTransform().SetPosition({3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 10, Layers::kAllMask, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    cube->GetTransform().SetPosition({6, 0, 0});
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 10, Layers::kAllMask, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    cube->GetTransform().SetLocalScale({3, 3, 3});
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 10, Layers::kAllMask, hit));
    // At scale 3 the half size is 1.5, so the near face moves from 5.5 to 6 - 1.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsTest, PrimitivesAreSolidWithoutBodies) {
    SceneObject* cube = Primitives::CreateCube(scene);
    SceneObject* sphere = Primitives::CreateSphere(scene);
    EXPECT_EQ(cube->Name(), "Cube");
    EXPECT_EQ(sphere->Name(), "Sphere");
    ASSERT_NE(cube->Get<BoxCollider>(), nullptr);
    ASSERT_NE(sphere->Get<SphereCollider>(), nullptr);
    EXPECT_EQ(cube->Get<BoxCollider>()->Size(), Vec3::One());
    EXPECT_EQ(sphere->Get<SphereCollider>()->GetBounds().Size(), Vec3::One());
    // The lookup by the base type must find the concrete box or sphere collider.
    EXPECT_FALSE(cube->Get<Collider>()->IsTrigger());
    EXPECT_FALSE(sphere->Get<Collider>()->IsTrigger());
    EXPECT_EQ(cube->Get<RigidBody>(), nullptr);
    EXPECT_EQ(sphere->Get<RigidBody>(), nullptr);
}

struct RopeRig {
    SceneObject* root;
    SceneObject* endObject;
    RigidBody* end;
    Rope* rope;
};

// Builds a rope from a fixed anchor at y = 5 to a small dynamic ball. The root is switched off
// before anything is added, so the caller can still place the end before the parts first become
// active; the caller must then activate the root itself.
RopeRig BuildRig(Scene& scene) {
    RopeRig r;
    r.root = scene.CreateObject("rig");
    r.root->SetActive(false);
    SceneObject* anchor = scene.CreateObject("anchor", r.root);
    anchor->GetTransform().SetPosition({0, 5, 0});
    anchor->Add<RigidBody>()->SetKinematic(true);
    r.endObject = scene.CreateObject("end", r.root);
    r.endObject->Add<SphereCollider>()->SetRadius(0.2f);
    r.end = r.endObject->Add<RigidBody>();
    r.rope = r.root->Add<Rope>();
    // Both ends are named while the rig is inactive, so the rope has them by the time it is first
    // enabled.
    r.rope->anchor = anchor->Get<RigidBody>();
    r.rope->end = r.end;
    return r;
}

struct MeshSourceCase {
    const char* name;
    MeshCollider* (*make)(Scene& scene, ResourceStore& store);
    float top; // where a ray down the middle hits, or NaN for no hit
};

MeshCollider* MeshFromAsset(Scene& scene, ResourceStore&) {
    auto* mesh = scene.CreateObject("mesh")->Add<MeshCollider>();
    mesh->SetSharedMesh(Mesh::Primitive(PrimitiveKind::Cube));
    return mesh;
}

// Goes through the stored-text route, where the mesh is named by a string field. A failed parse or
// instantiation comes back as null, which the test reports before using the collider.
MeshCollider* MeshFromTemplate(Scene&, ResourceStore& store) {
    auto t = Template::Parse(
        R"({"name": "mesh", "components": [{"type": "MeshCollider", "mesh": "primitive:Cube"}]})",
        "T/Mesh.prefab", &store);
    SceneObject* o = t ? Instantiate(t) : nullptr;
    return o ? o->Get<MeshCollider>() : nullptr;
}

MeshCollider* GivenMeshWins(Scene& scene, ResourceStore& store) {
    MeshCollider* mesh = MeshFromAsset(scene, store);
    // A flat quad at y = 0, its triangles wound so that their right-hand normals point up. The
    // stored sphere is set afterwards on purpose: the mesh given directly must win whatever the
    // order, so the ray has to hit at 0.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    mesh->SetSharedMesh(Mesh::Primitive(PrimitiveKind::Sphere));
    return mesh;
}

MeshCollider* NoMesh(Scene& scene, ResourceStore&) {
    return scene.CreateObject("mesh")->Add<MeshCollider>();
}

const MeshSourceCase kMeshSources[] = {
    {"Asset", MeshFromAsset, 1.f},
    {"TemplateField", MeshFromTemplate, 1.f},
    {"GivenMeshWins", GivenMeshWins, 0.f},
    {"None", NoMesh, std::nanf("")},
};

struct MeshSources : PhysicsTest, ::testing::WithParamInterface<MeshSourceCase> {};

TEST_P(MeshSources, ShapeComesFromTheGivenMeshOrTheStoredOne) {
    ResourceStore store;
    MeshCollider* mesh = GetParam().make(scene, store);
    ASSERT_NE(mesh, nullptr);
    mesh->GetTransform().SetLocalScale({2, 2, 2}); // the unit cube's top at y = 1
    const float top = GetParam().top;
    RaycastHit hit;
    const bool any = World().Raycast({0.1f, 5, 0.1f}, {0, -1, 0}, 10, Layers::kAllMask, hit);
    // NaN in the table stands for a miss, so the ray must hit exactly when the expected height is
    // a number.
    ASSERT_EQ(any, !std::isnan(top));
    if (any) {
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_NEAR(hit.point.y, top, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshSources, ::testing::ValuesIn(kMeshSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RopeEndPlacedWhileInactiveFliesWhenThrown) {
    RopeRig rig = BuildRig(scene);
    rig.endObject->GetTransform().SetPositionAndRotation({0, 2, 0}, Quat::Euler(0, 90, 0));
    rig.root->SetActive(true);
    Frames(1);
    ASSERT_TRUE(rig.rope->IsLaidOut());
    // The anchor is at y = 5 and the end was placed at y = 2 before activation, which gives a
    // length of 3.
    EXPECT_NEAR(rig.rope->Length(), 3.f, 1e-3f);
    ASSERT_EQ(rig.rope->Points().size(), 10u);
    EXPECT_NEAR(rig.rope->Points().front().y, 5.f, 1e-3f);
    EXPECT_NEAR(rig.rope->Points().back().y, rig.endObject->GetTransform().Position().y, 1e-3f);

    rig.end->WakeUp();
    rig.end->SetVelocity({});
    rig.end->AddImpulse({0, 0, 1});
    // Writing the velocity after the impulse must not discard the impulse. With a mass of 1 the
    // next step makes it 4 + 1 = 5 before the rope takes its share, so a speed above 4.5 proves
    // that both counted.
    rig.end->SetVelocity({0, 0, 4});
    Frames(1);
    EXPECT_GT(rig.end->Velocity().z, 4.5f);
    float maxZ = 0, maxReach = 0;
    // Maxima are kept over one second of flight because the end may already be swinging back by
    // the last frame.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        Vec3 p = rig.endObject->GetTransform().Position();
        maxZ = std::max(maxZ, p.z);
        maxReach = std::max(maxReach, Vec3::Distance(p, {0, 5, 0}));
    }
    EXPECT_GT(maxZ, 1.5f);           // it flew forward
    EXPECT_LT(maxReach, 3.f * 1.1f); // held by the rope
    // The segments trail along: the middle point is off the vertical line.
    EXPECT_GT(std::fabs(rig.rope->Points()[5].z), 0.1f);

    // Deactivating the rig and placing the end again lays the rope out afresh.
    rig.root->SetActive(false);
    EXPECT_FALSE(rig.rope->IsLaidOut());
    // The offset from the anchor is now (1, -1, 0), so the new length must be the square root of 2
    // and not the old 3.
    rig.endObject->GetTransform().SetPosition({1, 4, 0});
    rig.root->SetActive(true);
    Frames(1);
    EXPECT_NEAR(rig.rope->Length(), std::sqrt(2.f), 1e-3f);
}

TEST_F(PhysicsTest, RopeLetsGoWhenItsEndIsDestroyed) {
    RopeRig rig = BuildRig(scene);
    rig.endObject->GetTransform().SetPosition({0, 3, 0});
    rig.root->SetActive(true);
    Frames(2);
    ASSERT_TRUE(rig.rope->IsLaidOut());
    // The rope must let go at once, before another frame, and the later frames must not lay it out
    // again from an end that no longer exists.
    scene.DestroyNow(rig.endObject);
    EXPECT_FALSE(rig.rope->IsLaidOut());
    Frames(2);
    EXPECT_FALSE(rig.rope->IsLaidOut());
}

struct RopeLineCase {
    const char* name;
    bool onRopeObject; // else on an object of its own at (1, 0, 0), naming the rope
    bool worldSpace;
};

const RopeLineCase kRopeLines[] = {
    {"OnTheRopeObject", true, true},
    {"NamingTheRopeInLocalSpace", false, false},
};

struct RopeLines : PhysicsTest, ::testing::WithParamInterface<RopeLineCase> {};

TEST_P(RopeLines, FollowTheRopeEveryFrame) {
    const auto& c = GetParam();
    RopeRig rig = BuildRig(scene);
    rig.endObject->GetTransform().SetPosition({0, 2, 0});
    SceneObject* holder = rig.root;
    // On the rope's own object the line is given no rope and has to find the one beside it; on a
    // separate object it is told which rope to follow.
    if (!c.onRopeObject) {
        holder = scene.CreateObject("line");
        holder->GetTransform().SetPosition({1, 0, 0});
    }
    auto* line = holder->Add<LineRenderer>();
    line->worldSpace = c.worldSpace;
    auto* ropeLine = holder->Add<RopeLine>();
    if (!c.onRopeObject)
        ropeLine->rope = rig.rope;
    rig.root->SetActive(true);
    rig.end->SetVelocity({0, 0, 4});
    // In local space the holder's position has to be added back before comparing: the anchor at
    // (0, 5, 0) is stored in the line as (-1, 5, 0). The holder is neither turned nor scaled, so
    // adding is enough.
    const Vec3 offset = c.worldSpace ? Vec3{} : Vec3{1, 0, 0};
    std::vector<Vec3> previous;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        const std::vector<Vec3>& points = rig.rope->Points();
        // The sizes must match before the loop below indexes both lists, so a mismatch ends the
        // test here.
        ASSERT_EQ(line->points.size(), points.size()) << "frame " << frame;
        ASSERT_FALSE(points.empty());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(Vec3::Distance(line->points[i] + offset, points[i]), 0.f, 1e-4f) << "frame " << frame;
        if (frame > 0) {
            EXPECT_NE(line->points.back(), previous.back()) << "frame " << frame; // the end flies
        }
        previous = line->points;
    }
    // A named rope that goes takes its line with it.
    if (!c.onRopeObject) {
        // Only the rope component goes; its object and the line stay. The line must empty itself
        // in the next frame instead of keeping the last points.
        scene.DestroyNow(rig.rope);
        Frames(1);
        EXPECT_TRUE(line->points.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RopeLines, ::testing::ValuesIn(kRopeLines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
