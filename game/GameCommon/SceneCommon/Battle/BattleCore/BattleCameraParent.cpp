/*
 * Keeps a target taken from the last reported role position and moves the rig part of the way
 * there each frame.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleCameraParent.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

HOP_REGISTER(BattleCameraParent)

void BattleCameraParent::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("cam", cam);
    v.Field("followY", followY);
    v.Field("lerpSpeed", lerpSpeed);
}

void BattleCameraParent::OnCreate() {
    if (!cam)
        cam = Owner()->GetInDescendants<engine::Camera>(true);
}

void BattleCameraParent::SetRolePosition(engine::Vec3 position) {
    // With followY near zero the rig keeps its current height; otherwise the role's height is
    // scaled by it.
    float y = followY > 0.000001f ? followY * position.y : GetTransform().LocalPosition().y;
    m_TargetPos = engine::Vec3(position.x, y, position.z);
}

void BattleCameraParent::OnFrame() {
    GetTransform().SetLocalPosition(
        engine::Vec3::Lerp(GetTransform().LocalPosition(), m_TargetPos, lerpSpeed));
}
