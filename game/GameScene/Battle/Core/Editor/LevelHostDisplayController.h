#pragma once
// A display on the root stack that plays one level through the stand-alone level runner (the level template
// with its harness and test UI), so that the app's path from the launch screen into play is complete.
// Deleting the display tears the level down; loading it again builds the level of its new record.
#include <memory>

#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "GameScene/Game/GameOptions.h"

class LevelHostDisplayController : public DisplayController {
    HOP_COMPONENT(LevelHostDisplayController, DisplayController)
  public:
    // The run's options (automatic player, exit on result) that every hosted level uses.
    static void SetRunOptions(const GameOptions& options, unsigned long long seed);
    void SetData(const BattleData& data) { m_Data = std::make_shared<BattleData>(data); }
    const BattleData* data() const { return m_Data.get(); }
    engine::SceneObject* level() const { return m_Level.Get(); }

    void DidLoadDisplay() override;
    void OnDelete() override;

  private:
    std::shared_ptr<BattleData> m_Data;
    engine::Ref<engine::SceneObject> m_Level;
};
