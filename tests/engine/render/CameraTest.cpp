/*
 * Holds the camera's point conversions to a table of worked cases, then puts the same cases
 * through the projection and view matrices, so drawing and conversion cannot drift apart. A
 * fixture builds a camera per case in one scene and resizes that scene's screen to match. The
 * remaining tests cover the ray through a pixel, the lookup of the main camera and the shake,
 * which is measured by comparing a built frame's projection with one taken at rest.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One row gives a screen, a camera pose and a world point with its expected viewport point. The
// viewport runs from 0 to 1 from the lower left, and its z is the distance ahead of the camera in
// world units. fovOrSize is the vertical field of view in degrees, or half the view's height when
// ortho is set.
struct ConversionCase {
    const char* name;
    int screenW, screenH;
    bool ortho;
    float fovOrSize;
    Vec3 camPos, camEuler;
    Vec3 world, viewport;
};

// In the portrait row half the height at distance 10 is 10 * tan(30) = 5.77, so that offset lands
// on y = 1 whatever the aspect. In the corner row half the width is 1080 * 1080 / 1920 = 607.5,
// which is the 0.5625 factor.
const ConversionCase kCases[] = {
    {"centre ahead", 1000, 1000, false, 90, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
    {"right edge at 45 degrees", 1000, 1000, false, 90, {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {1, 0.5f, 10}},
    {"upper left quarter", 1000, 1000, false, 90, {0, 0, 0}, {0, 0, 0}, {-5, 5, 10}, {0.25f, 0.75f, 10}},
    {"portrait widens nothing vertically",
     1080,
     1920,
     false,
     60,
     {1, 2, 3},
     {0, 0, 0},
     {1, 2 + 10 * 0.57735027f, 13},
     {0.5f, 1, 10}},
    {"turned to +x", 1000, 1000, false, 90, {0, 0, 0}, {0, 90, 0}, {10, 0, -10}, {1, 0.5f, 10}},
    {"behind the camera has negative z",
     1000,
     1000,
     false,
     90,
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, -4},
     {0.5f, 0.5f, -4}},
    {"ui camera centre", 1080, 1920, true, 1080, {540, 960, 10}, {0, 0, 0}, {540, 960, 20}, {0.5f, 0.5f, 10}},
    {"ui camera corner",
     1080,
     1920,
     true,
     1080,
     {540, 960, 10},
     {0, 0, 0},
     {540 + 1080 * 0.5625f, 960 - 1080, 15},
     {1, 0, 5}},
};

struct CameraTest : ::testing::Test {
    Scene scene;
    // Cameras from earlier cases stay in the scene, but the screen has the size of the latest one,
    // so a case has to finish with its camera before the next call.
    Camera* Make(const ConversionCase& c) {
        scene.GetScreen().SetSize(c.screenW, c.screenH);
        SceneObject* o = scene.CreateObject("cam");
        o->GetTransform().SetPosition(c.camPos);
        o->GetTransform().SetEulerAngles(c.camEuler);
        Camera* cam = o->Add<Camera>();
        cam->orthographic = c.ortho;
        if (c.ortho)
            cam->orthographicSize = c.fovOrSize;
        else
            cam->fieldOfView = c.fovOrSize;
        return cam;
    }
};
} // namespace

TEST_F(CameraTest, WorldToViewportAndBack) {
    for (const ConversionCase& c : kCases) {
        Camera* cam = Make(c);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-3f, c.name);
        // The way back is tried only for points in front of the camera.
        if (c.viewport.z > 0)
            ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 2e-3f, c.name);
        Vec3 screen = cam->WorldToScreenPoint(c.world);
        // Screen points are viewport points scaled to pixels with z unchanged: (0.25, 0.75) on a
        // 1000 by 1000 screen is (250, 750).
        ExpectNear(screen, {c.viewport.x * c.screenW, c.viewport.y * c.screenH, c.viewport.z}, 0.5f, c.name);
        if (c.viewport.z > 0)
            ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 2e-2f, c.name);
    }
}

TEST_F(CameraTest, ViewProjectionAgreesWithViewportConversion) {
    // The matrices the renderer draws with must put a point where the conversions say it is.
    for (const ConversionCase& c : kCases) {
        if (c.viewport.z <= 0)
            continue;
        Camera* cam = Make(c);
        // The view matrix applies first, then the projection. The result is compared without a
        // further divide, so MultiplyPoint has to include the one by w.
        Vec3 ndc = (cam->ProjectionMatrix() * cam->ViewMatrix()).MultiplyPoint(c.world);
        // Clip space runs from -1 to 1 and the viewport from 0 to 1, so -0.5 becomes 0.25.
        EXPECT_NEAR((ndc.x + 1) / 2, c.viewport.x, 1e-3f) << c.name;
        EXPECT_NEAR((ndc.y + 1) / 2, c.viewport.y, 1e-3f) << c.name;
        EXPECT_GT(ndc.z, -1.f) << c.name;
        EXPECT_LT(ndc.z, 1.f) << c.name;
    }
}

TEST_F(CameraTest, RayThroughScreenCentreLooksForward) {
    // Picked by index: this is the row turned to +x, and the expected direction depends on it. Its
    // screen is 1000 by 1000, which makes (500, 500) the centre.
    Camera* cam = Make(kCases[4]);
    CameraRay r = cam->ScreenPointToRay({500, 500});
    ExpectNear(r.direction, {1, 0, 0}, 1e-4f, "direction");
    // The ray starts on the near plane, not at the camera, which stands at the origin here.
    EXPECT_NEAR(r.origin.x, cam->nearClip, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledTaggedOne) {
    scene.GetScreen().SetSize(100, 100);
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject* plain = scene.CreateObject("plain");
    plain->Add<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject* tagged = scene.CreateObject("main");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->Add<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again so that the null below comes from the destruction and not from the disabling.
    main->SetEnabled(true);
    scene.DestroyNow(tagged);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// A shake moves the drawn picture by pixels of the frame, never the camera; it fades to nothing in its time,
// a weaker one does not cut a stronger one short, and it can be stopped.
TEST(CameraShakeTest, MovesThePictureNotTheCameraAndFades) {
    Scene scene;
    scene.GetScreen().SetSize(1080, 1920);
    auto* cam = scene.CreateObject("cam")->Add<Camera>();
    cam->GetTransform().SetPosition({1, 2, 3});
    RenderWorld& world = scene.EnsureSystem<RenderWorld>();
    // Taken before any shake starts, as the reference that shift() subtracts.
    const Mat4 still = cam->ProjectionMatrix();
    auto drawn = [&] { return world.BuildFrame(scene, 1080, 1920).passes.at(0).projection; };
    auto shift = [&] {
        // Where the picture's centre lands, in pixels from the unshaken centre.
        const Vec3 ahead = cam->GetTransform().Position() + Vec3(0, 0, 10);
        const Mat4 view = cam->ViewMatrix();
        const Vec3 a = drawn().MultiplyPoint(view.MultiplyPoint(ahead));
        const Vec3 b = still.MultiplyPoint(view.MultiplyPoint(ahead));
        // Clip space is two units across, so half the frame size turns a difference into pixels:
        // 0.01 in x is 5.4 pixels.
        return Vec2((a.x - b.x) * 540, (a.y - b.y) * 960);
    };
    EXPECT_FALSE(cam->Shaking());
    EXPECT_EQ(shift(), Vec2());
    cam->Shake(20, 0.2f);
    EXPECT_TRUE(cam->Shaking());
    float largest = 0;
    // Six frames take 0.1 s, half of the shake's 0.2 s, so the strong shake is still running when
    // the weak one is asked for.
    for (int i = 0; i < 6; ++i) {
        const Vec2 s = shift();
        largest = std::max(largest, std::max(std::fabs(s.x), std::fabs(s.y)));
        EXPECT_LE(std::fabs(s.x), 20.01f);
        scene.Frame(1.f / 60.f);
    }
    EXPECT_GT(largest, 4.f) << "the picture moves by pixels";
    EXPECT_EQ(cam->GetTransform().Position(), Vec3(1, 2, 3)) << "the camera itself stays";
    cam->Shake(2, 1.f);
    EXPECT_LT(scene.GetClock().realNow, 0.2);
    EXPECT_TRUE(cam->Shaking());
    // Fourteen frames in all make 0.23 s: past the end of the first shake, but far short of the
    // second's full second.
    for (int i = 0; i < 8; ++i)
        scene.Frame(1.f / 60.f);
    EXPECT_FALSE(cam->Shaking()) << "the weaker shake did not replace the stronger one";
    EXPECT_EQ(shift(), Vec2());
    cam->Shake(10, 1.f);
    cam->StopShake();
    EXPECT_FALSE(cam->Shaking());
    EXPECT_EQ(shift(), Vec2());
}
