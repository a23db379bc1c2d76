/*
 * Describes a sphere to the collider base: its checked radius, bounds, point test and Bullet
 * shape, with the radius scaled by the largest axis so that it stays a sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

HOP_REGISTER(SphereCollider)

namespace {
bool ValidRadius(float r) {
    return std::isfinite(r) && r > 0;
}
float MaxAxis(Vec3 s) {
    return std::max({s.x, s.y, s.z});
}
} // namespace

void SphereCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("radius", m_Radius);
}

// A refused radius leaves the old one in place and the shape untouched.
void SphereCollider::SetRadius(float radius) {
    if (!ValidRadius(radius)) {
        Reject("a radius that is not positive and finite");
        return;
    }
    m_Radius = radius;
    ShapeChanged();
}

void SphereCollider::OnEnabled() {
    // The field can also be filled through Reflect, which skips SetRadius's check, so it is
    // checked again before the base class is enabled.
    if (!ValidRadius(m_Radius)) {
        Reject("a radius that is not positive and finite");
        m_Radius = 0.5f;
    }
    Collider::OnEnabled();
}

float SphereCollider::WorldRadius() const {
    // A radius of 0.5 under a scale of (1, 3, 2) gives 1.5.
    return m_Radius * MaxAxis(AbsoluteScale());
}

Bounds SphereCollider::LocalBox() const {
    return {Center(), Vec3::One() * m_Radius};
}

Bounds SphereCollider::GetBounds() const {
    float r = WorldRadius();
    return {GetTransform().TransformPoint(Center()), Vec3::One() * r};
}

bool SphereCollider::ContainsPoint(Vec3 worldPoint) const {
    float r = WorldRadius();
    // Compares squares to avoid a root; a point exactly on the surface counts as inside.
    return (worldPoint - GetTransform().TransformPoint(Center())).SqrMagnitude() <= r * r;
}

btCollisionShape* SphereCollider::CreateShape(Vec3 scale, bool) const {
    return new btSphereShape(std::max(1e-4f, m_Radius * MaxAxis(scale)));
}

} // namespace engine
