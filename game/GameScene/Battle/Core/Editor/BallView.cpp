#include "GameScene/Battle/Core/Editor/BallView.h"

#include <algorithm>
#include <set>

#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/LevelsManagers.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/Core/ResultCheck.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SphereSight.h"

namespace {

// The radius of the ball as drawn: its mesh's scale on the rope end or the swing's holder.
float DrawnRadius(const engine::Transform& ball) {
    for (engine::Renderer* r : ball.Owner().GetAllInDescendants<engine::Renderer>(false)) {
        const engine::Vec3 s = r->GetTransform().LossyScale();
        return std::max({s.x, s.y, s.z}) * 0.5f;
    }
    return 0.16f;
}

const engine::Transform* GuidedBall(const HoppingBattleController& controller) {
    const auto* lesson = dynamic_cast<const NewPeopelControl*>(controller.newpeoplecontrol());
    const engine::SceneObject* guided = engine::Exists(lesson) ? lesson->_NewnorObj.Get() : nullptr;
    if (!guided || !guided->ActiveInHierarchy() || guided->GetTransform().ChildCount() == 0)
        return nullptr;
    const engine::Transform* holder = guided->GetTransform().Child(0);
    return holder->ChildCount() > 0 ? holder->Child(0) : holder;
}

const engine::Transform* ShownBallTransform(const HoppingBattleController& controller) {
    PlayerControl* pc = controller.playerControl();
    if (!pc)
        return nullptr;
    if (engine::Transform* end = pc->ropeEnd(); end && end->Owner().ActiveInHierarchy())
        return end;
    if (const engine::Transform* guided = GuidedBall(controller))
        return guided;
    NorSwingControl* nor = pc->_norSwingControl.Get();
    engine::SceneObject* ball = nor ? nor->m_Ball.Get() : nullptr;
    return ball ? &ball->GetTransform() : nullptr;
}

} // namespace

bool BallView::ShownBall(const HoppingBattleController& controller, engine::Vec3& position) {
    const engine::Transform* t = ShownBallTransform(controller);
    if (!t)
        return false;
    position = t->Position();
    return true;
}

bool BallView::OnTray(engine::Scene& scene, engine::Vec3 point) {
    for (MoveDownControl* m : scene.FindAll<MoveDownControl>())
        for (engine::BoxCollider* box : m->Owner()->GetAll<engine::BoxCollider>())
            if (box->IsTrigger() && box->ContainsPoint(point))
                return true;
    return false;
}

bool BallView::Measure(engine::Scene& scene, const engine::FrameDrawList& frame, BallViewSample& out) {
    out = {};
    HoppingBattleController* c = scene.Find<HoppingBattleController>();
    if (!c || c->state() != BattleController::State_Gaming)
        return false;
    for (BallEntity* b : c->ball())
        if (b->state() != BallEntity::State_Normal)
            return false;
    HoppingBattle3DScene* level = c->hoppingBattle3DScene();
    engine::Camera* camera = level ? level->mainCamera() : nullptr;
    const engine::Transform* ball = ShownBallTransform(*c);
    if (!camera || !ball)
        return false;
    // A ball inside a winning zone of the goal column has landed for good.
    for (ResultCheck* zone : scene.FindAll<ResultCheck>())
        if (zone->win)
            for (engine::BoxCollider* box : zone->Owner()->GetAll<engine::BoxCollider>())
                if (box->ContainsPoint(ball->Position()))
                    return false;
    // The rigs that carry the ball (swing arms, hubs, the rope) ride with it and hide nothing.
    std::vector<engine::Renderer*> own;
    auto addOwn = [&](const engine::SceneObject* root) {
        if (root)
            for (engine::Renderer* r : root->GetAllInDescendants<engine::Renderer>(false))
                own.push_back(r);
    };
    addOwn(c->playerControl()->Owner());
    if (const engine::Transform* guided = GuidedBall(*c))
        addOwn(&guided->Owner());
    // The cubes of the blocks (standing, falling or flung by the ball) are what the ball smashes; they are
    // counted apart.
    std::set<const engine::Material*> cubes;
    if (engine::RenderWorld* world = scene.GetSystem<engine::RenderWorld>())
        for (engine::Renderer* r : world->Renderers())
            if (r->Owner()->Layer() == HoppingBattleController::layerBlockCube())
                cubes.insert(&r->DrawMaterial());
    const engine::SphereSight sight(frame, *camera, own, {cubes.begin(), cubes.end()});
    out.ball = ball->Position();
    const float radius = DrawnRadius(*ball);
    out.ballShare = sight.VisibleShare(out.ball, radius);
    out.ballShareWithCubes = engine::SphereSight(frame, *camera, own).VisibleShare(out.ball, radius);

    // A swing whose circle dips below the tray it starts on carries the ball through the tray's floor.
    for (MoveDownControl* m : scene.FindAll<MoveDownControl>())
        for (engine::BoxCollider* box : m->Owner()->GetAllInDescendants<engine::BoxCollider>(false))
            if (!box->IsTrigger() && box->Owner()->Layer() != HoppingBattleController::layerBlockCube() &&
                box->ContainsPoint(out.ball))
                out.insideCourse = true;

    PlayerControl* pc = c->playerControl();
    const bool thrown = pc->ropeEnd() && pc->ropeEnd()->Owner().ActiveInHierarchy();
    out.flying = thrown && !OnTray(scene, out.ball);
    // The landing ahead: the nearest landing volume of a standing tray that reaches beyond the ball, or the
    // goal column once it is up.
    float nearest = 1e9f;
    // A tray's landing volume must show (nothing of the course in front of its middle); the goal column, a
    // solid stack of zones, must be in view.
    auto consider = [&](engine::Vec3 point, float nearEdge, bool solid) {
        if (nearEdge < nearest) {
            nearest = nearEdge;
            out.landingKnown = true;
            out.landingInView = solid ? sight.InView(point) : sight.Shows(point);
        }
    };
    for (MoveDownControl* m : scene.FindAll<MoveDownControl>()) {
        if (m->GetTransform().Position().y < -2)
            continue;
        for (engine::BoxCollider* box : m->Owner()->GetAll<engine::BoxCollider>()) {
            if (!box->IsTrigger())
                continue;
            const engine::Bounds b = box->GetBounds();
            if (b.Max().z > out.ball.z + 0.3f)
                consider(b.center, b.Min().z, false);
        }
    }
    if (LevelsManagers* course = scene.Find<LevelsManagers>())
        if (engine::SceneObject* goal = course->winobj(); goal && goal->ActiveInHierarchy()) {
            engine::Vec3 p = goal->GetTransform().Position();
            // On a course that steps down far, the zones lie lowered below the column's root, which is
            // then empty air above them: the landing is the nearest point of the stack.
            float low = 1e9f, high = -1e9f;
            for (ResultCheck* zone : goal->GetAllInDescendants<ResultCheck>(false))
                if (zone->win)
                    for (engine::BoxCollider* box : zone->Owner()->GetAll<engine::BoxCollider>()) {
                        low = std::min(low, box->GetBounds().Min().y);
                        high = std::max(high, box->GetBounds().Max().y);
                    }
            if (low <= high)
                p.y = std::clamp(p.y, low, high);
            if (p.z > out.ball.z)
                consider(p, p.z, true);
        }
    return true;
}
