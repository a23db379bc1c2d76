#pragma once
// The state machine of one battle (not started, in play, ended): its clock relative to the start of play,
// the periodic end-of-battle check and the hand-over of the result. The game's rules live in subclasses.
#include <cstdint>

#include "GameCommon/Common/Utility/Callback.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleResult.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
struct RaycastHit;
} // namespace engine
class Battle3DScene;
class DataConfig;
class BattleData;

class BattleController : public engine::Component {
    HOP_COMPONENT(BattleController, engine::Component)
  public:
    static constexpr int State_NotStarted = 0;
    static constexpr int State_Gaming = 1;
    static constexpr int State_End = 2;
    static constexpr const char* Layer_Default = "Default";
    static constexpr const char* Layer_TransparentFX = "TransparentFX";
    static constexpr const char* Layer_IgnoreRaycast = "Ignore Raycast";

    int mapId = 0;
    Callback1<const BattleResult&> onBattleFinish;

    bool GameStarted() const { return m_State != State_NotStarted; }
    int state() const { return m_State; }
    engine::Transform* dynamicWisgetsNode() const;
    int64_t myPlayerId() const { return m_PlayerId; }
    float time() const;
    float deltaTime() const;
    int frameCount() const;
    Battle3DScene* battle3DScene() const;

    static int layerDefault();
    static int layerTransparentFX();
    static int layerIgnoreRaycast();
    static int layerDefaultMask();
    static int layerTransparentFXMask();
    static int layerIgnoreRaycastMask();

    virtual DataConfig* dataConfig() const { return nullptr; }
    void Init(const BattleData* battleData, int64_t myPlayerId, Battle3DScene* battle3DScene);
    virtual void GameStart();
    virtual bool battleFinished() const { return false; }
    virtual BattleResult GetBattleResult();

    // A ray from fromPos towards toPos, no longer than their distance, against the layers of `layer`.
    static bool CheckBlockWithObj(engine::Vec3 fromPos, engine::Vec3 toPos, engine::RaycastHit& hit,
                                  int layer);
    static int Round(float value) { return static_cast<int>(value + 0.5f); }

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    virtual void LateInit([[maybe_unused]] const BattleData* battleData) {}

    int m_State = State_NotStarted;
    int64_t m_PlayerId = 1;

  private:
    engine::Ref<engine::SceneObject> m_DynamicWidgetsNode;
    float m_GameStartTime = 0;
    int m_GameStartFrame = 0;
    engine::Ref<Battle3DScene> m_Battle3DScene;
};
