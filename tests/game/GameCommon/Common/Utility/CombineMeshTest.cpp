/*
 * Checks that the active child meshes of an object are baked into one mesh in that object's local
 * space, and that this mesh is drawn while the component is enabled and has both a mesh and a
 * material. Merging switches the source children off, so the combined mesh replaces them on
 * screen. The drawing test counts instances in a rebuilt frame after each change of state.
 */
#include <gtest/gtest.h>

#include "GameCommon/Common/Utility/CombineMesh.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

namespace {
struct CombineMeshTest : ::testing::Test {
    // Must stay the first member, since the ones below are built from it in order of declaration.
    AssembledScene scene;
    RenderWorld& world = RenderWorld::Of(scene);
    SceneObject* root = scene.CreateObject("combined");
    CombineMesh* combine = root->Add<CombineMesh>();

    // Attaches the cube with its local scale unchanged, then places it in world space, so a scaled
    // parent changes the local position: x = 14 under a parent at 10 with scale 2 is local x = 2.
    SceneObject* Cube(Vec3 position, SceneObject* parent) {
        SceneObject* o = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
        o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->GetTransform().SetPosition(position);
        return o;
    }
    // Instances drawn in the last rendered frame.
    size_t Drawn() { return world.RebuildRenderedFrame(scene, 100, 200).InstanceCount(); }
};
} // namespace

TEST_F(CombineMeshTest, MergesActiveChildMeshesInItsOwnSpace) {
    root->GetTransform().SetPosition({10, 0, 0});
    root->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* a = Cube({10, 0, 0}, root);
    SceneObject* b = Cube({14, 0, 0}, root);
    b->GetTransform().SetLocalScale({1, 3, 1});
    // An inactive child must be left out, which the count of two cubes' vertices below confirms.
    SceneObject* hidden = Cube({0, 0, 0}, root);
    hidden->SetActive(false);
    const auto& cube = *Mesh::Primitive(PrimitiveKind::Cube);

    combine->Init();
    const auto& mesh = *combine->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 2 * cube.vertices.size());
    ASSERT_EQ(mesh.triangles.size(), 2 * cube.triangles.size());
    EXPECT_EQ(mesh.uvs.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    // The cubes keep their local scale under the scaled combiner; the second sits 4 world units (2 local
    // units) beyond the first, which is at the combiner's origin, and is stretched along y.
    const size_t n = cube.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(mesh.vertices[i], cube.vertices[i]);
        EXPECT_EQ(mesh.vertices[n + i], Vec3::Scale(cube.vertices[i], {1, 3, 1}) + Vec3(2, 0, 0));
    }
    // The second cube's vertices follow the first's n, so its indices are shifted by n.
    for (size_t i = 0; i < cube.triangles.size(); ++i)
        EXPECT_EQ(mesh.triangles[cube.triangles.size() + i], cube.triangles[i] + n);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(root->Get<MeshFilter>()->mesh, combine->GetMesh());
    // Along x the cubes span -0.5 to 0.5 and 1.5 to 2.5, which makes 3; the stretch gives 3 along
    // y.
    EXPECT_EQ(mesh.bounds.Size(), Vec3(3, 3, 1));

    // Nothing is left to merge: the combined mesh becomes empty.
    combine->Init();
    EXPECT_TRUE(combine->GetMesh()->vertices.empty());
}

TEST_F(CombineMeshTest, DrawsEveryFrameOnlyWithMaterialAndMesh) {
    scene.CreateObject("camera")->Add<Camera>();
    root->SetLayer(3);
    Cube({0, 0, 0}, root)->SetLayer(0);
    scene.Frame(0.016f);
    EXPECT_EQ(Drawn(), 1u); // the child cube itself

    combine->Init();
    scene.Frame(0.016f);
    EXPECT_EQ(Drawn(), 0u); // no material: nothing drawn

    combine->mat = std::make_shared<Material>(Color{1, 0, 0});
    scene.Frame(0.016f);
    EXPECT_EQ(Drawn(), 1u);
    scene.Frame(0.016f);
    // Still one instance: the draws of successive frames do not pile up.
    EXPECT_EQ(Drawn(), 1u);

    combine->Clear();
    // Clearing leaves no mesh at all, unlike merging nothing, which leaves an empty one.
    EXPECT_EQ(combine->GetMesh(), nullptr);
    scene.Frame(0.016f);
    EXPECT_EQ(Drawn(), 0u);

    combine->Init();
    combine->SetEnabled(false);
    scene.Frame(0.016f);
    EXPECT_EQ(Drawn(), 0u);
}
