/*
 * Checks placing a UI element at a world point and the text of a frame counter. Both are driven by
 * hand through scene.Frame with a chosen frame time, so the results do not depend on the speed of
 * the machine.
 */
#include <gtest/gtest.h>

#include "GameCommon/Common/Utility/Extensions.h"
#include "GameCommon/Common/Utility/UiFPS.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(SetUIPositionTest, PlacesAtTheWorldPointWithAnchoredDepthTen) {
    AssembledScene scene;
    scene.GetScreen().SetSize(1080, 1920);
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->Add<Canvas>();
    SceneObject* item = scene.CreateObject("item", canvas);
    RectTransform* rt = item->Add<RectTransform>();
    // Starts off target on all three axes, so the checks below cannot pass on leftover values.
    rt->SetAnchoredPosition3D({5, 5, -3});
    scene.Frame(0.016f);

    const Vec3 world = canvas->GetTransform().TransformPoint({120, -40, 0});
    Extensions::SetUIPosition(rt, world);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition3D().z, 10.f);
    EXPECT_NEAR(rt->AnchoredPosition3D().x, 120.f, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition3D().y, -40.f, 1e-3f);
    // Taking the item's position back into canvas space returns x and y of the chosen point, while
    // its depth of 0 has been replaced by 10.
    const Vec3 local = canvas->GetTransform().InverseTransformPoint(item->GetTransform().Position());
    EXPECT_NEAR(local.x, 120.f, 1e-3f);
    EXPECT_NEAR(local.y, -40.f, 1e-3f);
    EXPECT_NEAR(local.z, 10.f, 1e-3f);
    Extensions::SetUIPosition(nullptr, world);
}

TEST(UiFPSTest, CountsFramesPerHalfSecondOfFrameTime) {
    struct Case {
        float dt;
        const char* shown; // after 3 s of frames
    };
    // The count is divided by 0.5 whatever the real length of the interval (0.6 s at 0.3 s a frame).
    const Case cases[] = {{0.125f, "8"}, {0.3f, "4"}, {0.05f, "20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        AssembledScene scene;
        SceneObject* o = scene.CreateObject("fps");
        Text* label = o->Add<Text>();
        o->Add<UiFPS>();
        for (float t = 0; t < 3.f; t += c.dt)
            scene.Frame(c.dt);
        EXPECT_EQ(label->GetText(), c.shown);
        EXPECT_EQ(Time::TargetFrameRate(), 60);
    }
}

TEST(UiFPSTest, SteadySixtyShowsAboutSixtyAndALateLabelIsFound) {
    AssembledScene scene;
    SceneObject* o = scene.CreateObject("fps");
    o->Add<UiFPS>();
    // These 40 frames last about 0.67 s, so a counting interval ends while there is no label to
    // write to.
    for (int i = 0; i < 40; ++i)
        scene.Frame(1.f / 60.f);
    Text* label = o->Add<Text>();
    for (int i = 0; i < 80; ++i)
        scene.Frame(1.f / 60.f);
    const int shown = std::stoi(label->GetText());
    // One frame more or less in a half second moves the result by 2: 29 frames show 58 and 31 show
    // 62.
    EXPECT_GE(shown, 58);
    EXPECT_LE(shown, 62);
}
