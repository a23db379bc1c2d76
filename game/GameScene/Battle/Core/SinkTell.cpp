/*
 * Draws a flat arc around the ball whose length shows one share between 0 and 1. OnFrame asks Held
 * first and Left second; both take their timing from the MoveDownControl on the same object and
 * both answer -1 unless BallOnSegment finds the ball here. A negative share ends the frame without
 * a draw, so the ring disappears by not being drawn. The mesh and material are kept between
 * frames, but the geometry is rebuilt for each draw.
 */
#include "GameScene/Battle/Core/SinkTell.h"

#include <algorithm>
#include <cmath>

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "engine/core/SceneObject.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

HOP_REGISTER(SinkTell)

namespace {
constexpr int kRingSegments = 40;
constexpr float kAboveFloor = 0.015f;
} // namespace

void SinkTell::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("radius", radius);
    v.Field("width", width);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("holdColor", holdColor);
}

// Writes ball as soon as a rope end is found, even if the answer is then false, so callers use the
// position only after a true result.
bool SinkTell::BallOnSegment(engine::Vec3& ball) const {
    auto* controller = Owner()->GetInAncestors<HoppingBattleController>();
    PlayerControl* pc = controller ? controller->playerControl() : nullptr;
    // The rope end lies where the ball landed; while the player holds it is switched off and stays there, so
    // the ring keeps its place under the swing.
    engine::Transform* end = pc ? pc->ropeEnd() : nullptr;
    if (!end)
        return false;
    ball = end->Position();
    for (engine::BoxCollider* box : Owner()->GetAll<engine::BoxCollider>())
        if (box->IsTrigger() && box->ContainsPoint(ball))
            return true;
    return false;
}

float SinkTell::Left() const {
    const MoveDownControl* segment = Owner()->Get<MoveDownControl>();
    const double in = segment ? segment->SinkIn() : -1;
    engine::Vec3 ball;
    if (in < 0 || !BallOnSegment(ball))
        return -1;
    // Turns the time left into a share: with half of kSinkDelay to go the result is 0.5.
    return static_cast<float>(in / MoveDownControl::kSinkDelay);
}

float SinkTell::Held() const {
    const MoveDownControl* segment = Owner()->Get<MoveDownControl>();
    const double done = segment ? segment->HoldDone() : -1;
    engine::Vec3 ball;
    if (done < 0 || !BallOnSegment(ball))
        return -1;
    return static_cast<float>(done);
}

void SinkTell::OnFrame() {
    const float held = Held();
    // While the tray holds the ball its ring fills; then it runs out towards the sinking.
    const float left = held >= 0 ? held : Left();
    engine::Vec3 ball;
    if (left < 0 || !BallOnSegment(ball))
        return;
    if (!m_Ring) {
        m_Ring = std::make_shared<engine::Mesh>();
        m_Material = std::make_shared<engine::Material>(startColor, engine::Shading::Unlit);
        m_Material->transparent = true;
        m_Material->doubleSided = true;
    }
    // The arc still to run, starting at the far side of the ball and running clockwise as seen from above.
    const int segments = std::max(1, static_cast<int>(std::ceil(kRingSegments * left)));
    std::vector<engine::Vec3> vertices;
    std::vector<uint32_t> triangles;
    const float inner = radius - width * 0.5f, outer = radius + width * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * left * static_cast<float>(i) / static_cast<float>(segments);
        const engine::Vec3 dir(std::sin(a), 0, std::cos(a));
        vertices.push_back(dir * inner);
        vertices.push_back(dir * outer);
        if (i > 0) {
            // Each step adds an inner and an outer vertex, so k is the newest inner one. For i =
            // 1, k is 2 and the quad becomes triangles 0, 1, 2 and 1, 3, 2.
            const uint32_t k = static_cast<uint32_t>(i * 2);
            for (uint32_t t : {k - 2, k - 1, k, k - 1, k + 1, k})
                triangles.push_back(t);
        }
    }
    m_Ring->Clear();
    m_Ring->SetVertices(std::move(vertices));
    m_Ring->SetTriangles(std::move(triangles));
    m_Ring->RecomputeNormals();
    m_Ring->RecomputeBounds();
    // With a quarter left, t is 0.75 and the colour is three quarters of the way to endColor; the
    // alpha stays that of startColor.
    const float t = 1.f - left;
    m_Material->SetColor(held >= 0
                             ? holdColor
                             : engine::Color(startColor.r + (endColor.r - startColor.r) * t,
                                             startColor.g + (endColor.g - startColor.g) * t,
                                             startColor.b + (endColor.b - startColor.b) * t, startColor.a));
    // The height is read from this object on each draw, so the ring goes down with it.
    const engine::Vec3 at(ball.x, GetTransform().Position().y + kAboveFloor, ball.z);
    engine::DrawMesh(m_Ring, engine::Mat4::Translate(at), m_Material, Owner()->Layer());
}
