#pragma once
// The game's level harness: a HoppingBattleController, the game's data configuration, and the start of play
// one second after set-up. A stand-alone run can hand it the routed battle data of a level.
#include <memory>

#include "GameCommon/SceneCommon/Battle/BattleSceneEditorTest.h"

class HoppingDataConfig;
class HoppingBattleController;

class HoppingBattleSceneEditorTest : public BattleSceneEditorTest {
    HOP_COMPONENT(HoppingBattleSceneEditorTest, BattleSceneEditorTest)
  public:
    engine::Ref<HoppingDataConfig> m_DataConfig;

    // Battle data that replaces the harness's own test data in every run (null: the harness's own).
    static void SetRoutedData(std::shared_ptr<const BattleData> data);
    static const BattleData* routedData();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    BattleController* NewBattleController() override;
    BattleData GetTestData() override;
    void InitBattle(const BattleData& data) override;
};
