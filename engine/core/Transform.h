#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent, with cached
// world values, ordered children and sibling index. Every change to the world placement of a transform or
// an ancestor bumps its version, so that systems (physics) can see what moved.
#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : m_Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return m_Owner; }

    Vec3 LocalPosition() const { return m_LocalPos; }
    Quat LocalRotation() const { return m_LocalRot; }
    Vec3 LocalScale() const { return m_LocalScale; }
    Vec3 LocalEulerAngles() const { return m_LocalRot.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
    Vec3 TransformVector(Vec3 v) const { return LocalToWorld().MultiplyVector(v); }

    // Rotates about an axis given in local space (self) or world space, through the own position.
    void Rotate(Vec3 axis, float degrees, bool worldSpace = false);
    void RotateEuler(Vec3 eulerDegrees, bool worldSpace = false);
    // Rotates about a world axis through a world point.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 delta, bool worldSpace = false);
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());

    Transform* Parent() const { return m_Parent; }
    // Parenting keeps the world placement (position, rotation and scale) unless keepWorld is false, in which
    // case the local values stay. The object becomes the last child. Refuses cycles.
    bool SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* Child(int i) const { return i >= 0 && i < ChildCount() ? m_Children[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return m_Children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The direct child with this name (inactive ones included), or null.
    Transform* FindChild(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();

    unsigned long long Version() const { return m_Version; }

  private:
    friend class Scene;
    friend class SceneObject;
    void MarkDirty();
    void UpdateWorld() const;

    SceneObject& m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec3 m_LocalPos;
    Quat m_LocalRot;
    Vec3 m_LocalScale = Vec3::One();
    mutable bool m_Dirty = true;
    mutable Mat4 m_World;
    mutable Quat m_WorldRot;
    mutable Vec3 m_WorldScale = Vec3::One();
    unsigned long long m_Version = 1;
};

} // namespace engine
