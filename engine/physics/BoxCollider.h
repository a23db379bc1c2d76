#pragma once
// A box collider: `size` along the local axes around `center`; a unit cube unless told otherwise.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    HOP_COMPONENT(BoxCollider, Collider)
  public:
    Vec3 Size() const { return m_Size; }
    void SetSize(Vec3 size);

    bool ContainsPoint(Vec3 worldPoint) const override;
    btCollisionShape* CreateShape(Vec3 worldScale, bool convexOnly) const override;
    btCollisionShape* CreateSharedShape(Vec3 worldScale, bool convexOnly) const override;
    void Reflect(FieldVisitor& v) override;
    void OnEnabled() override;

  protected:
    Bounds LocalBox() const override;

  private:
    Vec3 m_Size{1, 1, 1};
};

} // namespace engine
