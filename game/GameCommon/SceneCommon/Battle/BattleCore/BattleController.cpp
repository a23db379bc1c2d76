/*
 * Moves one battle through m_State: Init sets it to not started, GameStart stamps the clock and
 * begins play, and OnFrame polls battleFinished until it can close the battle and pass the result
 * to onBattleFinish. Init has to come before GameStart because it resets the state. Subclasses
 * supply the rules through LateInit, battleFinished and GetBattleResult; with the base
 * battleFinished a battle does not end. The layer getters and the ray test do not touch this
 * state.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"

#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

HOP_REGISTER(BattleController)

void BattleController::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("mapId", mapId);
    v.Field("m_PlayerId", m_PlayerId);
}

void BattleController::OnCreate() {
    engine::SceneObject* node = GetScene().CreateObject("动态物件");
    node->GetTransform().SetParent(&GetTransform(), false);
    node->GetTransform().SetLocalPosition(engine::Vec3::Zero());
    node->GetTransform().SetLocalRotation(engine::Quat::Identity());
    node->GetTransform().SetLocalScale(engine::Vec3::One());
    m_DynamicWidgetsNode = node;
}

engine::Transform* BattleController::dynamicWisgetsNode() const {
    engine::SceneObject* o = m_DynamicWidgetsNode.Get();
    return o ? &o->GetTransform() : nullptr;
}

Battle3DScene* BattleController::battle3DScene() const {
    return m_Battle3DScene.Get();
}

float BattleController::time() const {
    if (m_State == State_NotStarted)
        return 0;
    // Keeps counting after the battle has ended, since only the not-started state gives 0. Started
    // at 12.5 and asked at 15, it returns 2.5.
    return static_cast<float>(engine::Time::Now()) - m_GameStartTime;
}
float BattleController::deltaTime() const {
    return engine::Time::Delta();
}
int BattleController::frameCount() const {
    return engine::Time::FrameCount() - m_GameStartFrame;
}

int BattleController::layerDefault() {
    static const engine::LayerByName layer(Layer_Default);
    return layer.Get();
}
int BattleController::layerTransparentFX() {
    static const engine::LayerByName layer(Layer_TransparentFX);
    return layer.Get();
}
int BattleController::layerIgnoreRaycast() {
    static const engine::LayerByName layer(Layer_IgnoreRaycast);
    return layer.Get();
}
int BattleController::layerDefaultMask() {
    return engine::Layers::MaskOf(layerDefault());
}
int BattleController::layerTransparentFXMask() {
    return engine::Layers::MaskOf(layerTransparentFX());
}
int BattleController::layerIgnoreRaycastMask() {
    return engine::Layers::MaskOf(layerIgnoreRaycast());
}

void BattleController::Init(const BattleData* battleData, int64_t myPlayerId, Battle3DScene* battle3DScene) {
    m_PlayerId = myPlayerId;
    m_Battle3DScene = battle3DScene;
    m_State = State_NotStarted;
    if (battleData)
        mapId = battleData->level;
    // Runs last, so an override already sees the player, scene, state and level. It also runs for
    // a null battleData, and mapId then keeps its earlier value.
    LateInit(battleData);
}

void BattleController::GameStart() {
    if (m_State != State_NotStarted)
        return;
    m_State = State_Gaming;
    m_GameStartTime = static_cast<float>(engine::Time::Now());
    m_GameStartFrame = engine::Time::FrameCount();
}

BattleResult BattleController::GetBattleResult() {
    BattleResult r;
    r.level = mapId;
    return r;
}

void BattleController::OnFrame() {
    if (m_State == State_NotStarted)
        return;
    if (engine::Time::FrameCount() % 10 != 0)
        return;
    if (m_State == State_End)
        return;
    if (!battleFinished())
        return;
    // Set before the result is built and handed out, so later frames stop at the check above and
    // the callback runs once per battle.
    m_State = State_End;
    BattleResult result = GetBattleResult();
    if (onBattleFinish)
        onBattleFinish(result);
}

bool BattleController::CheckBlockWithObj(engine::Vec3 fromPos, engine::Vec3 toPos, engine::RaycastHit& hit,
                                         int layer) {
    // Direction and length go to the ray separately: from (0,0,0) to (3,0,4) it casts along
    // (0.6,0,0.8) for 5 units.
    engine::Vec3 d = toPos - fromPos;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene)
        return false;
    return engine::PhysicsWorld::Of(*scene).Raycast(fromPos, d.Normalized(), d.Magnitude(), layer, hit);
}
