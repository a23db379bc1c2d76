#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/SharedShapes.h"

namespace engine {

HOP_REGISTER(BoxCollider)

namespace {
bool ValidSize(Vec3 s) {
    return s.IsFinite() && s.x > 0 && s.y > 0 && s.z > 0;
}
} // namespace

void BoxCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("size", m_Size);
}

void BoxCollider::SetSize(Vec3 size) {
    if (!ValidSize(size)) {
        Reject("a size that is not positive and finite");
        return;
    }
    m_Size = size;
    ShapeChanged();
}

void BoxCollider::OnEnabled() {
    if (!ValidSize(m_Size)) {
        Reject("a size that is not positive and finite");
        m_Size = Vec3::One();
    }
    Collider::OnEnabled();
}

Bounds BoxCollider::LocalBox() const {
    return {Center(), m_Size * 0.5f};
}

bool BoxCollider::ContainsPoint(Vec3 worldPoint) const {
    Vec3 p = GetTransform().InverseTransformPoint(worldPoint) - Center();
    Vec3 h = m_Size * 0.5f;
    return std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y && std::fabs(p.z) <= h.z;
}

namespace {
// A hair smaller than the box itself, so that boxes that merely meet face to face (cubes laid out in a
// grid) make no broadphase pair: they can never overlap enough to report anyway.
Vec3 HalfSize(Vec3 size, Vec3 scale) {
    constexpr float kInset = 1e-5f;
    Vec3 h = Vec3::Scale(size, scale) * 0.5f - Vec3::One() * kInset;
    return Vec3::Max(h, {1e-4f, 1e-4f, 1e-4f});
}
// Small boxes keep a margin well inside their half size, so corners stay sharp.
float MarginOf(Vec3 h) {
    return std::min(0.04f, 0.1f * std::min({h.x, h.y, h.z}));
}
} // namespace

btCollisionShape* BoxCollider::CreateShape(Vec3 scale, bool) const {
    const Vec3 h = HalfSize(m_Size, scale);
    auto* box = new btBoxShape(ToBt(h));
    box->setMargin(MarginOf(h));
    return box;
}

btCollisionShape* BoxCollider::CreateSharedShape(Vec3 scale, bool) const {
    const Vec3 h = HalfSize(m_Size, scale);
    return hooks::SharedBox(ToBt(h), MarginOf(h));
}

} // namespace engine
