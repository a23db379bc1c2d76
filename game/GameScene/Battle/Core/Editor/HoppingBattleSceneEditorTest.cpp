/*
 * Gives the battle harness the game's controller type and battle data, then initialises that
 * controller and schedules the start of play. Routed data sits in one process-wide slot, so it
 * must be set before GetTestData runs and stays in force until replaced.
 */
#include "GameScene/Battle/Core/Editor/HoppingBattleSceneEditorTest.h"
#include "engine/core/SceneObject.h"

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Game/HoppingDataConfig.h"

HOP_REGISTER(HoppingBattleSceneEditorTest)

namespace {
std::shared_ptr<const BattleData>& Routed() {
    static std::shared_ptr<const BattleData> data;
    return data;
}
} // namespace

void HoppingBattleSceneEditorTest::SetRoutedData(std::shared_ptr<const BattleData> data) {
    Routed() = std::move(data);
}
const BattleData* HoppingBattleSceneEditorTest::routedData() {
    return Routed().get();
}

void HoppingBattleSceneEditorTest::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_DataConfig", m_DataConfig);
}

BattleController* HoppingBattleSceneEditorTest::NewBattleController() {
    return MakeController(HoppingBattleController::StaticType());
}

BattleData HoppingBattleSceneEditorTest::GetTestData() {
    // Routed data keeps the dataConfig it came with; m_DataConfig is applied only to the harness's
    // own data.
    if (const BattleData* routed = routedData())
        return *routed;
    BattleData data = BattleSceneEditorTest::GetTestData();
    data.dataConfig = m_DataConfig.Get();
    return data;
}

void HoppingBattleSceneEditorTest::InitBattle(const BattleData& data) {
    BattleController* c = m_Controller.Get();
    if (!c) {
        GameDebug::LogError(Name());
        GameDebug::LogError(battle3DScene() ? "True" : "False");
        GameDebug::LogError("False");
        return;
    }
    c->Init(&data, testPlayerId, battle3DScene());
    // The method is named by a string, so renaming GameStart on the controller means changing it
    // here too.
    c->InvokeMethod("GameStart", 1.f);
}
