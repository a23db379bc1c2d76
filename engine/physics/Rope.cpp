/*
 * Hangs a chain of small Bullet spheres between an anchor and an end body, and takes it apart
 * again. Enabling only checks the settings and registers with the physics world; Prepare builds
 * the chain once the Bullet bodies exist. From then on ReadPoints copies positions out for drawing
 * and Tether limits how far the end may get. A non-empty m_Segments is the sign that a chain
 * exists. The rope owns its segments, joints and their one shape, but only borrows the two end
 * bodies, which is why ForgetBody drops the chain when one of them goes.
 */
#include "engine/physics/Rope.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

HOP_REGISTER(Rope)

Rope::~Rope() {
    Teardown();
}

void Rope::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("anchor", anchor);
    v.Field("end", end);
    v.Field("segmentCount", segmentCount);
    v.Field("segmentRadius", segmentRadius);
    v.Field("segmentMass", segmentMass);
}

void Rope::OnEnabled() {
    // At least one segment is needed because Prepare divides by the count and joins the first and
    // last segments.
    if (segmentCount < 1 || segmentCount > 256) {
        LogError("Rope on \"" + Name() + "\": refused " + std::to_string(segmentCount) +
                 " segments (1 to 256); 8 are used");
        segmentCount = 8;
    }
    // Written as a negated comparison so that NaN is refused too; infinity is caught by the second
    // test.
    if (!(segmentRadius > 0.f) || !std::isfinite(segmentRadius)) {
        LogError("Rope on \"" + Name() + "\": refused a segment radius that is not positive; 0.02 is used");
        segmentRadius = 0.02f;
    }
    if (!(segmentMass > 0.f) || !std::isfinite(segmentMass)) {
        LogError("Rope on \"" + Name() + "\": refused a segment mass that is not positive; 0.02 is used");
        segmentMass = 0.02f;
    }
    m_World = &PhysicsWorld::Of(GetScene());
    m_World->Register(*this);
}

void Rope::OnDisabled() {
    if (m_World)
        m_World->Unregister(*this);
}

// Builds the chain once. While the end or a set anchor has no Bullet body yet it returns with
// nothing changed, so a later call can try again.
void Rope::Prepare(PhysicsWorld& world) {
    if (!m_Segments.empty())
        return;
    RigidBody* e = end.Get();
    RigidBody* a = anchor.Get();
    if (!e)
        return;
    btRigidBody* endBody = e->BulletBody();
    btRigidBody* anchorBody = a ? a->BulletBody() : nullptr;
    if (!endBody || (a && !anchorBody))
        return;

    const Vec3 p0 = a ? a->GetTransform().Position() : GetTransform().Position();
    const Vec3 p1 = e->GetTransform().Position();
    const int n = segmentCount;
    m_Length = Vec3::Distance(p0, p1);
    m_AnchorPoint = p0;
    m_AnchorBody = anchorBody;
    m_EndBody = endBody;
    m_SegmentShape = new btSphereShape(segmentRadius);
    btDiscreteDynamicsWorld& bw = world.Bullet();
    btVector3 inertia(0, 0, 0);
    // All segments have the same mass and shape, so one inertia serves them all.
    m_SegmentShape->calculateLocalInertia(segmentMass, inertia);
    for (int i = 0; i < n; ++i) {
        // Centres sit in the middle of equal stretches: with 8 segments the first is at 1/16 of
        // the way and the last at 15/16.
        Vec3 c = Vec3::LerpUnclamped(p0, p1, (i + 0.5f) / n);
        // There is no motion state, so the start transform is set here and ReadPoints reads the
        // body's world transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(segmentMass, nullptr, m_SegmentShape, inertia);
        info.m_startWorldTransform = ToBt(c, Quat::Identity());
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = 0.5f;
        auto* seg = new btRigidBody(info);
        seg->setActivationState(DISABLE_DEACTIVATION);
        // Segments take part in no collision; a null user pointer keeps them out of every pair and query.
        bw.addRigidBody(seg, 0, 0);
        m_Segments.push_back(seg);
    }
    // Joins two bodies at a world point, or pins x to the world when y is null. Bullet wants the
    // pivot in each body's own space, hence the inverse transforms.
    auto joint = [&](btRigidBody* x, btRigidBody* y, Vec3 at) {
        btVector3 w = ToBt(at);
        btTypedConstraint* c =
            y ? static_cast<btTypedConstraint*>(new btPoint2PointConstraint(
                    *x, *y, x->getWorldTransform().inverse() * w, y->getWorldTransform().inverse() * w))
              : new btPoint2PointConstraint(*x, x->getWorldTransform().inverse() * w);
        bw.addConstraint(c, true);
        m_Joints.push_back(c);
    };
    if (anchorBody)
        joint(m_Segments.front(), anchorBody, p0);
    else
        joint(m_Segments.front(), nullptr, p0);
    // Neighbours meet on the border between their stretches: with 8 segments, the first two join
    // at 1/8 of the way.
    for (int i = 0; i + 1 < n; ++i)
        joint(m_Segments[i], m_Segments[i + 1], Vec3::LerpUnclamped(p0, p1, float(i + 1) / n));
    joint(m_Segments.back(), endBody, p1);
    ReadPoints();
}

void Rope::ReadPoints() {
    m_Points.clear();
    if (m_Segments.empty())
        return;
    RigidBody* a = anchor.Get();
    // Without an anchor body the rope hangs from the point stored at layout, even if its own
    // object has moved since.
    m_Points.push_back(a ? a->GetTransform().Position() : m_AnchorPoint);
    for (btRigidBody* s : m_Segments)
        m_Points.push_back(FromBt(s->getWorldTransform().getOrigin()));
    if (RigidBody* e = end.Get())
        m_Points.push_back(e->GetTransform().Position());
}

void Rope::Tether() {
    if (m_Segments.empty() || !m_EndBody || m_EndBody->isStaticOrKinematicObject())
        return;
    RigidBody* anchorBody = anchor.Get();
    btVector3 a = ToBt(anchorBody ? anchorBody->GetTransform().Position() : m_AnchorPoint);
    btTransform t = m_EndBody->getWorldTransform();
    btVector3 d = t.getOrigin() - a;
    btScalar len = d.length();
    // The second test avoids dividing by zero when the end sits on the anchor of a rope of zero
    // length.
    if (len <= m_Length || len <= SIMD_EPSILON)
        return;
    btVector3 n = d / len;
    // With a length of 2 and the end 2.5 away, the end is put back at 2 in the same direction, its
    // rotation kept.
    t.setOrigin(a + n * m_Length);
    m_EndBody->setWorldTransform(t);
    btVector3 v = m_EndBody->getLinearVelocity();
    btScalar outward = v.dot(n);
    // Only the part of the velocity that leads away from the anchor is removed, so the end still
    // swings sideways and can move inward.
    if (outward > 0)
        m_EndBody->setLinearVelocity(v - n * outward);
}

// Must be called while b still has its Bullet body, since the match is made on that pointer.
void Rope::ForgetBody(RigidBody& b) {
    btRigidBody* rb = b.BulletBody();
    if (rb && (rb == m_AnchorBody || rb == m_EndBody))
        Teardown();
}

void Rope::Teardown() {
    // Joints refer to the segments and the segments to the shape, so they leave the world and are
    // deleted in that order. With no chain, nothing happens.
    if (m_World && (!m_Joints.empty() || !m_Segments.empty())) {
        btDiscreteDynamicsWorld& bw = m_World->Bullet();
        for (btTypedConstraint* c : m_Joints)
            bw.removeConstraint(c);
        for (btRigidBody* s : m_Segments)
            bw.removeRigidBody(s);
    }
    for (btTypedConstraint* c : m_Joints)
        delete c;
    for (btRigidBody* s : m_Segments)
        delete s;
    m_Joints.clear();
    m_Segments.clear();
    delete m_SegmentShape;
    m_SegmentShape = nullptr;
    m_AnchorBody = m_EndBody = nullptr;
    m_Points.clear();
}

} // namespace engine
