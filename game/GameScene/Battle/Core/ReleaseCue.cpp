#include "GameScene/Battle/Core/ReleaseCue.h"

#include <algorithm>
#include <cmath>

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/ObiSwingControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

HOP_REGISTER(ReleaseCue)

namespace {
constexpr float kFadePerSecond = 5.f; // the cue fades in and out within about 0.2 s
constexpr float kStep = 1.f / 60.f;   // the physics step the prediction follows
} // namespace

void ReleaseCue::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("strength", strength);
    v.Field("_playerControl", _playerControl);
    v.Field("dotCount", dotCount);
    v.Field("dotSpacing", dotSpacing);
    v.Field("dotSize", dotSize);
    v.Field("dotColor", dotColor);
}

std::vector<engine::Vec3> ReleaseCue::PredictedPath() const {
    std::vector<engine::Vec3> path;
    PredictPath(path);
    return path;
}

void ReleaseCue::PredictPath(std::vector<engine::Vec3>& path) const {
    path.clear();
    PlayerControl* pc = _playerControl.Get();
    NorSwingControl* nor = pc ? pc->_norSwingControl.Get() : nullptr;
    ObiSwingControl* obi = pc ? pc->_obiSwingControl.Get() : nullptr;
    engine::RigidBody* body = obi ? obi->_rigidbody.Get() : nullptr;
    engine::SceneObject* ball = nor ? nor->m_Ball.Get() : nullptr;
    if (!ball || !body || !nor->Owner()->ActiveInHierarchy() || body->Mass() <= 0)
        return;
    // The release rule of the swing: a level or upward direction that is not far backward throws at once.
    engine::Vec3 d = nor->dir();
    if (d.y < 0 || d.z < -0.7f || d.SqrMagnitude() == 0)
        return;
    // The throw as the rope swing makes it: an impulse along the direction (no backward part) and a speed.
    if (d.z <= 0)
        d.z = 0;
    engine::Vec3 v = d.Normalized() * (obi->ForceValue / body->Mass()) + d * obi->Vertical;
    engine::Vec3 p = ball->GetTransform().Position();
    const engine::Vec3 g = engine::PhysicsWorld::Of(GetScene()).Gravity();
    const float keep = std::pow(1.f - std::clamp(body->Drag(), 0.f, 1.f), kStep);
    const int stepsPerDot = std::max(1, static_cast<int>(std::lround(dotSpacing / kStep)));
    for (int dot = 0; dot < dotCount; ++dot) {
        for (int s = 0; s < stepsPerDot; ++s) {
            v = (v + g * kStep) * keep;
            p += v * kStep;
        }
        path.push_back(p);
    }
}

void ReleaseCue::OnFrame() {
    if (strength <= 0)
        return;
    PlayerControl* pc = _playerControl.Get();
    BattleController* battle = pc ? pc->battleController() : nullptr;
    auto* controller = battle ? engine::ComponentAs<HoppingBattleController>(battle) : nullptr;
    const bool holding = controller && controller->isPointerDown();
    // The path is kept between frames, so that a frame of the hold allocates nothing.
    std::vector<engine::Vec3>& path = m_Path;
    if (holding)
        PredictPath(path);
    else
        path.clear();
    const float target = path.empty() ? 0.f : std::min(strength, 1.f);
    const float step = kFadePerSecond * engine::Time::Delta();
    m_Shown = m_Shown < target ? std::min(target, m_Shown + step) : std::max(target, m_Shown - step);
    if (path.empty() || m_Shown <= 0)
        return;
    if (!m_Dot)
        m_Dot = engine::Mesh::Primitive(engine::PrimitiveKind::Sphere);
    while (m_Materials.size() < path.size()) {
        auto m = std::make_shared<engine::Material>(engine::Color::White(), engine::Shading::Unlit);
        m->transparent = true;
        m_Materials.push_back(std::move(m));
    }
    for (size_t i = 0; i < path.size(); ++i) {
        // Dots thin out and fade along the arc, so that its start reads first.
        const float along = static_cast<float>(i) / static_cast<float>(path.size());
        m_Materials[i]->SetColor(
            engine::Color(dotColor.r, dotColor.g, dotColor.b, dotColor.a * m_Shown * (0.9f - 0.5f * along)));
        const float size = dotSize * (1.f - 0.4f * along);
        engine::DrawMesh(m_Dot, engine::Mat4::TRS(path[i], engine::Quat::Identity(), {size, size, size}),
                         m_Materials[i], Owner()->Layer());
    }
}
