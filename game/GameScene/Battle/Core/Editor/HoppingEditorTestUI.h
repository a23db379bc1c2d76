#pragma once
// The game's test UI: feeds the touch pad's press, hold and release to the battle controller and shows the
// score at the end.
#include "GameCommon/SceneCommon/Battle/EditorTestUI.h"

class BattleJoinPad;
class HoppingBattleController;

class HoppingEditorTestUI : public EditorTestUI {
    HOP_COMPONENT(HoppingEditorTestUI, EditorTestUI)
  public:
    engine::Ref<BattleJoinPad> touchPad;

    // Builds the test UI in a storage scene: a full-screen touch surface with its pad and a result label.
    static engine::SceneObject* BuildTemplate(engine::Scene& storage);

    void TestShowResult(const BattleResult& result) override;
    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    HoppingBattleController* hoppingBattleController() const;
};
