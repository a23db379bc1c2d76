#pragma once
// The normal swing: a rigid arm that the game turns step by step about its local x axis while the player
// holds, and that estimates the ball's direction of travel from its recent movement.
#include <vector>

#include "GameCommon/Common/Resource/TemplateObject.h"
#include "engine/core/Component.h"

class NorSwingControl : public engine::Component {
    HOP_COMPONENT(NorSwingControl, engine::Component)
  public:
    float MaxSpeed = 7;
    float Speed = 0;
    float a = 3;
    float momentume = 0.5f;
    float forwardVecFactor = 0.3f;
    engine::Ref<engine::SceneObject> m_Ball;
    engine::Ref<engine::SceneObject> _ibochin;
    engine::Ref<engine::SceneObject> SartPoint;
    bool IsFirst = true;

    // The release direction: the weighted recent movement bent toward +z.
    engine::Vec3 dir();
    void Roat();
    void timer0() { timer = 0; }
    void ResetList() { m_FramPos.clear(); }
    void InstanPre(const TemplateObject& pre);
    void InStanceRotationEffect(const TemplateObject& pre);
    void DestroyRotationEffect();
    void Synchronous();

    float rampTimer() const { return timer; }
    size_t recordedFrames() const { return m_FramPos.size(); }
    // Appends one movement direction as a frame of tracking would; only the last five are kept.
    void RecordDirection(engine::Vec3 d);
    static constexpr size_t kTrackedFrames = 5;

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Vec3 m_OldBallPos;
    engine::Vec3 m_Dir;
    engine::Ref<engine::SceneObject> _rotationEffect;
    std::vector<engine::Vec3> m_FramPos;
    float timer = 0;
};
