#include "GameScene/Battle/Core/Editor/HoppingEditorTestUI.h"

#include <string>

#include "GameCommon/SceneCommon/Battle/BattleSceneEditorTest.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "engine/ui/Text.h"

HOP_REGISTER(HoppingEditorTestUI)

void HoppingEditorTestUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("touchPad", touchPad);
}

HoppingBattleController* HoppingEditorTestUI::hoppingBattleController() const {
    BattleSceneEditorTest* t = m_BattleSceneEditorTest.Get();
    return t ? dynamic_cast<HoppingBattleController*>(t->battleController()) : nullptr;
}

void HoppingEditorTestUI::OnCreate() {
    BattleJoinPad* pad = touchPad.Get();
    if (!pad) return;
    engine::Ref<HoppingEditorTestUI> self(this);
    pad->onMove = [self](engine::Vec2 d) {
        if (auto* ui = self.Get())
            if (auto* c = ui->hoppingBattleController()) c->OnPointerMove(engine::Vec3(d.x, d.y, 0));
    };
    pad->onPointerDown = [self](engine::Vec3 p) {
        if (auto* ui = self.Get())
            if (auto* c = ui->hoppingBattleController()) c->OnPointerDown(p);
    };
    pad->onPointerUp = [self](engine::Vec3 p) {
        if (auto* ui = self.Get())
            if (auto* c = ui->hoppingBattleController()) c->OnPointerUp(p);
    };
}

void HoppingEditorTestUI::TestShowResult(const BattleResult& result) {
    EditorTestUI::TestShowResult(result);
    std::string text = "分数：" + std::to_string(result.score) + "\n" +
                       (Game::Instance() ? "点击屏幕进入下一关" : "点击屏幕重新开始");
    if (engine::Text* t = testResultText.Get()) t->SetText(text);
}
