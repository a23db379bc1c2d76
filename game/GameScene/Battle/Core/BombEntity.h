#pragma once
// A cube that, when the ball touches it, grows an invisible solid sphere that pushes its surroundings apart.
#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameScene/Battle/Core/CubeEntity.h"

class BombEntity : public CubeEntity {
    HOP_COMPONENT(BombEntity, CubeEntity)
  public:
    engine::Ref<BlockEntity> block;
    TemplateObject BomEffectPre;
    float bigSize = 5;
    float bigTime = 0.2f;

    bool triggered() const { return m_Big; }
    engine::SceneObject* sphere() const { return m_Sphere.Get(); }

    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine TurnBig();

    bool m_Big = false;
    engine::Ref<engine::SceneObject> m_Sphere;
};
