#pragma once
// A block of small cubes: prepares its cubes, drops its air walls on the ball's first touch, and bursts when
// the ball enters one of its destroy triggers (an effect, a share of cubes vanishing and the rest dropping
// in batches over a few frames, the block gone 2.2 s later).
#include <vector>

#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/Common/Utility/Callback.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BoxColliderEntity.h"
#include "GameScene/Battle/Core/BlockEntityState.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quat.h"

class ColliderTrigger;
class BallEntity;
class CubeEntity;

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

    // Whether the probe box `probe` (world) of `cube` reaches deeply into resting cubes of this block; if so
    // the cube is noted as resting on each of them and needs no probe until they are all let go. False when
    // it reaches none, or when that cannot be told from the block's cubes alone (a turned cube, a neighbour
    // the box only grazes, one already let go): the cube then makes its probe at once.
    bool RestOnNeighbours(CubeEntity& cube, const engine::Bounds& probe);
    // The cube has lost its last resting neighbour: it gets its probe at the block's next physics step, if it
    // still rests by then (a whole segment let go in one frame makes none).
    void QueueDetecter(CubeEntity& cube);

    void OnCreate() override;
    void OnPhysicsStep() override;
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

    // The block's resting cubes by where they stood when first asked in a frame: a grid of cells the size of
    // a cube over their centres, each cell the head of a list of cubes (through `m_LatticeNext`).
    struct LatticeCube {
        engine::Ref<CubeEntity> cube;
        engine::Bounds bounds;
    };
    void BuildLattice();
    std::vector<LatticeCube> m_Lattice;
    std::vector<int> m_LatticeHead, m_LatticeNext;
    engine::Vec3 m_LatticeOrigin, m_LatticeCell, m_LatticeReach; // reach: the largest half size of a cube
    int m_LatticeSize[3] = {0, 0, 0};
    int m_LatticeFrame = -1;
    engine::Vec3 m_LatticeParentPosition;
    engine::Quat m_LatticeParentRotation;
    std::vector<engine::Ref<CubeEntity>> m_WantDetecter;
};
