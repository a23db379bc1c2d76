/*
 * Builds small scenes and checks the draw list that the render world makes of them. Enabled
 * cameras become passes in depth order, and the renderers on a camera's layers are grouped into
 * batches by mesh and material, split into opaque and transparent. Meshes drawn directly and
 * overlay lists from registered sources join the same passes. Building a list can be repeated
 * without changing the result, whereas rendering uses up the direct draws, which can afterwards be
 * seen only by rebuilding the rendered frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

namespace {
struct DrawListTest : ::testing::Test {
    AssembledScene scene;
    // Initialised from scene, so it has to be declared after it: members are set up in the order
    // of declaration.
    RenderWorld& world = RenderWorld::Of(scene);
    std::shared_ptr<Material> red = std::make_shared<Material>(Color{1, 0, 0});
    std::shared_ptr<Material> blue = std::make_shared<Material>(Color{0, 0, 1});

    // The mask has one bit per layer: -1 takes in every layer, 0 none, and 1 << 5 only layer 5.
    Camera* AddCamera(float depth, int mask) {
        Camera* c = scene.CreateObject("cam")->Add<Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    }
    MeshRenderer* Cube(std::shared_ptr<Material> m, int layer = 0) {
        SceneObject* o = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
        o->SetLayer(layer);
        MeshRenderer* r = o->Get<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // Returns a reference, so the tests finish reading one list before they ask for the next.
    const FrameDrawList& Build() { return world.BuildFrame(scene, 100, 200); }
    // Counts renderer instances in both lists of a pass; overlays are not included.
    static size_t Instances(const CameraPass& p) {
        size_t n = 0;
        for (auto& b : p.opaque)
            n += b.instances.size();
        for (auto& b : p.transparent)
            n += b.instances.size();
        return n;
    }
};
} // namespace

TEST_F(DrawListTest, RenderersSharingMeshAndMaterialBecomeOneBatch) {
    AddCamera(0, -1);
    for (int i = 0; i < 50; ++i)
        Cube(red)->GetTransform().SetPosition({float(i), 0, 0});
    for (int i = 0; i < 30; ++i)
        Cube(blue);
    const FrameDrawList& f = Build();
    ASSERT_EQ(f.passes.size(), 1u);
    // Eighty cubes need only two batches, as they share the cube mesh and differ in material
    // alone.
    ASSERT_EQ(f.passes[0].opaque.size(), 2u);
    EXPECT_EQ(f.passes[0].opaque[0].instances.size(), 50u);
    EXPECT_EQ(f.passes[0].opaque[1].instances.size(), 30u);
    // m[12] is the x translation. The eighth red cube was placed at x = 7, so instances keep the
    // order of creation within their batch.
    EXPECT_FLOAT_EQ(f.passes[0].opaque[0].instances[7].model.m[12], 7.f);
    EXPECT_EQ(f.DrawCalls(), 3); // sky + two batches
    EXPECT_EQ(f.width, 100);
    // Rebuilding gives the same list, not an accumulation.
    EXPECT_EQ(Build().InstanceCount(), 80u);
}

TEST_F(DrawListTest, OwnMaterialCopyChangesOneRendererOnly) {
    AddCamera(0, -1);
    MeshRenderer* a = Cube(red);
    MeshRenderer* b = Cube(red);
    // The first GetMaterial call gives this renderer a copy of the shared material and later calls
    // return that same copy. SharedMaterial only reads, so b stays on red.
    std::shared_ptr<Material> own = a->GetMaterial();
    own->SetColor({0, 1, 0});
    EXPECT_EQ(a->GetMaterial(), own); // made once
    EXPECT_EQ(red->GetColor(), (Color{1, 0, 0}));
    EXPECT_EQ(b->SharedMaterial(), red);
    // The two cubes no longer share a material, so one batch has become two.
    EXPECT_EQ(Build().passes[0].opaque.size(), 2u);

    // A clone of `a` starts with a's colours but gets its own copy when it asks for one.
    SceneObject* copy = scene.Clone(*a->Owner());
    MeshRenderer* c = copy->Get<MeshRenderer>();
    EXPECT_EQ(c->SharedMaterial()->GetColor(), (Color{0, 1, 0}));
    c->GetMaterial()->SetColor({1, 1, 0});
    // If the clone had written to the material it started with, this would now be yellow.
    EXPECT_EQ(own->GetColor(), (Color{0, 1, 0}));
}

// Each object before the last cube lacks one thing needed for drawing: an enabled renderer, an
// active owner, its existence, a mesh, or a mesh filter that was never added or was removed. Only
// the last cube counts, until the disabled renderer is switched back on.
TEST_F(DrawListTest, WhatIsLeftOut) {
    AddCamera(0, -1);
    MeshRenderer* disabled = Cube(red);
    disabled->SetEnabled(false);
    Cube(red)->Owner()->SetActive(false);
    MeshRenderer* destroyed = Cube(red);
    scene.DestroyNow(destroyed->Owner());
    Cube(red)->Owner()->Get<MeshFilter>()->mesh = nullptr;
    SceneObject* noFilter = scene.CreateObject("bare");
    noFilter->Add<MeshRenderer>();
    MeshRenderer* removedFilter = Cube(red);
    scene.DestroyNow(removedFilter->Owner()->Get<MeshFilter>());
    Cube(red);
    EXPECT_EQ(Build().InstanceCount(), 1u);
    disabled->SetEnabled(true);
    EXPECT_EQ(Build().InstanceCount(), 2u);
}

TEST_F(DrawListTest, CamerasDrawTheirLayersInDepthOrder) {
    // Created first but with the higher depth, so the pass order below can only come from depth.
    Camera* ui = AddCamera(5, 1 << 5);
    // A camera that clears only depth draws no sky, which keeps the level's picture beneath it and
    // leaves its batch as its one draw call.
    ui->clearFlags = ClearFlags::DepthOnly;
    Camera* level = AddCamera(-1, ~(1 << 5));
    Cube(red, 0);
    // Layers 0 and 8 both pass the level camera's mask, and these two red cubes still share one
    // batch: the layer decides who sees an object, not how it is grouped.
    Cube(red, 8);
    Cube(blue, 5);
    const FrameDrawList& f = Build();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].camera, level);
    EXPECT_EQ(Instances(f.passes[0]), 2u);
    EXPECT_EQ(f.passes[1].camera, ui);
    ASSERT_EQ(Instances(f.passes[1]), 1u);
    EXPECT_EQ(f.passes[1].opaque[0].material, blue.get());
    EXPECT_EQ(f.DrawCalls(), 1 + 1 + 1); // level sky, level batch, ui batch
    ui->SetEnabled(false);
    EXPECT_EQ(Build().passes.size(), 1u);
}

TEST_F(DrawListTest, TransparentMaterialsDrawAfterOpaque) {
    AddCamera(0, -1);
    auto glass = std::make_shared<Material>(Color{1, 1, 1, 0.5f});
    glass->transparent = true;
    // Added before the red cube, so the split cannot be an effect of creation order.
    Cube(glass);
    Cube(red);
    const FrameDrawList& f = Build();
    ASSERT_EQ(f.passes[0].opaque.size(), 1u);
    ASSERT_EQ(f.passes[0].transparent.size(), 1u);
    EXPECT_EQ(f.passes[0].transparent[0].material, glass.get());
}

TEST_F(DrawListTest, ImmediateDrawsLastOneFrameOnTheirLayer) {
    Camera* cam = AddCamera(0, 1 << 3);
    (void)cam;
    auto mesh = Mesh::Primitive(PrimitiveKind::Sphere);
    world.DrawMesh(mesh, Mat4::Translate({0, 2, 0}), red, 3);
    world.DrawMesh(mesh, Mat4::Identity(), red, 4);     // not drawn by this camera
    world.DrawMesh(mesh, Mat4::Identity(), nullptr, 3); // nothing to draw with
    const FrameDrawList& f = Build();
    ASSERT_EQ(f.InstanceCount(), 1u);
    EXPECT_EQ(f.passes[0].opaque[0].mesh, mesh.get());
    EXPECT_FLOAT_EQ(f.passes[0].opaque[0].instances[0].model.m[13], 2.f);
    // Ends the frame for direct draws: a new build no longer has them, but the rendered frame can
    // still be rebuilt with its one sphere.
    world.OnRender(scene);
    EXPECT_EQ(Build().InstanceCount(), 0u);
    EXPECT_EQ(world.RebuildRenderedFrame(scene, 100, 200).InstanceCount(), 1u);
}

// Draws its mesh at the frame's number, each frame.
class FrameMarker : public Component {
    HOP_COMPONENT(FrameMarker, Component)
  public:
    std::shared_ptr<Mesh> mesh = Mesh::Primitive(PrimitiveKind::Sphere);
    std::shared_ptr<Material> material = std::make_shared<Material>(Color{0, 1, 0});
    void OnFrame() override {
        // The x position records the frame number, so a draw found later tells which frame asked
        // for it.
        RenderWorld::Of(GetScene())
            .DrawMesh(mesh, Mat4::Translate({static_cast<float>(Time::FrameCount()), 0, 0}), material, 0);
    }
};
HOP_REGISTER(FrameMarker)

TEST_F(DrawListTest, ImmediateDrawsOfAFrameNotRenderedAreDropped) {
    AddCamera(0, -1);
    scene.CreateObject("marker")->Add<FrameMarker>();
    // Three frames caught up, the picture of the last one drawn: only its draw is in it.
    scene.Advance(1.f / 60);
    scene.Advance(1.f / 60);
    scene.Advance(1.f / 60);
    auto mesh = Mesh::Primitive(PrimitiveKind::Cube);
    world.DrawMesh(mesh, Mat4::Identity(), red, 0); // drawn between frames: kept for the next rendering
    scene.Render();
    const FrameDrawList& f = world.RebuildRenderedFrame(scene, 100, 200);
    // The third frame's sphere and the cube. Had the draws of the skipped frames been kept, there
    // would be four.
    ASSERT_EQ(f.InstanceCount(), 2u);
    // Told apart by mesh, so the order of the batches does not matter.
    for (const DrawBatch& b : f.passes[0].opaque)
        if (b.mesh != mesh.get()) {
            EXPECT_FLOAT_EQ(b.instances[0].model.m[12], 3.f) << "the third frame's draw";
        }
    // Frames that are all rendered each keep their own draw.
    scene.Frame(1.f / 60);
    // The cube was used up by the rendering before, leaving only the new frame's sphere.
    EXPECT_EQ(world.RebuildRenderedFrame(scene, 100, 200).InstanceCount(), 1u);
}

TEST_F(DrawListTest, OverlaysGoToTheirCameraInSortingOrder) {
    Camera* a = AddCamera(0, -1);
    Camera* off = AddCamera(1, -1);
    off->SetEnabled(false);
    // A mask of 0 hides all layers, yet the camera still gets a pass and its overlay.
    const Camera* b = AddCamera(2, 0);
    int seenW = 0, seenH = 0;
    // The source runs inside Build() and is given the size of the frame being built. It hands over
    // five lists: two for a in the wrong order, one for b, one for the disabled camera and one
    // without a camera.
    world.AddOverlaySource([&, a, b, off](Scene&, int w, int h, std::vector<OverlayList>& out) {
        seenW = w;
        seenH = h;
        OverlayList l;
        l.batches.resize(1);
        l.camera = a;
        l.sortingOrder = 9;
        out.push_back(l);
        l.sortingOrder = 2;
        out.push_back(l);
        l.camera = b;
        out.push_back(l);
        l.camera = off;
        out.push_back(l);
        l.camera = nullptr;
        out.push_back(l);
    });
    const FrameDrawList& f = Build();
    EXPECT_EQ(seenW, 100);
    EXPECT_EQ(seenH, 200);
    ASSERT_EQ(f.passes.size(), 2u);
    ASSERT_EQ(f.passes[0].overlays.size(), 2u);
    EXPECT_EQ(f.passes[0].overlays[0]->sortingOrder, 2);
    EXPECT_EQ(f.passes[0].overlays[1]->sortingOrder, 9);
    EXPECT_EQ(f.passes[1].overlays.size(), 1u);
    // Only the list without a camera goes on top of everything. The disabled camera's list is
    // dropped, not moved here.
    EXPECT_EQ(f.topOverlays.size(), 1u);
}
