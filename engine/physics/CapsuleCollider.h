#pragma once
// A capsule collider: `height` end to end (caps included) along the local axis `direction` (0 x, 1 y, 2 z),
// `radius` around it, centred at `center`. A height below twice the radius reads as a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    HOP_COMPONENT(CapsuleCollider, Collider)
  public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int axis);

    bool ContainsPoint(Vec3 worldPoint) const override;
    Bounds GetBounds() const override;
    btCollisionShape* CreateShape(Vec3 worldScale, bool convexOnly) const override;
    void Reflect(FieldVisitor& v) override;
    void OnEnabled() override;

  protected:
    Bounds LocalBox() const override;

  private:
    // World-space end points of the inner segment and the world radius.
    void WorldSegment(Vec3& a, Vec3& b, float& r) const;
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    int m_Direction = 1;
};

} // namespace engine
