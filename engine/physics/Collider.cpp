/*
 * Holds the settings shared by the colliders and passes changes on to the physics world. Enabling
 * looks up the scene's world and registers the collider there; disabling unregisters it. In
 * between, a set m_Handle is what lets setters and the body lookup reach the world, so on an
 * unregistered collider a setter only stores its value.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SharedShapes.h"

namespace engine {

HOP_REGISTER(Collider)

Collider::~Collider() = default;

void Collider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("isTrigger", m_IsTrigger);
    v.Field("center", m_Center);
}

int Collider::Layer() const {
    return Owner() ? Owner()->Layer() : 0;
}

void Collider::Reject(const std::string& what) const {
    LogError(std::string(Type().name) + " on \"" + (Owner() ? Name() : std::string()) + "\": refused " +
             what + "; the previous value is kept");
}

Vec3 Collider::AbsoluteScale() const {
    Vec3 s = GetTransform().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    TriggerChanged();
}

// An equal centre is not filtered out as SetTrigger does with its flag, so each accepted call on a
// registered collider asks for a rebuild.
void Collider::SetCenter(Vec3 center) {
    if (!center.IsFinite()) {
        Reject("a centre that is not finite");
        return;
    }
    m_Center = center;
    ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
    return m_Handle ? m_World->AttachedBody(m_Handle) : nullptr;
}

void Collider::ShapeChanged() {
    if (m_Handle)
        m_World->Rebuild(*this);
}

void Collider::TriggerChanged() {
    if (m_Handle)
        m_World->TriggerChanged(*this);
}

btCollisionShape* Collider::CreateSharedShape(Vec3 worldScale, bool convexOnly) const {
    return hooks::Shared(CreateShape(worldScale, convexOnly));
}

Bounds Collider::GetBounds() const {
    Bounds local = LocalBox();
    const Mat4& m = GetTransform().LocalToWorld();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // The three low bits of i choose the signs of a corner: i = 5 (binary 101) gives +x, -y, +z.
    // Under rotation the result encloses the turned box, so it can be larger than the shape.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = local.center + Vec3{i & 1 ? local.extents.x : -local.extents.x,
                                          i & 2 ? local.extents.y : -local.extents.y,
                                          i & 4 ? local.extents.z : -local.extents.z};
        Vec3 w = m.MultiplyPoint3x4(corner);
        lo = Vec3::Min(lo, w);
        hi = Vec3::Max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

void Collider::OnEnabled() {
    // Reflect hands m_Center to the visitor without SetCenter's check, so the value is checked
    // again before the world sees it.
    if (!m_Center.IsFinite()) {
        Reject("a centre that is not finite");
        m_Center = {};
    }
    // Must be set before registering: the other methods test m_Handle alone and then use m_World.
    m_World = &PhysicsWorld::Of(GetScene());
    m_World->Register(*this);
}

void Collider::OnDisabled() {
    if (m_Handle)
        m_World->Unregister(*this);
}

} // namespace engine
