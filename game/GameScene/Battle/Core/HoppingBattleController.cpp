/*
 * Holds the state of a hopping battle and passes touches on to the player control. LateInit must
 * run first: it collects the player control, the camera target, the tutorial component and the
 * balls from the loaded level, and the accessors and pointer handlers work on what it stored.
 * Touches pass only while movement is allowed, the game has started and the balls are in play. The
 * balls' own win and fail flags decide when the battle is over and what GetBattleResult reports.
 * The remaining methods tune the swing and answer questions about the level's bounds and
 * obstacles.
 */
#include "GameScene/Battle/Core/HoppingBattleController.h"

#include <algorithm>
#include <string>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/FlowTarget.h"
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/ObiSwingControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Game/HoppingDataConfig.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"

HOP_REGISTER(HoppingBattleController)

void HoppingBattleController::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("CollisonNumber", CollisonNumber);
    v.Field("programvalue", programvalue);
    v.Field("IscanMove", IscanMove);
    v.Field("IsCan", IsCan);
    v.Field("score", score);
}

HoppingBattle3DScene* HoppingBattleController::hoppingBattle3DScene() const {
    // Null both when no level is loaded and when its root is another kind of scene, so callers
    // have to check.
    return dynamic_cast<HoppingBattle3DScene*>(battle3DScene());
}

DataConfig* HoppingBattleController::dataConfig() const {
    return m_DataConfig.Get();
}

namespace {
// A corner that is unset or destroyed reads as 0 instead of failing.
float CornerCoord(const engine::Ref<engine::SceneObject>& corner, bool z) {
    engine::SceneObject* o = corner.Get();
    if (!o)
        return 0;
    engine::Vec3 p = o->GetTransform().Position();
    return z ? p.z : p.x;
}
} // namespace

// The four bounds come from two markers: leftDown gives the low x and z, rightTop the high ones.
// They are read from the markers on each call, so a moved marker counts at once. Without a scene
// they are all 0.
float HoppingBattleController::minX() const {
    auto* s = hoppingBattle3DScene();
    return s ? CornerCoord(s->leftDown, false) : 0;
}
float HoppingBattleController::minZ() const {
    auto* s = hoppingBattle3DScene();
    return s ? CornerCoord(s->leftDown, true) : 0;
}
float HoppingBattleController::maxX() const {
    auto* s = hoppingBattle3DScene();
    return s ? CornerCoord(s->rightTop, false) : 0;
}
float HoppingBattleController::maxZ() const {
    auto* s = hoppingBattle3DScene();
    return s ? CornerCoord(s->rightTop, true) : 0;
}

PlayerControl* HoppingBattleController::playerControl() const {
    return m_PlayerControl.Get();
}
FlowTarget* HoppingBattleController::flowTarget() const {
    return m_flowTarget.Get();
}

// Destroyed balls are left out, so the list can be shorter than m_Ball and its indices need not
// match.
std::vector<BallEntity*> HoppingBattleController::ball() const {
    std::vector<BallEntity*> out;
    for (auto& b : m_Ball)
        if (BallEntity* p = b.Get())
            out.push_back(p);
    return out;
}

// One ball that has won or failed is enough to end the battle, even while others are still in
// play.
bool HoppingBattleController::battleFinished() const {
    for (auto& r : m_Ball)
        if (BallEntity* b = r.Get())
            if (b->win() || b->fail())
                return true;
    return false;
}

// With no live ball left this is true, so a caller that needs a ball must check for one itself.
bool HoppingBattleController::AllBallsInPlay() const {
    for (auto& r : m_Ball)
        if (BallEntity* b = r.Get())
            if (!b->gaming())
                return false;
    return true;
}

void HoppingBattleController::OnCreate() {
    Super::OnCreate();
    BattleServices::SocialActivateApp();
}

void HoppingBattleController::OnAppPaused(bool paused) {
    if (!paused)
        BattleServices::SocialActivateApp();
}

void HoppingBattleController::LateInit(const BattleData* battleData) {
    // The configuration stays null when there is no battle data or when it is of another type.
    m_DataConfig = battleData ? dynamic_cast<HoppingDataConfig*>(battleData->dataConfig.Get()) : nullptr;
    Battle3DScene* scene = battle3DScene();
    engine::Transform* logic = scene ? scene->logicItemsParent() : nullptr;
    std::vector<ViewEntity*> entities;
    if (logic)
        entities = logic->Owner().GetAllInDescendants<ViewEntity>(false);
    m_flowTarget = scene ? scene->Owner()->GetInDescendants<FlowTarget>(true) : nullptr;
    // The tutorial is looked up by its registered name, so this code needs no header for it, and a
    // build without that type simply skips the search.
    if (scene)
        if (const engine::TypeInfo* tutorial = engine::TypeRegistry::Find("NewPeopelControl")) {
            scene->Owner()->ForEachInTree([&](engine::SceneObject& o) {
                // Returning from the visitor ends only the visit to this object, not the walk, so
                // this check is what keeps the first match from being replaced.
                if (m_newpeopleControl)
                    return;
                for (auto& c : o.Components())
                    if (c->Type().IsA(*tutorial) && c->Alive()) {
                        m_newpeopleControl = c.get();
                        return;
                    }
            });
        }
    // The type must be exactly PlayerControl, not a subclass, and the last one found wins. This
    // pass comes before the OnInit calls so that an entity can already ask for the player control
    // in its own OnInit.
    for (ViewEntity* e : entities)
        if (&e->Type() == &PlayerControl::StaticType())
            m_PlayerControl = static_cast<PlayerControl*>(e);
    for (ViewEntity* e : entities)
        if (engine::Exists(e))
            e->OnInit();
    // Balls are gathered after the OnInit calls, so the list reflects what those calls added or
    // removed. Clearing first keeps a second LateInit from listing a ball twice.
    m_Ball.clear();
    if (logic)
        for (BallEntity* b : logic->Owner().GetAllInDescendants<BallEntity>(true))
            m_Ball.emplace_back(b);
}

// The start events go out before the base class starts the game.
void HoppingBattleController::GameStart() {
    int sceneMapId = battle3DScene() ? battle3DScene()->mapId() : 0;
    BattleServices::AnalyticsGameStarted("GameStarted" + std::to_string(sceneMapId));
    LogLevelStartEvent();
    Super::GameStart();
}

// Each call also logs the result and sends the finish events, so calling it twice for one battle
// reports that battle twice.
BattleResult HoppingBattleController::GetBattleResult() {
    BattleResult r;
    r.level = mapId;
    r.score = score;
    r.win = false;
    // A single winning ball makes the level won, even if another one failed.
    for (auto& b : m_Ball)
        if (b && b->win())
            r.win = true;
    // A won level earns all three stars; a lost one earns none (the profile keeps a better earlier best).
    r.star = r.win ? 3 : 0;
    GameDebug::Log("战斗关卡" + std::to_string(r.level) + " 结果：" + (r.win ? "True" : "False") +
                   "  score:" + std::to_string(r.score));
    int sceneMapId = battle3DScene() ? battle3DScene()->mapId() : 0;
    BattleServices::AnalyticsGameFinished(r.win, static_cast<float>(score),
                                          "GameFinished" + std::to_string(sceneMapId));
    LogLevelEndEvent();
    return r;
}

void HoppingBattleController::LogLevelStartEvent() {
    BattleServices::SocialLogAppEvent("LevelStart" + std::to_string(mapId));
}
void HoppingBattleController::LogLevelEndEvent() {
    BattleServices::SocialLogAppEvent("LevelEnd" + std::to_string(mapId));
}

void HoppingBattleController::OnPointerDown(engine::Vec3) {
    if (!IscanMove || !GameStarted() || !AllBallsInPlay())
        return;
    PlayerControl* pc = m_PlayerControl.Get();
    if (!pc)
        return;
    pc->pointdown();
    // Set only after a press has reached the player control; OnPointerUp needs it, so a release
    // whose press was refused does nothing.
    isdown = true;
}

void HoppingBattleController::OnPointerMove(engine::Vec3) {
    if (!IscanMove || !GameStarted() || !AllBallsInPlay())
        return;
    if (PlayerControl* pc = m_PlayerControl.Get())
        pc->point();
}

void HoppingBattleController::OnPointerUp(engine::Vec3) {
    if (!IscanMove || !isdown || !GameStarted() || !AllBallsInPlay())
        return;
    PlayerControl* pc = m_PlayerControl.Get();
    if (!pc)
        return;
    pc->pointUp();
    isdown = false;
    // With IsCan off the player gets one release: IscanMove drops here and further touches are
    // refused until something sets it again.
    if (!IsCan)
        IscanMove = false;
}

void HoppingBattleController::SetPlayerControlVertical(float value) {
    // The four setters below do nothing when the player control or the swing control they address
    // is absent. This one scales its input, so 0.5 becomes 15, while SetForeceVertical writes the
    // same field unscaled.
    if (PlayerControl* pc = m_PlayerControl.Get())
        if (ObiSwingControl* o = pc->_obiSwingControl.Get())
            o->Vertical = value * 30.f;
}
void HoppingBattleController::SetForeceVertical(float value) {
    if (PlayerControl* pc = m_PlayerControl.Get())
        if (ObiSwingControl* o = pc->_obiSwingControl.Get())
            o->Vertical = value;
}
void HoppingBattleController::Setspeed(float value) {
    if (PlayerControl* pc = m_PlayerControl.Get())
        if (NorSwingControl* n = pc->_norSwingControl.Get())
            n->MaxSpeed = value;
}
void HoppingBattleController::SetDir(bool isb) {
    // The factor is 0.5 when on and 0 when off, with nothing in between.
    if (PlayerControl* pc = m_PlayerControl.Get())
        if (NorSwingControl* n = pc->_norSwingControl.Get())
            n->forwardVecFactor = isb ? 0.5f : 0.f;
}

// Keeps a position at least bargin inside the bounds and leaves y alone. With x from -5 to 5 and a
// bargin of 0.5, an x of 7 becomes 4.5.
engine::Vec3 HoppingBattleController::ClampPos(engine::Vec3 pos, float bargin) const {
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    pos.x = clamp(pos.x, minX() + bargin, maxX() - bargin);
    pos.z = clamp(pos.z, minZ() + bargin, maxZ() - bargin);
    return pos;
}

bool HoppingBattleController::CheckBlockWithObj(engine::Vec3 fromPos, engine::Vec3 toPos,
                                                engine::RaycastHit& hit, int layer) const {
    // The test runs level at height 1, whatever the heights given: from (0, 3, 0) to (2, 5, 4) it
    // checks the line from (0, 1, 0) to (2, 1, 4).
    engine::Vec3 from(fromPos.x, 1, fromPos.z);
    engine::Vec3 d(toPos.x - fromPos.x, 0, toPos.z - fromPos.z);
    return BattleController::CheckBlockWithObj(from, from + d, hit, layer);
}

bool HoppingBattleController::CheckBlockWithWall(engine::Vec3 fromPos, engine::Vec3 toPos,
                                                 engine::Vec3& blockPos) const {
    engine::RaycastHit hit;
    bool r = CheckBlockWithObj(fromPos, toPos, hit, layerWallMask());
    // Written even when nothing was hit, so blockPos means something only when the result is true.
    blockPos = hit.point;
    return r;
}

bool HoppingBattleController::CheckBlockWithWall(engine::Vec3 fromPos, engine::Vec3 toPos) const {
    engine::Vec3 p;
    return CheckBlockWithWall(fromPos, toPos, p);
}

int HoppingBattleController::layerPlayer() {
    // The static keeps one lookup object for the whole process. Each layer comes in two forms, an
    // index and a mask; the block checks here are given the mask.
    static const engine::LayerByName layer("Player");
    return layer.Get();
}
int HoppingBattleController::layerPlayerMask() {
    return engine::Layers::MaskOf(layerPlayer());
}
int HoppingBattleController::layerWall() {
    static const engine::LayerByName layer("Wall");
    return layer.Get();
}
int HoppingBattleController::layerWallMask() {
    return engine::Layers::MaskOf(layerWall());
}
int HoppingBattleController::layerBlockCube() {
    static const engine::LayerByName layer("Cube");
    return layer.Get();
}
int HoppingBattleController::layerBlockCubeMask() {
    return engine::Layers::MaskOf(layerBlockCube());
}
