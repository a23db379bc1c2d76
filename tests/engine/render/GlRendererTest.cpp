#include <gtest/gtest.h>

#include "support/OffscreenGl.h"

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

namespace {
// Draws into an offscreen GL context and reads pixels back: checks what the eye would.
struct GlRendererTest : ::testing::Test {
    OffscreenGl context;
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(context.Open()); }
    void TearDown() override { context.Close(); }
    // Rows count from the top and hold w pixels of four bytes: x = 3, y = 3 at width 64 is byte (3
    // * 64 + 3) * 4 = 780. The caller keeps x and yFromTop inside the image.
    static const uint8_t* Pixel(const std::vector<uint8_t>& rgba, int w, int x, int yFromTop) {
        return &rgba[(static_cast<size_t>(yFromTop) * w + x) * 4];
    }
};
} // namespace

TEST_F(GlRendererTest, CubeOverlayAndClearLandWhereExpected) {
    const int w = 64, h = 96;
    Scene scene;
    scene.GetScreen().SetSize(w, h);
    SceneObject* camObj = scene.CreateObject("cam");
    camObj->GetTransform().SetPosition({0, 0, -5});
    Camera* cam = camObj->Add<Camera>();
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 0, 1};
    SceneObject* cube = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
    cube->Get<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Color{0, 1, 0}, Shading::Unlit));

    // A 2x1 texture, left texel blue and right texel white, on a quad over the top-left corner.
    auto tex = std::make_shared<Texture>();
    tex->width = 2;
    tex->height = 1;
    tex->rgba = {0, 0, 255, 255, 255, 255, 255, 255};
    tex->smooth = false;
    RenderWorld& world = scene.EnsureSystem<RenderWorld>();
    world.AddOverlaySource([&](Scene&, int sw, int sh, std::vector<OverlayList>& out) {
        OverlayList l;
        OverlayBatch b;
        b.texture = tex;
        // Overlay y grows upwards: with sh = 96 the quad spans y 88 to 96, the top eight rows of
        // the image.
        float x0 = 0, x1 = 16, y0 = static_cast<float>(sh - 8), y1 = static_cast<float>(sh);
        Color c = Color::White();
        OverlayVertex v[4] = {{x0, y0, 0, 1, c}, {x1, y0, 1, 1, c}, {x1, y1, 1, 0, c}, {x0, y1, 0, 0, c}};
        for (int i : {0, 1, 2, 0, 2, 3})
            b.vertices.push_back(v[i]);
        l.batches.push_back(b);
        out.push_back(l);
        (void)sw;
    });
    const FrameDrawList& frame = world.BuildFrame(scene, w, h);
    std::vector<uint8_t> px;
    ASSERT_TRUE(context.gl->Capture(frame, px));
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h * 4));

    const uint8_t* centre = Pixel(px, w, w / 2, h / 2);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255); // the cube's front face (culling keeps it)
    const uint8_t* bottom = Pixel(px, w, w / 2, h - 2);
    EXPECT_EQ(bottom[0], 255); // background
    EXPECT_EQ(bottom[1], 0);
    // The quad is 16 pixels wide and its texture unsmoothed, so columns 0 to 7 show the left texel
    // and 8 to 15 the right one.
    const uint8_t* left = Pixel(px, w, 3, 3);
    EXPECT_EQ(left[2], 255);
    EXPECT_EQ(left[0], 0); // blue texel at the top-left of the image
    const uint8_t* right = Pixel(px, w, 12, 3);
    EXPECT_EQ(right[0], 255);
    EXPECT_EQ(right[1], 255);
    // One call for the cube and one for the overlay's single batch.
    EXPECT_EQ(context.gl->LastDrawCalls(), 2);
}

// The GL copy of a texture lives as long as the texture: drawn textures are uploaded once, one that is gone
// has its copy deleted in the next frame, and a live texture kept off screen keeps its copy.
TEST_F(GlRendererTest, TexturesThatAreGoneLoseTheirGlCopy) {
    const int w = 32, h = 32;
    Scene scene;
    scene.GetScreen().SetSize(w, h);
    std::vector<std::shared_ptr<Texture>> drawn;
    RenderWorld& world = scene.EnsureSystem<RenderWorld>();
    world.AddOverlaySource([&](Scene&, int, int, std::vector<OverlayList>& out) {
        OverlayList l;
        for (const auto& t : drawn) {
            OverlayBatch b;
            b.texture = t;
            const Color c = Color::White();
            for (OverlayVertex v :
                 {OverlayVertex{0, 0, 0, 0, c}, OverlayVertex{8, 0, 1, 0, c}, OverlayVertex{8, 8, 1, 1, c}})
                b.vertices.push_back(v);
            l.batches.push_back(b);
        }
        out.push_back(l);
    });
    auto texture = [] {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 1;
        t->rgba = {10, 20, 30, 255};
        return t;
    };
    std::vector<uint8_t> px;
    auto draw = [&] { ASSERT_TRUE(context.gl->Capture(world.BuildFrame(scene, w, h), px)); };
    const GlRenderer::LiveObjects before = context.gl->Live();

    std::shared_ptr<Texture> kept = texture();
    drawn = {texture(), texture(), kept};
    draw();
    EXPECT_EQ(context.gl->Live().textures, before.textures + 3);
    draw(); // drawn again: nothing new
    EXPECT_EQ(context.gl->Live().textures, before.textures + 3);

    drawn = {}; // two are gone, one is kept off screen
    draw();
    EXPECT_EQ(context.gl->Live().textures, before.textures + 1);
    drawn = {kept};
    draw();
    EXPECT_EQ(context.gl->Live().textures, before.textures + 1);

    for (int level = 0; level < 5; ++level) { // a new screen's art every time
        drawn = {texture(), texture()};
        draw();
    }
    drawn = {};
    kept.reset();
    draw();
    EXPECT_EQ(context.gl->Live().textures, before.textures);
    EXPECT_EQ(context.gl->Live().buffers, before.buffers);
}
