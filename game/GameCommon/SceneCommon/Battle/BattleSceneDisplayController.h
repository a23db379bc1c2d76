#pragma once
// The display that hosts one battle on the root stack: it clones the level template of the map, creates the
// game's battle controller and wires the two, opens the HUD on a stack of its own, records coins and stars
// when the battle ends and opens the result screen. Hiding it destroys everything it built, so the next level
// (loaded on the same display) starts from nothing.
#include <string>

#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleResult.h"

class DisplayControllerNav;
class BattleController;
class Battle3DScene;

class BattleSceneDisplayController : public DisplayController {
    HOP_COMPONENT(BattleSceneDisplayController, DisplayController)
  public:
    BattleSceneDisplayController();

    DisplayControllerNav* battleSceneNav();
    BattleController* battleController() const { return m_Controller.Get(); }
    Battle3DScene* battle3DScene() const { return m_3DScene.Get(); }
    int mapId() const;
    int mode() const;
    const BattleData& data() const { return m_Data; }
    // Why the level last built cannot be played (its map file or template is unusable, or the game made no
    // battle controller); empty while it can.
    const std::string& unplayable() const { return m_Unplayable; }

    void Init(const BattleData& data) { m_Data = data; }
    void GotoResultScene(const BattleResult& result);
    void ClearAll();
    // Loops the battle music when the music setting is on; the clip already looping is left playing.
    static void PlayBattleMusic();

    void WillLoadDisplay() override;
    void DidLoadDisplay() override;
    void OnLoadedEndDisplay() override;
    void WillHideDisplay() override;
    void OnDelete() override {}

  private:
    void CreateBattle();
    void Create3DScene();
    void InitBattle(const BattleData& data);
    void CreateUI();
    void ShowResult(const BattleResult& result);
    void Release();
    // Tells the player what went wrong in the notice panel (the error line has been logged).
    static void Notify(const std::string& message);

    engine::Ref<DisplayControllerNav> m_DisplayControllerNav;
    engine::Ref<BattleController> m_Controller;
    engine::Ref<Battle3DScene> m_3DScene;
    BattleData m_Data;
    std::string m_Unplayable;
};
