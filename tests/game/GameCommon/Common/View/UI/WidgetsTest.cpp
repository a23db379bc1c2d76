/*
 * Checks number counters, sheet animations, the widget cache and the press block of ButtonSFX.
 * Time moves only when a test runs a frame, so counts, animation steps and blocks can be checked
 * at exact frames. Some effects come inside the call itself, such as a counter's first step or a
 * changed sheet index, while others need frames to pass; the checks are placed to tell the two
 * apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameCommon/Common/View/UI/BattleWidgetInfoController.h"
#include "GameCommon/Common/View/UI/ButtonSFX.h"
#include "GameCommon/Common/View/UI/NumShow.h"
#include "GameCommon/Common/View/UI/TextureSheetAnim.h"
#include "GameCommon/Common/View/UI/WidgetCache.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

using namespace engine;

namespace {
// Puts the label and the counter on the same object, where NumShow finds the Text it writes to.
// The scene owns both, so the raw pointers are good as long as the fixture lives.
struct NumShowTest : ::testing::Test {
    AssembledScene scene;
    NumShow* num = nullptr;
    Text* label = nullptr;
    void SetUp() override {
        SceneObject* o = scene.CreateObject("num");
        label = o->Add<Text>();
        num = o->Add<NumShow>();
    }
    // Records the text after each frame, so seen[i] is what shows once i + 1 frames have run.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            scene.Frame(1.f / 60.f);
            seen.push_back(label->text);
        }
        return seen;
    }
};

// A sheet animation over a material of its own.
class TestSheet : public TextureSheetAnim {
    HOP_COMPONENT(TestSheet, TextureSheetAnim)
  public:
    std::shared_ptr<Material> mat = std::make_shared<Material>();

  protected:
    // The base class writes its texture scale and offset to the material returned here, so the
    // tests can read them from mat.
    std::shared_ptr<Material> GetRenderingMaterial() override { return mat; }
};
HOP_REGISTER(TestSheet)
} // namespace

TEST_F(NumShowTest, CountsUpInThirtyStepsOrOneUnitAFrame) {
    num->Init(0, "", " pts", 0);
    EXPECT_EQ(label->text, "0 pts");
    // The step is the difference over 30, here 10. With one step made in the call, 29 frames
    // complete the thirty.
    num->num(300);
    EXPECT_EQ(label->text, "10 pts"); // the first step is written inside the call
    auto seen = Run(29);
    EXPECT_EQ(seen[0], "20 pts");
    EXPECT_EQ(seen[27], "290 pts");
    EXPECT_EQ(seen[28], "300 pts"); // frame 30 of the count

    num->Init(0, "", "", 0);
    // 12 / 30 is below one, so the count moves by whole units. The call shows 1, frame 1 shows 2
    // and frame 11 shows 12; the twelfth frame is one to spare.
    num->num(12);
    EXPECT_EQ(label->text, "1");
    seen = Run(12);
    EXPECT_EQ(seen[10], "12");
    EXPECT_EQ(seen[0], "2");

    num->Init(100, "x", "", 0);
    num->num(40);
    EXPECT_EQ(label->text, "x40"); // a fall shows the target at once
}

TEST_F(NumShowTest, SettingTheSameValueDoesNothingEvenDuringACount) {
    num->Init(0, "", "", 0);
    num->num(60);
    // Steps of 2 have brought the count to 8 by now: one in the call and three in the frames. The
    // repeated value equals the target but not the number shown, so it must be compared with the
    // target, or the count would be disturbed.
    Run(3);
    const std::string now = label->text;
    num->num(60);
    EXPECT_EQ(label->text, now);
    // More frames than the count needs, so a step past the target would show.
    Run(40);
    EXPECT_EQ(label->text, "60");
}

TEST_F(NumShowTest, DecimalsTable) {
    struct Case {
        float value;
        int round;
        const char* shown;
    } cases[] = {{3.14159f, 2, "3.14"}, {2.5f, 1, "2.5"}, {3.f, 2, "3"}, {7.9f, 0, "7"}, {5.f, -1, ""}};
    // Digits beyond the limit are cut, not rounded (7.9 with 0 gives 7), and no zeros are padded
    // (3 with 2 gives 3). A round of -1 blanks the label, prefix and suffix included, although it
    // still held the 7 of the row before.
    for (const Case& c : cases) {
        num->Init(c.value, c.round < 0 ? "p" : "", c.round < 0 ? "s" : "", c.round);
        EXPECT_EQ(label->text, c.shown) << c.value << " with " << c.round;
    }
}

TEST(TextureSheetAnim, CellOffsetsAndWrapping) {
    AssembledScene scene;
    TestSheet* s = scene.CreateObject("sheet")->Add<TestSheet>();
    s->row(4);
    s->col(4);
    EXPECT_EQ(s->mat->mainTextureScale, Vec2(0.25f, 0.25f));
    // Frame 5 in four columns is column 1 of row 1. Rows count from the top but offsets from the
    // bottom, so y is 1 - 2/4 = 0.5; for frame 0 it is 1 - 1/4 = 0.75.
    EXPECT_EQ(s->FrameOffset(5), Vec2(0.25f, 0.5f));
    EXPECT_EQ(s->FrameOffset(0), Vec2(0, 0.75f));

    s->AnimBeginIndex = 4;
    // The end index is exclusive: stepping from 7 to 8 wraps to the begin index 4. Values below
    // the begin index are left as they are, so the run starts 1, 2, 3.
    s->AnimEndIndex = 8;
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        s->curIndex(s->curIndex() + 1);
        seen.push_back(s->curIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 4}));
    EXPECT_EQ(s->mat->mainTextureOffset, s->FrameOffset(4));
}

TEST(TextureSheetAnim, RunsAtItsFpsAndStaysPutAtZero) {
    AssembledScene scene;
    TestSheet* s = scene.CreateObject("sheet")->Add<TestSheet>();
    s->col(8);
    s->AnimEndIndex = 8;
    s->fps = 10;
    for (int i = 0; i < 25; ++i)
        scene.Frame(0.06f); // a change every second frame (0.12 s > 0.1 s)
    // Time beyond 0.1 s is dropped at each change, so 25 frames give 12 changes. Carrying it over
    // would give 15 changes in the 1.5 s.
    EXPECT_EQ(s->curIndex(), 12 % 8);
    // An fps of 0 has to hold the current cell, not divide by zero.
    s->fps = 0;
    const int at = s->curIndex();
    for (int i = 0; i < 30; ++i)
        scene.Frame(0.06f);
    EXPECT_EQ(s->curIndex(), at);
}

TEST(WidgetCache, ClonesAgainUnderAKeyWhoseObjectWasDestroyed) {
    // The original widget lives in a scene of its own, apart from the one that is run. Declared
    // first, it is also destroyed last.
    Scene storage(false);
    SceneObject* pref = storage.CreateObject("Widget");
    pref->Add<Text>();
    AssembledScene scene;
    auto* ctl = scene.CreateObject("info")->Add<BattleWidgetInfoController>();
    SceneObject* parent = scene.CreateObject("parent");
    int inits = 0, fresh = 0;
    // Runs on every ShowObject call, with isNew telling a fresh clone from a reused one.
    auto init = [&](bool isNew, Text* t) {
        ++inits;
        fresh += isNew;
        EXPECT_NE(t, nullptr);
    };
    Text* a = ctl->ShowObject<Text>("a", init, pref, &parent->GetTransform());
    Text* again = ctl->ShowObject<Text>("a", init, pref, &parent->GetTransform());
    EXPECT_EQ(a, again);
    EXPECT_EQ(a->Owner()->Parent(), parent);
    EXPECT_EQ(fresh, 1);
    // The cache still has an entry under "a", but the object behind it is gone; the next request
    // must notice this and clone again.
    scene.DestroyNow(a->Owner());
    bool isNew = false;
    SceneObject* o = ctl->widgetCache()->GetCache<Text>(pref, "a", isNew);
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(o->ActiveSelf());
    Ref<SceneObject> clone(o);
    ctl->HideObject<Text>("a");
    scene.Frame(0.1f);
    EXPECT_FALSE(clone);
    // Both calls come from ShowObject; GetCache made a clone without running init.
    EXPECT_EQ(inits, 2);
}

namespace {
struct ButtonSFXTest : uitest::UiFixture {};
} // namespace

TEST_F(ButtonSFXTest, ASecondPressWithinHalfASecondIsNotReceived) {
    Image* img = MakeElement<Image>("btn", canvas->Owner(), {0, 0}, {300, 150});
    auto* button = img->Owner()->Add<Button>();
    auto* sfx = img->Owner()->Add<ButtonSFX>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame(); // first frame: ButtonSFX subscribes
    const Vec2 centre{540, 960};
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sfx->InBlock);
    for (int i = 0; i < 10; ++i)
        Frame();
    Tap(centre); // double click: 0.2 s later
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_FALSE(sfx->InBlock);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonSFXTest, ReEnablingEndsABlockAtOnce) {
    Image* img = MakeElement<Image>("btn", canvas->Owner(), {0, 0}, {300, 150});
    auto* button = img->Owner()->Add<Button>();
    auto* sfx = img->Owner()->Add<ButtonSFX>();
    Frame();
    Tap({540, 960});
    ASSERT_TRUE(sfx->InBlock);
    img->Owner()->SetActive(false);
    // No frame runs between the tap and the checks, so it is the re-enabling, not the passing of
    // time, that lifts the block and makes the button usable again.
    img->Owner()->SetActive(true);
    EXPECT_FALSE(sfx->InBlock);
    EXPECT_TRUE(button->interactable);
}

#include "GameCommon/Common/View/UI/ImageSheetAnim.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/ui/Sprite.h"

TEST(ImageSheetAnim, TheImageDrawsTheCellOfTheCurrentFrame) {
    AssembledScene scene;
    auto tex = std::make_shared<Texture>();
    tex->width = 400;
    tex->height = 400;
    tex->rgba.assign(400 * 400 * 4, 255);
    SceneObject* o = scene.CreateObject("sheet");
    // Kept inactive during setup, so that the sheet first becomes active with its sprite, rows and
    // columns in place.
    o->SetActive(false);
    Image* img = o->Add<Image>();
    img->sprite = Sprite::FromTexture(tex);
    auto* sheet = o->Add<ImageSheetAnim>();
    sheet->row(4);
    sheet->col(4);
    sheet->AnimEndIndex = 16;
    o->SetActive(true);
    scene.Frame(1.f / 60.f);
    ASSERT_TRUE(img->sprite);
    // The cell shares the whole sheet's texture; just the sprite's rectangle narrows to 400 / 4 =
    // 100 on each side.
    EXPECT_EQ(img->sprite->texture, tex);
    EXPECT_EQ(img->sprite->x, 0.f);
    EXPECT_EQ(img->sprite->y, 0.f); // the top-left cell
    EXPECT_EQ(img->sprite->width, 100.f);
    EXPECT_EQ(img->sprite->height, 100.f);
    // Takes effect without a frame. Index 5 is column 1, row 1, and the sprite's y counts down
    // from the top, unlike the material offset of TextureSheetAnim.
    sheet->curIndex(5);
    EXPECT_EQ(img->sprite->x, 100.f);
    EXPECT_EQ(img->sprite->y, 100.f); // second row from the top
}
