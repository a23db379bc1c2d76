/*
 * Connects a touch pad to the battle controller and shows the score when a battle ends. OnCreate
 * installs callbacks on the pad, and each one looks the controller up again when it fires, so
 * input with no controller present is dropped. BuildTemplate assembles the matching object tree in
 * code and fills in the references that the callbacks and the result text rely on.
 */
#include "GameScene/Battle/Core/Editor/HoppingEditorTestUI.h"

#include <string>

#include "GameCommon/SceneCommon/Battle/BattleSceneEditorTest.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/BattleJoinPadEvent.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOP_REGISTER(HoppingEditorTestUI)

void HoppingEditorTestUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("touchPad", touchPad);
}

// The cast yields null when the harness runs another kind of controller, or has none yet, so
// callers must check the result.
HoppingBattleController* HoppingEditorTestUI::hoppingBattleController() const {
    BattleSceneEditorTest* t = m_BattleSceneEditorTest.Get();
    return t ? dynamic_cast<HoppingBattleController*>(t->battleController()) : nullptr;
}

void HoppingEditorTestUI::OnCreate() {
    BattleJoinPad* pad = touchPad.Get();
    if (!pad)
        return;
    // The callbacks hold a reference that they check on each call instead of a bare this, because
    // the pad may still fire when this component no longer exists.
    engine::Ref<HoppingEditorTestUI> self(this);
    pad->onMove = [self](engine::Vec2 d) {
        if (auto* ui = self.Get())
            if (auto* c = ui->hoppingBattleController())
                c->OnPointerMove(engine::Vec3(d.x, d.y, 0));
    };
    pad->onPointerDown = [self](engine::Vec3 p) {
        if (auto* ui = self.Get())
            if (auto* c = ui->hoppingBattleController())
                c->OnPointerDown(p);
    };
    pad->onPointerUp = [self](engine::Vec3 p) {
        if (auto* ui = self.Get())
            if (auto* c = ui->hoppingBattleController())
                c->OnPointerUp(p);
    };
}

void HoppingEditorTestUI::TestShowResult(const BattleResult& result) {
    EditorTestUI::TestShowResult(result);
    // Set after the base call, so this wording is what stays in the label. The second line offers
    // the next level when a Game instance exists and a restart otherwise.
    std::string text = "分数：" + std::to_string(result.score) + "\n" +
                       (Game::Instance() ? "点击屏幕进入下一关" : "点击屏幕重新开始");
    if (engine::Text* t = testResultText.Get())
        t->SetText(text);
}

namespace {
// Anchors at opposite corners with a zero size delta make the rectangle match its parent: inside a
// 1080 by 1920 parent it is 1080 by 1920.
engine::RectTransform* Stretch(engine::SceneObject* o) {
    auto* r = o->Add<engine::RectTransform>();
    r->SetAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
    r->SetSizeDelta(engine::Vec2(0, 0));
    return r;
}
} // namespace

engine::SceneObject* HoppingEditorTestUI::BuildTemplate(engine::Scene& storage) {
    engine::SceneObject* root = storage.CreateObject("HoppingEditorTestUI");
    root->SetLayer(5);
    Stretch(root);
    root->Add<engine::Canvas>();
    root->Add<engine::CanvasScaler>();
    root->Add<engine::GraphicRaycaster>();

    engine::SceneObject* surface = storage.CreateObject("TouchSurface", root);
    Stretch(surface);
    auto* image = surface->Add<engine::Image>();
    // Alpha 0 hides the image, yet it remains the graphic that receives the presses for the pad.
    image->color = engine::Color(1, 1, 1, 0);
    auto* pad = surface->Add<BattleJoinPad>();
    engine::SceneObject* view = storage.CreateObject("JoinPadView", surface);
    view->Add<engine::RectTransform>()->SetSizeDelta(engine::Vec2(200, 200));
    engine::SceneObject* knob = storage.CreateObject("JoinPadBall", view);
    knob->Add<engine::RectTransform>()->SetSizeDelta(engine::Vec2(80, 80));
    auto* knobImage = knob->Add<engine::Image>();
    knobImage->raycastTarget = false;
    pad->joinPadView = view;
    pad->joinPadBall = knobImage;
    surface->Add<BattleJoinPadEvent>()->joinPad = pad;

    engine::SceneObject* label = storage.CreateObject("TestResultText", root);
    Stretch(label);
    auto* text = label->Add<engine::Text>();
    // The label covers the same area as the touch surface, so as a raycast target it could take
    // presses meant for the pad.
    text->raycastTarget = false;
    text->fontSize = 72;
    text->alignment = engine::TextAnchor::MiddleCenter;

    auto* ui = root->Add<HoppingEditorTestUI>();
    ui->touchPad = pad;
    ui->testResultText = text;
    ui->startsParent = storage.CreateObject("Stars", root);
    return root;
}
