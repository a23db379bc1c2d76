#pragma once
// Base of the colliders: a shape attached to a scene object, solid or a trigger volume. A collider belongs to
// the nearest rigid body on its object or an ancestor (several make one compound body); without one it is
// static and follows its transform. Registration with the physics world follows the enable hooks; the world
// keeps what it knows of a registered collider (its body, its touching pairs) in a record of its own, and the
// collider holds only the handle of that record.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsId.h"

class btCollisionShape;

namespace engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
    HOP_COMPONENT(Collider, Component)
  public:
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return m_Center; }
    void SetCenter(Vec3 center);
    // The rigid body this collider moves with, or null for a static collider.
    RigidBody* AttachedRigidBody() const;
    int Layer() const;
    // World-space box around the shape, from the current transforms (valid before any physics step).
    virtual Bounds GetBounds() const;
    // Whether a world point lies inside the shape (never for a concave mesh).
    virtual bool ContainsPoint(Vec3 worldPoint) const = 0;

    void OnEnabled() override;
    void OnDisabled() override;
    void Reflect(FieldVisitor& v) override;

    // Builds the shape for a world scale; `convexOnly` when it must move dynamically. Owned by the caller.
    virtual btCollisionShape* CreateShape(Vec3 worldScale, bool convexOnly) const = 0;
    // The same shape where one that is shared may stand for it (given back through the shared shapes).
    virtual btCollisionShape* CreateSharedShape(Vec3 worldScale, bool convexOnly) const;
    // Whether the shape differs between a static or kinematic body (concave) and a dynamic one (convex).
    virtual bool CreatesConcaveShape() const { return false; }

  protected:
    // The box around the shape in the object's local space (centre included).
    virtual Bounds LocalBox() const = 0;
    // Called by setters when the shape changed, so the world rebuilds it.
    void ShapeChanged();
    void TriggerChanged();
    // Bad input: logs one line naming the collider and what was refused.
    void Reject(const std::string& what) const;
    // World scale with every axis made positive.
    Vec3 AbsoluteScale() const;

  private:
    friend class PhysicsWorld;    // places the shape (scale)
    friend class PhysicsBuilder;  // builds the shape (scale)
    friend struct PhysicsRecords; // writes m_Handle alone
    bool m_IsTrigger = false;
    Vec3 m_Center;
    PhysicsWorld* m_World = nullptr; // the scene's world, known from the first enable on
    ColliderId m_Handle;             // its record in the world, while registered
};

} // namespace engine
