/*
 * Turns a radius, an end-to-end height and a local axis into a Bullet capsule, a world box and a
 * point test. The setters refuse bad values and then call ShapeChanged, while OnEnabled repairs
 * bad fields before the base class registers the collider. Shape, box and point test take their
 * world size from the same scaling helper, so they follow one rule under uneven scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

HOP_REGISTER(CapsuleCollider)

namespace {
bool ValidLength(float r) {
    return std::isfinite(r) && r > 0;
}
Vec3 AxisVector(int axis) {
    return axis == 0 ? Vec3::Right() : (axis == 2 ? Vec3::Forward() : Vec3::Up());
}
// World radius and height for a scale: the radius follows the larger of the two cross axes.
void Scaled(Vec3 s, int axis, float radius, float height, float& r, float& h) {
    // With radius 0.5, height 2, axis 1 and scale (1, 2, 3), cross is 3, so r is 1.5 and h is
    // max(4, 3) = 4.
    float cross = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    r = radius * cross;
    // Keeping h at 2r or more means the inner segment never gets a negative length; at exactly 2r
    // it shrinks to a point.
    h = std::max(height * s[axis], 2.f * r);
}
} // namespace

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("radius", m_Radius);
    v.Field("height", m_Height);
    v.Field("direction", m_Direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!ValidLength(radius)) {
        Reject("a radius that is not positive and finite");
        return;
    }
    m_Radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!ValidLength(height)) {
        Reject("a height that is not positive and finite");
        return;
    }
    m_Height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Reject("direction " + std::to_string(axis) + " (0, 1 or 2)");
        return;
    }
    m_Direction = axis;
    ShapeChanged();
}

// Reflect hands the fields to the visitor without the setters' checks, so they are checked again
// here, before the base class registers the collider.
void CapsuleCollider::OnEnabled() {
    if (!ValidLength(m_Radius)) {
        Reject("a radius that is not positive and finite");
        m_Radius = 0.5f;
    }
    if (!ValidLength(m_Height)) {
        Reject("a height that is not positive and finite");
        m_Height = 2.f;
    }
    if (m_Direction < 0 || m_Direction > 2) {
        Reject("direction " + std::to_string(m_Direction) + " (0, 1 or 2)");
        m_Direction = 1;
    }
    Collider::OnEnabled();
}

Bounds CapsuleCollider::LocalBox() const {
    Vec3 e = Vec3::One() * m_Radius;
    e[m_Direction] = std::max(m_Height * 0.5f, m_Radius);
    return {Center(), e};
}

void CapsuleCollider::WorldSegment(Vec3& a, Vec3& b, float& r) const {
    float h;
    Scaled(AbsoluteScale(), m_Direction, m_Radius, m_Height, r, h);
    Vec3 c = GetTransform().TransformPoint(Center());
    Vec3 axis = GetTransform().Rotation() * AxisVector(m_Direction);
    // The caps take r at each end: h = 4 and r = 1.5 leave 0.5 either side of the centre.
    float half = h * 0.5f - r;
    a = c - axis * half;
    b = c + axis * half;
}

Bounds CapsuleCollider::GetBounds() const {
    Vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    // Padding the segment's box by r fits a turned capsule more closely than the base class's
    // eight transformed corners would.
    Vec3 e = Vec3::One() * r;
    return Bounds::FromMinMax(Vec3::Min(a, b) - e, Vec3::Max(a, b) + e);
}

bool CapsuleCollider::ContainsPoint(Vec3 p) const {
    Vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vec3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // Clamping t picks the nearest point on the segment, end points included. A sphere has a
    // zero-length segment, and t = 0 avoids dividing by zero.
    float t = len2 > 0 ? std::clamp(Vec3::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).SqrMagnitude() <= r * r;
}

btCollisionShape* CapsuleCollider::CreateShape(Vec3 scale, bool) const {
    float r, h;
    Scaled(scale, m_Direction, m_Radius, m_Height, r, h);
    r = std::max(r, 1e-4f);
    // Bullet's capsule height excludes the caps. Raising r to its minimum can push 2r past h,
    // hence the floor at zero.
    float cylinder = std::max(0.f, h - 2.f * r);
    if (m_Direction == 0)
        return new btCapsuleShapeX(r, cylinder);
    if (m_Direction == 2)
        return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

} // namespace engine
