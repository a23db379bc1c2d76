#pragma once
// Plays one level template on its own: when created it sets an untouched copy of the level aside; on its
// first frame it builds a battle controller, an audio manager and the test UI, and starts the battle. A
// restart throws the level away and activates the copy, which then runs again from its first frame.
#include <memory>

#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "engine/core/Component.h"

class BattleController;
class Battle3DScene;
class EditorTestUI;

class BattleSceneEditorTest : public engine::Component {
    HOP_COMPONENT(BattleSceneEditorTest, engine::Component)
  public:
    static constexpr int testPlayerId = 0;
    TemplateObject testUIPref;

    BattleController* battleController() const;
    Battle3DScene* backup() const;
    EditorTestUI* ui() const;
    void Restart();
    void End();

    void OnCreate() override;
    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    Battle3DScene* battle3DScene() const;
    virtual BattleController* NewBattleController();
    virtual BattleData GetTestData();
    virtual void InitBattle(const BattleData& data);
    // Creates the controller's scene object with a controller of the given class and puts the level under it.
    BattleController* MakeController(const engine::TypeInfo& type);

    engine::Ref<BattleController> m_Controller;

  private:
    engine::Ref<EditorTestUI> m_UI;
    engine::Ref<engine::Component> m_AudioManager;
    engine::Ref<Battle3DScene> m_Backup;
};
