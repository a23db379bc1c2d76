#pragma once
// A block of small cubes: prepares its cubes, drops its air walls on the ball's first touch, and bursts when
// the ball enters one of its destroy triggers (an effect, a share of cubes vanishing and the rest dropping
// in batches over a few frames, the block gone 2.2 s later).
#include <vector>

#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/Common/Utility/Callback.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BoxColliderEntity.h"
#include "GameScene/Battle/Core/BlockEntityState.h"

class ColliderTrigger;
class BallEntity;

class BlockEntity : public BoxColliderEntity {
    HOP_COMPONENT(BlockEntity, BoxColliderEntity)
  public:
    int getScore = 5;
    engine::Ref<engine::SceneObject> normalObj;
    std::vector<engine::Ref<ColliderTrigger>> destroyTriggers;
    bool isChildsKinematic = true;
    std::vector<engine::Ref<engine::BoxCollider>> airWalls;
    TemplateObject burstFXPref;
    float burstLeft = 0.5f;

    int state() const { return m_State; }
    bool destroied() const { return m_State == BlockEntityState::State_Destroied; }
    bool isTrigger() const override { return true; }
    bool airWallActive() const { return m_AirWallActive; }

    void BeDestroy(BallEntity* playerEntity);
    void DisactiveAirWall();
    // The indices of the cube parent's children that vanish in a burst of a parent with n children.
    static std::vector<int> VanishingChildren(int n, float burstLeft, float* step = nullptr);

    void OnCreate() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Transform& CubeParent() const;
    void OnDestroyTrigger(engine::Collider* other);
    engine::Routine DestroyChilds(std::vector<engine::Ref<engine::SceneObject>> list, Callback onEnd);
    engine::Routine SetChildsDrop();

    int m_State = BlockEntityState::State_Normal;
    engine::Vec3 m_BlowFrom; // where the blow that burst the block came from
    engine::Ref<ColliderTrigger> m_PlayerChecker;
    float checkPlayerRange = 35;
    bool m_AirWallActive = true;
};
