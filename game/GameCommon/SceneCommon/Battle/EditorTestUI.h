#pragma once
// The harness's test UI: shows the score when the battle ends and restarts the level on a click.
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleResult.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class BattleSceneEditorTest;

class EditorTestUI : public engine::Component {
    HOP_COMPONENT(EditorTestUI, engine::Component)
  public:
    engine::Ref<engine::Text> testResultText;
    engine::Ref<engine::SceneObject> startsParent;
    engine::Ref<engine::SceneObject> starPref;
    engine::Ref<engine::Component> m_BattleWidgetInfoController;

    virtual void Init(BattleSceneEditorTest* test);
    virtual void TestShowResult(const BattleResult& result);
    void OnClickRestart();
    void OnClickContinue();
    bool canClick() const { return m_CanClick; }
    void ResetClick() { m_CanClick = true; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    engine::Ref<BattleSceneEditorTest> m_BattleSceneEditorTest;
    bool m_CanClick = false;
};
