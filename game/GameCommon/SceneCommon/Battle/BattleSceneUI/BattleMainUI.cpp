/*
 * Two groups of objects, home and battle, are switched against each other as play begins. The
 * first frame hides both, then shows the home group at once or after the opening camera move,
 * during which m_InCamStartMove is set. A click on start begins the battle and swaps the groups.
 * The other buttons are passed to uiListener, which decides what they do. Init supplies the battle
 * controller, through which the panel reaches the scene and its camera.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"

#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

HOP_REGISTER(BattleMainUI)
HOP_METHOD(BattleMainUI, OnClickStart)
HOP_METHOD(BattleMainUI, OnClickGoBack)
HOP_METHOD(BattleMainUI, OnClickAdSkipLevel)
HOP_METHOD(BattleMainUI, OnClickRestart)
HOP_METHOD(BattleMainUI, OnClickLevelList)
HOP_METHOD(BattleMainUI, OnClickSetting)
HOP_METHOD(BattleMainUI, ShowHome)

void BattleMainUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("numController", numController);
    v.Field("m_BattleWidgetInfoController", m_BattleWidgetInfoController);
    v.Field("userName", userName);
    v.Field("levelText", levelText);
    v.Field("battleObjs", battleObjs);
    v.Field("homeObjs", homeObjs);
}

engine::Camera* BattleMainUI::uiCamera() const {
    return UICommon::s_uiCamera();
}

void BattleMainUI::OnCreate() {
    Super::OnCreate();
    // A reference set in the template wins; the descendants are searched only when there is none.
    if (!m_BattleWidgetInfoController)
        m_BattleWidgetInfoController = GetInDescendants<BattleUIWidgetInfoController>(true);
    // Empties the text the template came with; level() writes the real one.
    if (engine::Text* t = levelText.Get())
        t->SetText("");
}

void BattleMainUI::level(int value) {
    m_Level = value;
    if (engine::Text* t = levelText.Get())
        t->SetText(Words::Format("hud.level", std::to_string(value)));
}

// The map id serves as the level number, and a null controller gives level 0. Calling it again
// simply replaces the controller and the label.
void BattleMainUI::Init(BattleController* mController) {
    m_BattleController = mController;
    level(mController ? mController->mapId : 0);
}

void BattleMainUI::OnFirstFrame() {
    Super::OnFirstFrame();
    // The label keeps its template text when there is no game or user; a user without a name
    // empties it.
    if (engine::Text* t = userName.Get())
        if (GameUser* u = Game::Instance() ? Game::Instance()->user() : nullptr)
            t->SetText(u->name().value_or(""));
    // Both groups start hidden so that neither covers the level during the camera move.
    for (auto& o : battleObjs)
        if (engine::SceneObject* p = o.Get())
            p->SetActive(false);
    for (auto& o : homeObjs)
        if (engine::SceneObject* p = o.Get())
            p->SetActive(false);
    BattleController* c = battleController();
    Battle3DScene* scene = c ? c->battle3DScene() : nullptr;
    // With a move time of 1.5, for example, the home group appears 1.5 seconds later; with 0, or
    // without a scene, it appears in this same frame.
    if (scene && scene->gameStartCamMoveTime > 0) {
        m_InCamStartMove = true;
        Invoke(scene->gameStartCamMoveTime, [this] { ShowHomeAfterCamMove(); });
    } else {
        ShowHome();
    }
}

void BattleMainUI::ShowHomeAfterCamMove() {
    BattleController* c = battleController();
    // Only the flag is cleared here, since the battle group is already up. On the other path
    // ShowHome clears it.
    if (c && c->GameStarted()) {
        m_InCamStartMove = false;
        return;
    }
    ShowHome();
}

// Can also be called to return from the battle group to the home group. Empty references in either
// list are skipped.
void BattleMainUI::ShowHome() {
    for (auto& o : battleObjs)
        if (engine::SceneObject* p = o.Get())
            p->SetActive(false);
    for (auto& o : homeObjs)
        if (engine::SceneObject* p = o.Get())
            p->SetActive(true);
    m_InCamStartMove = false;
}

// m_InCamStartMove is left as it is: when play starts during the camera move, the pending
// ShowHomeAfterCamMove clears it.
void BattleMainUI::ShowBattle() {
    for (auto& o : battleObjs)
        if (engine::SceneObject* p = o.Get())
            p->SetActive(true);
    for (auto& o : homeObjs)
        if (engine::SceneObject* p = o.Get())
            p->SetActive(false);
}

// The battle is started before the groups are swapped. Without a controller the groups are swapped
// all the same.
void BattleMainUI::OnClickStart() {
    if (BattleController* c = battleController())
        c->GameStart();
    ShowBattle();
}

// uiListener is a plain pointer that the panel does not own, so the listener must outlive the
// panel or be reset. Without a listener the click does nothing; the same holds for the four
// handlers below.
void BattleMainUI::OnClickGoBack() {
    if (uiListener)
        uiListener->OnClickGoBack();
}
void BattleMainUI::OnClickAdSkipLevel() {
    if (uiListener)
        uiListener->OnClickAdSkipLevel();
}
void BattleMainUI::OnClickRestart() {
    if (uiListener)
        uiListener->OnClickRestart();
}
void BattleMainUI::OnClickLevelList() {
    if (uiListener)
        uiListener->OnClickLevelList();
}
void BattleMainUI::OnClickSetting() {
    if (uiListener)
        uiListener->OnClickSetting();
}

// The viewport is the common ground of the two cameras: a point in the middle of the level
// camera's view lands in the middle of the UI camera's view. The offset is added last, so it is
// measured in UI space and not in the level's.
engine::Vec3 BattleMainUI::WorldPosToUICameraPos(engine::Vec3 worldPos, engine::Vec3 offset) const {
    BattleController* c = battleController();
    Battle3DScene* scene = c ? c->battle3DScene() : nullptr;
    engine::Camera* cam = scene ? scene->mainCamera() : nullptr;
    engine::Camera* ui = uiCamera();
    // The zero vector leaves out the offset and looks like a valid position, so a caller cannot
    // tell from it that a camera was missing.
    if (!cam || !ui)
        return engine::Vec3(0, 0, 0);
    engine::Vec3 v = cam->WorldToViewportPoint(worldPos);
    return ui->ViewportToWorldPoint(v) + offset;
}

NumInfo* BattleMainUI::AddNumInfo(int showNum, engine::Transform* refer, engine::Vec3 targetUVPos,
                                  bool follow, bool moveUp, const std::string& prex, engine::Color color) {
    BattleUIWidgetInfoController* f = m_BattleWidgetInfoController.Get();
    return f ? f->AddNumInfo(showNum, refer, targetUVPos, follow, moveUp, prex, color) : nullptr;
}

void BattleMainUI::OnFrame() {
    const float now = static_cast<float>(engine::Time::RealSinceStart());
    if (now - m_LastUpdateTime >= 0.5f)
        m_LastUpdateTime = now;
}
