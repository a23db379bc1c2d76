/*
 * Keeps an object's local placement and derives its world matrix, rotation and scale from the
 * parent chain on demand. Setters store a local value and call MarkDirty, which flags the subtree;
 * the world getters go through UpdateWorld, which recomputes flagged values and caches them.
 * World-space setters first convert their argument into the parent's space and then use the local
 * setters, so the finite checks there cover them too. Changes of parent and the list of root
 * objects belong to the scene.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::MarkDirty() {
    ++m_Version;
    if (m_Dirty)
        return; // a dirty transform's descendants are dirty already
    m_Dirty = true;
    for (Transform* c : m_Children)
        c->MarkDirty();
}

// Refreshes the parent before clearing its own flag, so a transform made clean here has clean
// ancestors. MarkDirty relies on that when it stops at a transform that is already dirty.
void Transform::UpdateWorld() const {
    if (!m_Dirty)
        return;
    Mat4 local = Mat4::TRS(m_LocalPos, m_LocalRot, m_LocalScale);
    if (m_Parent) {
        m_Parent->UpdateWorld();
        m_World = m_Parent->m_World * local;
        m_WorldRot = (m_Parent->m_WorldRot * m_LocalRot).Normalized();
        // Multiplied axis by axis, whatever the rotation between the two levels: parent (2, 1, 1)
        // and child (1, 3, 1) give (2, 3, 1).
        m_WorldScale = Vec3::Scale(m_Parent->m_WorldScale, m_LocalScale);
    } else {
        m_World = local;
        m_WorldRot = m_LocalRot;
        m_WorldScale = m_LocalScale;
    }
    m_Dirty = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    // A NaN or infinity stored here would spread to the world values of the whole subtree, so the
    // old position stays.
    if (!p.IsFinite()) {
        LogError("Transform: refused a position that is not finite on \"" + m_Owner.Name() + "\"");
        return;
    }
    m_LocalPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    if (!q.IsFinite()) {
        LogError("Transform: refused a rotation that is not finite on \"" + m_Owner.Name() + "\"");
        return;
    }
    m_LocalRot = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (!s.IsFinite()) {
        LogError("Transform: refused a scale that is not finite on \"" + m_Owner.Name() + "\"");
        return;
    }
    m_LocalScale = s;
    MarkDirty();
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return {m_World.m[12], m_World.m[13], m_World.m[14]};
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return m_WorldRot;
}

Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return m_WorldScale;
}

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return m_World;
}

// Yields 0 for a divisor near zero, so an axis flattened to scale 0 maps to local 0 instead of
// infinity.
static float SafeDiv(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : 0.f;
}

// Undoes the placement in reverse order: translation, then rotation, then scale per axis. With
// world scale 2 and no rotation, a point 4 units along x from the position comes back as x = 2.
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    UpdateWorld();
    Vec3 d = m_WorldRot.Inverse() * (p - Position());
    return {SafeDiv(d.x, m_WorldScale.x), SafeDiv(d.y, m_WorldScale.y), SafeDiv(d.z, m_WorldScale.z)};
}

void Transform::SetPosition(Vec3 p) {
    if (m_Parent)
        SetLocalPosition(m_Parent->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(Quat q) {
    // Solves parent * local = world for the local rotation.
    if (m_Parent)
        SetLocalRotation(m_Parent->Rotation().Inverse() * q.Normalized());
    else
        SetLocalRotation(q);
}

// The two steps are independent: a position refused as not finite still lets the rotation through.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
    Quat r = Quat::AngleAxis(degrees, axis);
    // Multiplying on the left turns about a world axis, on the right about the transform's own
    // axis.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(m_LocalRot * r);
}

void Transform::RotateEuler(Vec3 e, bool worldSpace) {
    Quat r = Quat::Euler(e);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(m_LocalRot * r);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the point: about the origin, 180 degrees around y take (1, 0, 0) to
    // (-1, 0, 0). The next line turns the object by the same amount.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::Translate(Vec3 d, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length counts in world units.
    SetPosition(Position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 f = target - Position();
    if (f.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quat::LookRotation(f, up));
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent && &parent->m_Owner.GetScene() != &m_Owner.GetScene()) {
        LogError("Transform: cannot parent \"" + m_Owner.Name() + "\" to an object of another scene");
        return false;
    }
    // The walk starts at the new parent itself, so parenting a transform to itself is refused as
    // well. A null parent skips the loop and detaches the object.
    for (Transform* t = parent; t; t = t->m_Parent)
        if (t == this) {
            LogError("Transform: refused to parent \"" + m_Owner.Name() + "\" under its own descendant");
            return false;
        }
    m_Owner.GetScene().SetParentInternal(m_Owner, parent ? &parent->m_Owner : nullptr, keepWorld);
    return true;
}

int Transform::SiblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : std::vector<Transform*>{};
    if (m_Parent) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == this)
                return static_cast<int>(i);
        return -1;
    }
    const auto& roots = m_Owner.GetScene().Roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == &m_Owner)
            return static_cast<int>(i);
    return -1;
}

template <class V, class T> static void MoveInList(V& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    // Erasing comes before clamping, so the index is the final place in the list. Moving A to 2 in
    // [A, B, C] leaves [B, C], and the insert gives [B, C, A].
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    if (m_Parent)
        MoveInList(m_Parent->m_Children, this, index);
    else
        MoveInList(m_Owner.GetScene().m_Roots, &m_Owner, index);
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place by MoveInList.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* c : m_Children)
        if (!c->m_Owner.IsDestroying() && c->m_Owner.Name() == name)
            return c;
    return nullptr;
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor)
            return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return t;
}

} // namespace engine
