#pragma once
// A sphere collider of `radius` around `center`; the radius scales with the largest axis of the world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    HOP_COMPONENT(SphereCollider, Collider)
  public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    // Radius in world units.
    float WorldRadius() const;

    bool ContainsPoint(Vec3 worldPoint) const override;
    Bounds GetBounds() const override;
    btCollisionShape* CreateShape(Vec3 worldScale, bool convexOnly) const override;
    void Reflect(FieldVisitor& v) override;
    void OnEnabled() override;

  protected:
    Bounds LocalBox() const override;

  private:
    float m_Radius = 0.5f;
};

} // namespace engine
