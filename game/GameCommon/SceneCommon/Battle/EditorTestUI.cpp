/*
 * Connects the test level's end to its restart. Init puts a handler in the controller's finish
 * callback, the handler bars the continue button, and both buttons lead to
 * BattleSceneEditorTest::Restart.
 */
#include "GameCommon/SceneCommon/Battle/EditorTestUI.h"

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneEditorTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

HOP_REGISTER(EditorTestUI)

void EditorTestUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("testResultText", testResultText);
    v.Field("startsParent", startsParent);
    v.Field("starPref", starPref);
}

void EditorTestUI::Init(BattleSceneEditorTest* test) {
    m_BattleSceneEditorTest = test;
    BattleController* c = test ? test->battleController() : nullptr;
    if (!c)
        return;
    // The callback holds a reference and not `this`, so a battle that ends after the UI is gone
    // does nothing. The assignment replaces a handler set earlier.
    engine::Ref<EditorTestUI> self(this);
    c->onBattleFinish = [self](const BattleResult& r) {
        if (EditorTestUI* ui = self.Get())
            ui->TestShowResult(r);
    };
}

void EditorTestUI::TestShowResult(const BattleResult&) {
    // OnClickContinue ignores clicks until ResetClick raises the flag again.
    m_CanClick = false;
    InvokeMethod("ResetClick", 1.f);
}

// Does not look at m_CanClick, so it also restarts in the middle of a battle.
void EditorTestUI::OnClickRestart() {
    if (BattleSceneEditorTest* t = m_BattleSceneEditorTest.Get())
        t->Restart();
}

void EditorTestUI::OnClickContinue() {
    if (!m_CanClick)
        return;
    if (engine::Text* t = testResultText.Get())
        t->SetText("");
    if (BattleSceneEditorTest* t = m_BattleSceneEditorTest.Get())
        t->Restart();
    // Loops over a copy of the child list, since destroying children may change the list itself.
    if (engine::SceneObject* p = startsParent.Get())
        for (engine::Transform* child : std::vector<engine::Transform*>(p->GetTransform().Children()))
            GetScene().Destroy(&child->Owner());
}
