#include "engine/physics/OutOfPlay.h"

namespace engine {

bool OutOfPlay::Unlink(PhysicsObject& po) {
    return LeaveList(m_Parked, &PhysicsObject::parkedIndex, po);
}

void OutOfPlay::Park(std::vector<PhysicsObject*>& list) {
    if (list.empty())
        return;
    std::vector<btCollisionObject*> batch;
    for (PhysicsObject* po : list) {
        JoinList(m_Parked, &PhysicsObject::parkedIndex, *po);
        if (m_Grid.Holds(*po))
            m_Grid.Erase(*po); // never in Bullet's broadphase
        else
            batch.push_back(po->object);
    }
    m_World.RemoveBatch(batch, m_PairCache);
    m_Pairs.DropPairsOf(list);
    list.clear();
}

// A parked object that is switched, rebuilt or moved back above the out-of-play height comes back into
// the simulation.
void OutOfPlay::Unpark(PhysicsObject& po) {
    if (!Unlink(po))
        return;
    if (auto* rb = AsBody(po.object)) {
        rb->clearForces();
        m_World.addRigidBody(rb, 1, -1);
    } else if (TriggerGrid::Suits(po)) {
        m_Grid.Insert(po);
    } else {
        m_World.addCollisionObject(po.object, 1, -1);
    }
    po.object->activate(true);
    m_Pairs.Changed(po);
}

// Parked bodies fly on under their gravity and damping, touching nothing: what they would do in the
// simulation with nothing left below them.
void OutOfPlay::FlyParked(float h) {
    for (PhysicsObject* po : m_Parked) {
        auto* rb = AsBody(po->object);
        if (!rb || rb->isStaticOrKinematicObject())
            continue; // follows its transform
        btVector3 v = (rb->getLinearVelocity() + rb->getGravity() * h) * rb->getLinearFactor();
        btVector3 w = rb->getAngularVelocity() * rb->getAngularFactor();
        v *= btPow(btScalar(1) - rb->getLinearDamping(), h);
        w *= btPow(btScalar(1) - rb->getAngularDamping(), h);
        btTransform next;
        btTransformUtil::integrateTransform(rb->getWorldTransform(), v, w, h, next);
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
        rb->setWorldTransform(next);
        rb->setInterpolationWorldTransform(next);
        rb->clearForces();
    }
}

// The objects found below the out-of-play height leave Bullet's world, and their contacts end without a
// notification, as for a deactivated collider. Runs after the contact search, which reads their pairs.
void OutOfPlay::ParkFallen() {
    Park(m_ToPark);
}

} // namespace engine
