/*
 * Measures how much of a sphere a camera can see past boxes and screen overlays. A scene object
 * places the boxes and overlays, then builds a 100 x 200 frame and hands its draw list to
 * SphereSight with the renderers and materials to ignore. Whatever should count must therefore be
 * in the scene before the frame is built. One test checks the visible share of a sphere, the other
 * checks single points.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SphereSight.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

namespace {

// A camera at the origin looking along +z at a sphere of radius 0.5 five units ahead, and what stands
// between them.
struct SightScene {
    Scene scene;
    // Initialised from the scene, so it must stay declared after it.
    RenderWorld& world = scene.EnsureSystem<RenderWorld>();
    Camera* camera = nullptr;
    MeshRenderer* ball = nullptr;
    // Renderers that belong to the sphere and so do not count as hiding it.
    std::vector<Renderer*> own;
    // Materials that hide nothing, even when drawn opaque.
    std::vector<const Material*> seeThrough;
    SightScene() {
        SceneObject* cam = scene.CreateObject("cam");
        camera = cam->Add<Camera>();
        camera->fieldOfView = 60;
        // The drawn body is a unit cube around the sphere. Its front face, at z 4.5, lies before
        // the sphere's surface, so without the entry in the own list it would hide what is
        // measured.
        ball = Box({0, 0, 5}, {1, 1, 1});
        ball->Owner()->GetTransform().SetLocalScale({1, 1, 1});
        own.push_back(ball);
    }
    MeshRenderer* Box(Vec3 at, Vec3 size, bool transparent = false) {
        SceneObject* o = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetLocalScale(size);
        // Each box gets a material of its own, so listing one as see-through does not exempt the
        // other boxes.
        auto m = std::make_shared<Material>(Color{0.2f, 0.2f, 0.2f, transparent ? 0.4f : 1.f});
        m->transparent = transparent;
        o->Get<MeshRenderer>()->SetSharedMaterial(m);
        return o->Get<MeshRenderer>();
    }
    // A screen rectangle drawn over everything, in pixels of the 100 x 200 frame.
    void Overlay(float x0, float y0, float x1, float y1, float alpha) {
        // Captures by value because the source runs later, when the frame is built, after these
        // parameters are gone.
        world.AddOverlaySource([=](Scene&, int, int, std::vector<OverlayList>& out) {
            OverlayList list;
            OverlayBatch batch;
            const Color c{1, 1, 1, alpha};
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
                batch.vertices.push_back({x, y, 0, 0, c});
            list.batches.push_back(std::move(batch));
            out.push_back(std::move(list));
        });
    }
    float Share() {
        // Built here and not in the constructor, so that it holds everything the case has added.
        const FrameDrawList& frame = world.BuildFrame(scene, 100, 200);
        return SphereSight(frame, *camera, own, seeThrough).VisibleShare({0, 0, 5}, 0.5f);
    }
};

} // namespace

TEST(SphereSight, CountsTheShareOfTheSphereThatNothingHides) {
    struct Case {
        const char* what;
        std::function<void(SightScene&)> setUp;
        // Inclusive bounds. Equal ones demand an exact share; partly hidden spheres get a range,
        // such as 0.35 to 0.65 around a half.
        float lo, hi;
    };
    const Case cases[] = {
        {"nothing in the way", [](SightScene&) {}, 1, 1},
        {"an opaque wall in front",
         [](SightScene& s) {
             s.Box({0, 0, 3}, {3, 3, 0.1f});
         },
         0, 0},
        {"a translucent wall in front",
         [](SightScene& s) {
             s.Box({0, 0, 3}, {3, 3, 0.1f}, true);
         },
         1, 1},
        {"a wall behind",
         [](SightScene& s) {
             s.Box({0, 0, 7}, {3, 3, 0.1f});
         },
         1, 1},
        {"a wall hiding the left half",
         [](SightScene& s) {
             // Spans x from -3 to 0, so its right edge lies on the line from the camera to the
             // sphere's centre.
             s.Box({-1.5f, 0, 3}, {3, 3, 0.1f});
         },
         0.35f, 0.65f},
        {"a thin post in front",
         [](SightScene& s) {
             // Projected to the sphere's distance the post is about 0.06 * 5 / 2.97 = 0.1 wide
             // against a diameter of 1, which hides roughly an eighth.
             s.Box({0, 0, 3}, {0.06f, 3, 0.06f});
         },
         0.7f, 0.97f},
        {"a wall that is the sphere's own",
         [](SightScene& s) {
             s.own.push_back(s.Box({0, 0, 3}, {3, 3, 0.1f}));
         },
         1, 1},
        {"a wall of a material that hides nothing",
         [](SightScene& s) {
             s.seeThrough.push_back(s.Box({0, 0, 3}, {3, 3, 0.1f})->SharedMaterial().get());
         },
         1, 1},
        {"out of the view",
         [](SightScene& s) {
             // Nothing stands in front here, yet a sphere outside the frustum must count as 0, not
             // 1.
             s.camera->GetTransform().SetPosition({50, 0, 0});
         },
         0, 0},
        {"an opaque overlay over the screen", [](SightScene& s) { s.Overlay(0, 0, 100, 200, 1); }, 0, 0},
        {"a faint overlay over the screen", [](SightScene& s) { s.Overlay(0, 0, 100, 200, 0.2f); }, 1, 1},
        {"an overlay in a corner", [](SightScene& s) { s.Overlay(0, 0, 20, 20, 1); }, 1, 1},
        {"an overlay over the lower half", [](SightScene& s) { s.Overlay(0, 0, 100, 100, 1); }, 0.35f, 0.65f},
    };
    for (const Case& c : cases) {
        // A scene per case keeps the walls and overlays of one from hiding the sphere in the next.
        SightScene s;
        c.setUp(s);
        const float share = s.Share();
        EXPECT_GE(share, c.lo) << c.what;
        EXPECT_LE(share, c.hi) << c.what;
    }
}

TEST(SphereSight, APointIsInViewInsideTheFrustumAndShownWhenNothingStandsInFront) {
    SightScene s;
    s.Box({0, 0, 3}, {0.5f, 0.5f, 0.1f});
    const FrameDrawList& frame = s.world.BuildFrame(s.scene, 100, 200);
    const SphereSight sight(frame, *s.camera, s.own);
    // InView asks only about the frustum, so the box in front does not matter to it.
    EXPECT_TRUE(sight.InView({0, 0, 10}));
    EXPECT_FALSE(sight.Shows({0, 0, 10})) << "behind the box";
    // The line to this point passes z 3 at a height of 0.6, above the box, whose half height is
    // 0.25.
    EXPECT_TRUE(sight.Shows({0, 2, 10}));
    EXPECT_FALSE(sight.InView({0, 0, -10})) << "behind the camera";
    EXPECT_FALSE(sight.InView({20, 0, 10})) << "beside the view";
}
