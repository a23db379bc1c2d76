/*
 * Drives UIAnim fades, moves and colour blends by hand-stepped frames and checks what alpha,
 * position or colour each step leaves behind. The fixture keeps the UIAnim on a holder apart from
 * the panel it animates, so the holder can be switched off while the panel stays as it is. Most
 * tests start an animation, step the scene by a fixed time, then compare values and the callback
 * count. Expected numbers follow from step size over duration, so changing a step changes them
 * too.
 */
#include <vector>

#include "AnimTestScene.h"
#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A panel with two images (alpha 1 and 0.5, the second inactive) and one text label, and a UIAnim on its own
// holder.
struct UIAnimTest : AnimTestScene {
    SceneObject* holder = nullptr;
    UIAnim* anim = nullptr;
    SceneObject* panel = nullptr;
    Image* img1 = nullptr;
    Image* img2 = nullptr;
    Text* txt = nullptr;
    int calls = 0;
    std::vector<int> callFrames;
    // The counters live on the fixture, so copies of the returned callback add to the same totals.
    // The frame number is kept as well, since a count alone can't tell in which frame the call
    // came.
    Callback Count() {
        return [this] {
            ++calls;
            callFrames.push_back(Time::FrameCount());
        };
    }
    void SetUp() override {
        AnimTestScene::SetUp();
        holder = scene.CreateObject("holder");
        anim = holder->Add<UIAnim>();
        panel = scene.CreateObject("panel");
        panel->Add<RectTransform>();
        img1 = scene.CreateObject("img1", panel)->Add<Image>();
        SceneObject* o2 = scene.CreateObject("img2", panel);
        img2 = o2->Add<Image>();
        // An alpha other than 1 on an inactive object shows two things at once: that inactive
        // children are visited, and that a fade back uses each element's own value.
        img2->color.a = 0.5f;
        o2->SetActive(false);
        txt = scene.CreateObject("txt", panel)->Add<Text>();
        scene.Frame(0.1f);
    }
    RectTransform* R() { return panel->GetExact<RectTransform>(); }
};
} // namespace

// OutSine is sin(t * pi / 2) with t held to 0..1, so 1/3 gives sin(30 degrees) = 0.5. Curve at
// 0.25 matches 3t^2 - 2t^3 = 0.15625. Line returns its input even above 1, which is what lets a
// linear move run past its target.
TEST(UIAnimEasing, LineSineAndCurve) {
    EXPECT_NEAR(UIAnim::OnSineEvaluate(0.5f), 0.7071068f, 1e-6f);
    EXPECT_EQ(UIAnim::OnSineEvaluate(2.f), 1.f);
    EXPECT_EQ(UIAnim::OnSineEvaluate(-1.f), 0.f);
    EXPECT_EQ(UIAnim::OnLineEvaluate(1.25f), 1.25f); // not clamped
    UIAnim a;
    EXPECT_NEAR(a.Evaluate(UIAnim::EaseType::Curve, 0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5f);
    EXPECT_EQ(a.Evaluate(UIAnim::EaseType::Line, 0.3f), 0.3f);
    EXPECT_NEAR(a.Evaluate(UIAnim::EaseType::OutSine, 1.f / 3.f), 0.5f, 1e-6f);
}

TEST_F(UIAnimTest, RemembersAlphasAndFadesBackToEachElementsOwnTarget) {
    std::vector<float> ia, ta, ra;
    // Alphas must be read before SetImgTxtAlpha zeroes them, because these lists are the only
    // record of the values to return to. The inactive img2 is included, in child order.
    UIAnim::GetImgTxtAlpha(R(), ia, ta, ra);
    EXPECT_EQ(ia, (std::vector<float>{1.f, 0.5f}));
    EXPECT_EQ(ta, (std::vector<float>{1.f}));
    EXPECT_TRUE(ra.empty());
    UIAnim::SetImgTxtAlpha(R(), 0);
    EXPECT_EQ(img2->color.a, 0.f);
    anim->UIAlpha(R(), ia, ta, ra, 0.3f, Count(), UIAnim::EaseType::OutSine);
    EXPECT_EQ(img1->color.a, 0.f); // nothing is written in the call's frame
    // Six steps make 0.6 s for a 0.3 s fade, enough for the last write to land exactly, so the
    // checks need no tolerance.
    for (int i = 0; i < 6; ++i)
        scene.Frame(0.1f);
    EXPECT_EQ(img1->color.a, 1.f);
    EXPECT_EQ(img2->color.a, 0.5f);
    EXPECT_EQ(txt->color.a, 1.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(UIAnimTest, ZeroLengthFadeLandsNextFrameAndCallsBackAtTheFirstCheck) {
    anim->UIAlpha(R(), 0.25f, 0.f, Count());
    EXPECT_EQ(img1->color.a, 1.f);
    EXPECT_EQ(calls, 0);
    // Taken before stepping, so that frame + 1 proves the callback came in the very next frame and
    // only once.
    const int frame = Time::FrameCount();
    scene.Frame(0.1f);
    EXPECT_EQ(img1->color.a, 0.25f);
    EXPECT_EQ(img2->color.a, 0.25f);
    EXPECT_EQ(txt->color.a, 0.25f);
    EXPECT_EQ(callFrames, (std::vector<int>{frame + 1}));
}

TEST_F(UIAnimTest, ListFormTargetsMissingEntriesWithTheFirstEntry) {
    Image* img3 = scene.CreateObject("img3", panel)->Add<Image>();
    // One image entry serves three images: img2 and img3 have no entry of their own and take 0.2
    // from the first.
    anim->UIAlpha(R(), {0.2f}, {}, {}, 0.2f, nullptr, UIAnim::EaseType::Line);
    for (int i = 0; i < 4; ++i)
        scene.Frame(0.1f);
    for (Image* i : {img1, img2, img3})
        EXPECT_FLOAT_EQ(i->color.a, 0.2f);
    EXPECT_FLOAT_EQ(txt->color.a, 0.2f); // the text list is empty: the default target again
}

TEST_F(UIAnimTest, EmptyListsChangeNothingButTheCallbackStillComes) {
    anim->UIAlpha(R(), {}, {}, {}, 0.3f, Count());
    // Two steps are 0.2 s, still short of 0.3 s. The check is then made after four steps, not
    // three, so a rounding error in the summed time can't decide the result.
    for (int i = 0; i < 2; ++i)
        scene.Frame(0.1f);
    EXPECT_EQ(calls, 0);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(img1->color.a, 1.f);
    EXPECT_EQ(img2->color.a, 0.5f);
}

// A fade that can't start returns an empty id and still runs its callback inside the call, so code
// waiting on the callback isn't left hanging.
TEST_F(UIAnimTest, SingleAlphaOnAnInactiveHolderCallsBackAtOnceWithAnError) {
    holder->SetActive(false);
    LogCapture log;
    RoutineId id = anim->UIAlpha(R(), 0.f, 0.2f, Count());
    EXPECT_FALSE(id);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "!gameObject.activeInHierarchy");
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    LogCapture log2;
    // The holder is still inactive here, yet the single logged line is about the null target, so
    // that check comes before the active one.
    anim->UIAlpha(nullptr, 0.f, 0.2f, Count());
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(log2.lines.size(), 1u);
    EXPECT_EQ(log2.lines[0].text, "imgTxt == null!");
}

TEST_F(UIAnimTest, StopAllAnimFreezesAlphasButTheCallbackComesOnTime) {
    anim->UIAlpha(R(), 0.f, 0.4f, Count(), UIAnim::EaseType::Line);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    const float frozen = img1->color.a;
    // Two steps of 0.1 s in a 0.4 s linear fade from 1 to 0 give 1 - 0.5 = 0.5.
    EXPECT_NEAR(frozen, 0.5f, 1e-5f);
    anim->StopAllAnim();
    scene.Frame(0.1f);
    EXPECT_EQ(img1->color.a, frozen);
    EXPECT_EQ(calls, 0);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(img1->color.a, frozen);
}

TEST_F(UIAnimTest, LineMoveOvershootsThenSnapsToTheTarget) {
    RectTransform* r = img1->GetRectTransform();
    r->SetAnchoredPosition({0, 0});
    // This step sets the frame time that RectMove uses for its first write: 0.15 / 0.5 * 100 = 30.
    // With the 0.1 s step from SetUp it would be 20.
    scene.Frame(0.15f);
    anim->RectMove(r, {100, 0}, 0.5f, Count(), UIAnim::EaseType::Line);
    EXPECT_NEAR(r->AnchoredPosition().x, 30, 1e-3f); // first write inside the call
    float last = 0;
    for (int i = 0; i < 3; ++i) {
        scene.Frame(0.15f);
        last = r->AnchoredPosition().x;
    }
    // One write in the call and three in frames make 4 * 0.15 = 0.6 s, so the unclamped ratio 1.2
    // puts x at 120. The target is set exactly one frame later.
    EXPECT_NEAR(last, 120, 1e-3f); // 0.6 s of 0.5 s
    scene.Frame(0.15f);
    EXPECT_EQ(r->AnchoredPosition().x, 100.f);
}

TEST_F(UIAnimTest, ColourWithoutChildrenTouchesOnlyTheElementItself) {
    // The label sits on the panel itself, while txt and img1 are its children. With the last
    // argument false only the label may change.
    Text* label = panel->Add<Text>();
    label->color = Color(0, 0, 0, 1);
    int done = 0;
    anim->UIColor(
        R(), Color(1, 0, 0, 1), 0.2f, [&] { ++done; }, UIAnim::EaseType::Line, false);
    for (int i = 0; i < 3; ++i)
        scene.Frame(0.1f);
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    EXPECT_EQ(txt->color, Color::White());
    EXPECT_EQ(img1->color, Color::White());
    EXPECT_EQ(done, 1);
}

// Each step blends from the colour now on the element, not from the starting one: 0 + 1 * 0.25 =
// 0.25, then 0.25 + 0.75 * 0.5 = 0.625. Progress is therefore not linear even though the ratio is.
TEST_F(UIAnimTest, ColourBlendsFromTheCurrentColourAndLandsExactly) {
    img1->color = Color(0, 0, 0, 1);
    anim->UIColor(img1->GetRectTransform(), Color(1, 1, 1, 1), 0.4f);
    scene.Frame(0.1f); // e = 0.25 of the way
    EXPECT_NEAR(img1->color.r, 0.25f, 1e-5f);
    scene.Frame(0.1f); // e = 0.5 of what is left
    EXPECT_NEAR(img1->color.r, 0.625f, 1e-5f);
    for (int i = 0; i < 3; ++i)
        scene.Frame(0.1f);
    EXPECT_EQ(img1->color, Color(1, 1, 1, 1));
}
