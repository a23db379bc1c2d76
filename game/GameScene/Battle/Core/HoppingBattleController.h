/*
 * Adds one level's play state and rules to BattleController. The public fields are plain data that
 * other code can set directly, while the entities found by LateInit are kept private in Refs.
 * Accessors hand out raw pointers that may be null, so test them at each use rather than storing
 * them.
 */
#pragma once
// The game's battle controller: finds the level's entities, gates the player's press, hold and release to
// the swing, keeps the level's progress codes, progress value and score, and decides the end of the level.
#include <vector>

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"

// Forward declarations are enough, as this header names these types only in pointers and Refs; the
// .cpp includes the full definitions.
class HoppingBattle3DScene;
class HoppingDataConfig;
class PlayerControl;
class BallEntity;
class FlowTarget;

class HoppingBattleController : public BattleController {
    HOP_COMPONENT(HoppingBattleController, BattleController)
  public:
    std::vector<int> CollisonNumber;
    float programvalue = 0;
    // While false, presses, moves and releases are all ignored.
    bool IscanMove = true;
    // False makes the next accepted release the last one, as OnPointerUp then clears IscanMove.
    bool IsCan = true;
    // Starts at 1, so a battle that never changes it reports a score of 1.
    int score = 1;

    HoppingBattle3DScene* hoppingBattle3DScene() const;
    DataConfig* dataConfig() const override;
    float minX() const;
    float minZ() const;
    float maxX() const;
    float maxZ() const;
    PlayerControl* playerControl() const;
    std::vector<BallEntity*> ball() const;
    FlowTarget* flowTarget() const;
    engine::Component* newpeoplecontrol() const { return m_newpeopleControl.Get(); }
    bool battleFinished() const override;
    bool isPointerDown() const { return isdown; }

    void GameStart() override;
    BattleResult GetBattleResult() override;
    void LogLevelStartEvent();
    void LogLevelEndEvent();
    // No upper limit is applied: from 0, four calls give 0.92 and a fifth 1.15. The method is also
    // registered by name in the .cpp, so a rename has to cover both.
    void ChangeSliderProgram() { programvalue += 0.23f; }

    void OnPointerDown(engine::Vec3 position);
    void OnPointerMove(engine::Vec3 dir);
    void OnPointerUp(engine::Vec3 position);

    void SetPlayerControlVertical(float value);
    void SetForeceVertical(float value);
    void Setspeed(float value);
    void SetDir(bool isb);
    void SetTrigger(bool IST) { IsCan = IST; }

    engine::Vec3 ClampPos(engine::Vec3 pos, float bargin) const;
    // Hides the base class method of the same name, which is why the .cpp calls that one with its
    // class name in front.
    bool CheckBlockWithObj(engine::Vec3 fromPos, engine::Vec3 toPos, engine::RaycastHit& hit,
                           int layer) const;
    bool CheckBlockWithWall(engine::Vec3 fromPos, engine::Vec3 toPos, engine::Vec3& blockPos) const;
    bool CheckBlockWithWall(engine::Vec3 fromPos, engine::Vec3 toPos) const;

    static int layerPlayer();
    static int layerPlayerMask();
    static int layerWall();
    static int layerWallMask();
    static int layerBlockCube();
    static int layerBlockCubeMask();

    void OnCreate() override;
    void OnAppPaused(bool paused) override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void LateInit(const BattleData* battleData) override;

  private:
    bool AllBallsInPlay() const;

    engine::Ref<HoppingDataConfig> m_DataConfig;
    engine::Ref<PlayerControl> m_PlayerControl;
    // Held as Refs, so a ball destroyed during play reads as null and the loops skip it.
    std::vector<engine::Ref<BallEntity>> m_Ball;
    engine::Ref<FlowTarget> m_flowTarget;
    engine::Ref<engine::Component> m_newpeopleControl;
    // True from an accepted press to the next accepted release.
    bool isdown = false;
};
