/*
 * The level, the controller and the test UI end up in one tree: the level hangs under the
 * controller's object and so does the UI. Restart relies on this, since it destroys only the
 * controller's object and expects the played level to go with it. OnFirstFrame builds the parts in
 * dependency order: the controller, the UI that listens to it, the audio and the scene, and last
 * InitBattle, which starts play. Subclasses change the controller, the data or the start through
 * the three virtual methods.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneEditorTest.h"

#include <exception>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/EditorTestUI.h"
#include "engine/core/Scene.h"

HOP_REGISTER(BattleSceneEditorTest)

void BattleSceneEditorTest::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("testUIPref", testUIPref);
}

BattleController* BattleSceneEditorTest::battleController() const {
    return m_Controller.Get();
}
Battle3DScene* BattleSceneEditorTest::backup() const {
    return m_Backup.Get();
}
EditorTestUI* BattleSceneEditorTest::ui() const {
    return m_UI.Get();
}

Battle3DScene* BattleSceneEditorTest::battle3DScene() const {
    return Owner()->Get<Battle3DScene>();
}

void BattleSceneEditorTest::OnCreate() {
    // The copy is taken before any first-frame hook of the level has added to it (the course's segments), so
    // that a restart lays them anew; it stays inactive, none of it created or registered with physics before
    // it is played.
    engine::CloneOptions inactive;
    inactive.activeOverride = 0;
    engine::SceneObject* copy = GetScene().Clone(*Owner(), inactive);
    m_Backup = copy ? copy->Get<Battle3DScene>() : nullptr;
}

// The copy holds the same component, found by this object's runtime type so that a subclass is
// matched too. Its UI template is filled in only when it has none; without that, the restarted
// level would come up without a test UI.
void BattleSceneEditorTest::OnFirstFrame() {
    // The test UI may have been given after the copy was taken.
    if (Battle3DScene* backup = m_Backup.Get())
        if (auto* twin = static_cast<BattleSceneEditorTest*>(backup->Owner()->GetByType(Type()));
            twin && !twin->testUIPref)
            twin->testUIPref = testUIPref;

    // The controller comes before the UI, because the UI is parented to its object and
    // EditorTestUI::Init reads battleController() to hook the end of the battle.
    m_Controller = NewBattleController();
    if (testUIPref) {
        engine::CloneOptions o;
        o.parent = m_Controller ? m_Controller->Owner() : nullptr;
        engine::SceneObject* uiObj = testUIPref.Instantiate(o);
        m_UI = uiObj ? uiObj->Get<EditorTestUI>() : nullptr;
        if (EditorTestUI* ui = m_UI.Get())
            ui->Init(this);
    } else {
        // Only the UI is skipped here; the battle still starts.
        GameDebug::LogError("testUIPref == null");
    }
    engine::SceneObject* audioObj = GetScene().CreateObject("AudioManager", Owner());
    // The class is looked up by its registered name. If it is not registered, m_AudioManager stays
    // null and the scene is initialised with a null audio manager.
    if (const engine::TypeInfo* t = engine::TypeRegistry::Find("AudioManager"))
        m_AudioManager = audioObj->AddByType(*t);
    // MakeController has already put the level under the controller. Doing it again covers an
    // override of NewBattleController that builds its controller in another way.
    Battle3DScene* scene = battle3DScene();
    if (BattleController* c = m_Controller.Get())
        GetTransform().SetParent(&c->GetTransform(), true);
    if (scene)
        scene->Init(m_AudioManager.Get(), nullptr);
    InitBattle(GetTestData());
}

BattleController* BattleSceneEditorTest::MakeController(const engine::TypeInfo& type) {
    engine::SceneObject* obj = GetScene().CreateObject("BattleController");
    // The cast is unchecked, so `type` must be BattleController or a class derived from it.
    auto* c = static_cast<BattleController*>(obj->AddByType(type));
    GetTransform().SetParent(&obj->GetTransform(), true);
    return c;
}

// An override can call MakeController with its own controller type and keep the parenting that
// Restart needs.
BattleController* BattleSceneEditorTest::NewBattleController() {
    return MakeController(BattleController::StaticType());
}

// Only the map id is filled in, taken from the scene on this object; without a scene it keeps the
// default of BattleMapData.
BattleData BattleSceneEditorTest::GetTestData() {
    BattleData data;
    data.mapData = std::make_shared<BattleMapData>();
    if (Battle3DScene* s = battle3DScene())
        data.mapData->mapId = s->mapId();
    return data;
}

// A missing controller is thrown as an exception so that it ends in the same log as a failure
// inside Init or GameStart: name, scene present, controller present, message. Exceptions not
// derived from std::exception pass through.
void BattleSceneEditorTest::InitBattle(const BattleData& data) {
    try {
        BattleController* c = m_Controller.Get();
        if (!c)
            throw std::runtime_error("no battle controller");
        // The pointer refers to the caller's data, which in OnFirstFrame is a temporary that is
        // gone once InitBattle returns.
        c->Init(&data, testPlayerId, battle3DScene());
        c->GameStart();
    } catch (const std::exception& e) {
        GameDebug::LogError(Name());
        GameDebug::LogError(battle3DScene() ? "True" : "False");
        GameDebug::LogError(m_Controller ? "True" : "False");
        GameDebug::LogError(e.what());
    }
}

// The old level goes before the copy is switched on. Once active, the copy runs its own OnCreate
// and sets aside a fresh copy, so a restart can be repeated.
void BattleSceneEditorTest::Restart() {
    GameDebug::LogError("重新开始");
    Battle3DScene* backup = m_Backup.Get();
    if (BattleController* c = m_Controller.Get())
        GetScene().Destroy(c->Owner());
    if (backup)
        backup->Owner()->SetActive(true);
}

// Ends the battle by hand with a default result, sent straight to the finish callback; the
// controller itself is not told to stop.
void BattleSceneEditorTest::End() {
    if (BattleController* c = m_Controller.Get())
        if (c->onBattleFinish)
            c->onBattleFinish(BattleResult{});
}
