/*
 * Checks the color tween in its three forms: on a renderer, on a shared material and through a
 * pair of write and read functions. The fixture sets a linear curve and runs one frame of 0.25 s,
 * so the first write, made inside the call, already covers a quarter of a one-second tween. The
 * end callbacks are counted in ends.
 */
#include <memory>
#include <vector>

#include "AnimTestScene.h"
#include "GameCommon/Anim/RendererAnim.h"
#include "engine/render/MeshRenderer.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

namespace {
struct RendererAnimTest : AnimTestScene {
    RendererAnim* anim = nullptr;
    MeshRenderer* renderer = nullptr;
    // Starts opaque black, so after a quarter of the way a channel heading for 1 reads 0.25.
    std::shared_ptr<Material> shared = std::make_shared<Material>(Color{0, 0, 0, 1});
    int colorId = Material::ColorId();
    int ends = 0;
    Callback OnEnd() {
        return [this] { ++ends; };
    }
    void SetUp() override {
        AnimTestScene::SetUp();
        anim = scene.CreateObject("fader")->Add<RendererAnim>();
        anim->SetCurve(Curve::Linear());
        SceneObject* cube = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
        renderer = cube->Get<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        scene.Frame(0.25f);
    }
};
} // namespace

// Alpha runs from 1 down to 0 and stands at 0.75 after the first quarter. The shared material must
// stay black, since other renderers may use it.
TEST_F(RendererAnimTest, RendererFormTweensTheRenderersOwnCopy) {
    anim->ColorAnim(renderer, colorId, Color(1, 1, 1, 0), 1.f, OnEnd(), false);
    EXPECT_EQ(renderer->GetMaterial()->GetColor(colorId), Color(0.25f, 0.25f, 0.25f, 0.75f));
    EXPECT_EQ(shared->GetColor(colorId), Color(0, 0, 0, 1));
    // Four frames finish the writes and the fifth brings the callback.
    Frames(5, 0.25f);
    EXPECT_EQ(renderer->GetMaterial()->GetColor(colorId), Color(1, 1, 1, 0));
    EXPECT_EQ(ends, 1);
}

TEST_F(RendererAnimTest, MaterialFormAndMissingTargets) {
    anim->ColorAnim(shared, colorId, Color(1, 0, 0, 1), 1.f, OnEnd(), true);
    EXPECT_EQ(shared->GetColor(colorId), Color(0.25f, 0, 0, 1));

    // A property the material does not have starts from white.
    const int glow = Material::PropertyToId("tweenTestGlow");
    anim->ColorAnim(shared, glow, Color(0, 0, 0, 1), 1.f, {}, false);
    EXPECT_EQ(shared->GetColor(glow), Color(0.75f, 0.75f, 0.75f, 1));

    // The tween does not keep a material alive, and a destroyed renderer is skipped.
    auto dropped = std::make_shared<Material>();
    anim->ColorAnim(dropped, colorId, Color(0, 0, 0, 1), 1.f, OnEnd(), false);
    // Drops the last owner while the tween is running. Its writes are skipped, but its end
    // callback still arrives.
    dropped.reset();
    anim->ColorAnim(renderer, colorId, Color(1, 0, 0, 1), 1.f, OnEnd(), false);
    scene.DestroyNow(renderer->Owner());
    Frames(6, 0.25f);
    EXPECT_EQ(shared->GetColor(colorId), Color(1, 0, 0, 1));
    // The tweens on the shared material, the dropped material and the destroyed renderer report
    // one end each; the one on the glow property had no callback.
    EXPECT_EQ(ends, 3);
}

// A missing read function means starting from white, and a missing write function still lets the
// tween run to its end. The constant curve value 2 is clamped to 1, so the first write is the
// target itself.
TEST_F(RendererAnimTest, FunctionFormClampsTheWeightAndToleratesMissingFunctions) {
    std::vector<Color> written;
    anim->SetCurve(Curve::Constant(2)); // a curve beyond its range still ends at the target
    anim->ColorAnim([&](Color c) { written.push_back(c); }, {}, Color(0, 0, 0, 0), 0.5f, OnEnd(), false);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], Color(0, 0, 0, 0)); // from white, weight clamped to 1

    anim->SetCurve(Curve::Linear());
    anim->ColorAnim(
        {}, [] { return Color(1, 0, 0, 1); }, Color(0, 0, 1, 1), 0.5f, OnEnd(), false);
    Frames(4, 0.25f);
    EXPECT_EQ(ends, 2);
}

// Both tweens stop moving, but the second asked for its callback to be ensured, so one end arrives
// out of two.
TEST_F(RendererAnimTest, StopAnimDropsPlainCallbacksAndKeepsEnsuredOnes) {
    anim->ColorAnim(shared, colorId, Color(1, 1, 1, 1), 1.f, OnEnd(), false);
    anim->ColorAnim(renderer, colorId, Color(1, 1, 1, 1), 1.f, OnEnd(), true);
    scene.Frame(0.25f);
    anim->StopAnim();
    const Color stopped = shared->GetColor(colorId);
    Frames(8, 0.25f);
    EXPECT_EQ(shared->GetColor(colorId), stopped);
    EXPECT_EQ(ends, 1);
}
