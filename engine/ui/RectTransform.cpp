/*
 * Derives a UI element's rectangle from its parent's rectangle, and keeps its anchored position in
 * step with the transform's local position. Push writes the position computed from the anchors
 * into the transform and remembers it; Pull compares the transform with that memory and, if
 * something else moved it, converts the move back into an anchored position. Code that changes
 * anchors or pivot therefore pulls first and pushes afterwards. Rectangles are computed on demand
 * up the parent chain, which ends at a root canvas or at a parent without a RectTransform.
 */
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

HOP_REGISTER(RectTransform)

namespace {
// Compares without tolerance, so even a tiny outside move is noticed.
bool SameBits(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The anchored position accepts [x, y] (z stays) or [x, y, z].
struct AnchoredField final : FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& p = *static_cast<Vec3*>(f);
        float xyz[3] = {0, 0, p.z};
        if (v.is_array() && v.size() == 2) {
            if (!detail::LoadFloats(v, xyz, 2, ctx, "[x, y] or [x, y, z]"))
                return false;
        } else if (!detail::LoadFloats(v, xyz, 3, ctx, "[x, y] or [x, y, z]")) {
            return false;
        }
        // Reached only after a successful load, so a malformed value leaves the field as it was.
        p = {xyz[0], xyz[1], xyz[2]};
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Vec3*>(d) = *static_cast<const Vec3*>(s);
    }
    void Dump(const void* f, const DumpContext&, Json& out) const override {
        detail::DumpFloats(&static_cast<const Vec3*>(f)->x, 3, out);
    }
};
} // namespace

void RectTransform::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    // Pulling first lets the visitor see moves made directly on the transform.
    if (Owner() && m_Synced)
        Pull(ParentRect());
    v.Field("anchorMin", m_AnchorMin);
    v.Field("anchorMax", m_AnchorMax);
    v.Field("pivot", m_Pivot);
    static const AnchoredField anchoredType;
    v.Visit("anchoredPosition", &m_Anchored, anchoredType);
    v.Field("sizeDelta", m_SizeDelta);
}

void RectTransform::OnCreate() {
    Push(ParentRect());
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Owner().GetExact<Canvas>())
            found = c;
    return found;
}

UiRect RectTransform::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    if (!p)
        return {};
    if (RectTransform* rt = p->Owner().GetExact<RectTransform>())
        return rt->Rect();
    return {};
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
    // In a parent 200 wide, anchors 0 and 1 with a delta of -20 give a width of 180; with pivot
    // 0.5 the rectangle starts at -90, since its origin is the pivot.
    Vec2 size{parent.width * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x,
              parent.height * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y};
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::Rect() const {
    if (Canvas* c = Owner()->GetExact<Canvas>(); c && c->IsRootCanvas())
        return c->CanvasRect();
    return ComputeRect(ParentRect());
}

Vec2 RectTransform::AnchorPoint(const UiRect& parent) const {
    // Where the pivot sits when the anchored position is zero, in the parent's space.
    float minX = parent.x + parent.width * m_AnchorMin.x, maxX = parent.x + parent.width * m_AnchorMax.x;
    float minY = parent.y + parent.height * m_AnchorMin.y, maxY = parent.y + parent.height * m_AnchorMax.y;
    // For a parent from -100 to 100, anchors 0 and 1 and pivot 0.25 give x = -50.
    return {minX + (maxX - minX) * m_Pivot.x, minY + (maxY - minY) * m_Pivot.y};
}

void RectTransform::Pull(const UiRect& parentRect) const {
    // Before the first Push there is no written position to compare with, and pulling would
    // overwrite the stored anchored position.
    if (!m_Synced)
        return;
    Vec3 local = GetTransform().LocalPosition();
    if (SameBits(local, m_WrittenLocal))
        return;
    Vec2 ap = AnchorPoint(parentRect);
    m_Anchored = {local.x - ap.x, local.y - ap.y, local.z};
    m_WrittenLocal = local;
}

void RectTransform::Push(const UiRect& parentRect) {
    if (Canvas* c = Owner()->GetExact<Canvas>(); c && c->IsRootCanvas())
        return; // the canvas places itself
    Vec2 ap = AnchorPoint(parentRect);
    Vec3 local{ap.x + m_Anchored.x, ap.y + m_Anchored.y, m_Anchored.z};
    if (!SameBits(local, GetTransform().LocalPosition()))
        GetTransform().SetLocalPosition(local);
    // Read back from the transform, so the next Pull compares with what it reports and not with
    // what was requested.
    m_WrittenLocal = GetTransform().LocalPosition();
    m_Synced = true;
}

UiRect RectTransform::LayoutIn(const UiRect& parentRect) {
    // Pushing first would undo a move made on the transform since the last push.
    Pull(parentRect);
    Push(parentRect);
    return ComputeRect(parentRect);
}

Vec3 RectTransform::AnchoredPosition3D() const {
    if (Owner() && m_Synced)
        Pull(ParentRect());
    return m_Anchored;
}

Vec2 RectTransform::AnchoredPosition() const {
    Vec3 a = AnchoredPosition3D();
    return {a.x, a.y};
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    // All three components are replaced, so no Pull is needed.
    m_Anchored = v;
    Push(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Vec3 a = AnchoredPosition3D();
    SetAnchoredPosition3D({v.x, v.y, a.z});
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, m_AnchorMax);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(m_AnchorMin, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    UiRect parent = ParentRect();
    // An outside move must be converted with the old anchors; afterwards the anchored position is
    // kept and the element moves with its anchors.
    Pull(parent);
    m_AnchorMin = min;
    m_AnchorMax = max;
    Push(parent);
}

void RectTransform::SetPivot(Vec2 v) {
    UiRect parent = ParentRect();
    Pull(parent);
    m_Pivot = v;
    Push(parent);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    // The size plays no part in AnchorPoint, so the element's own local position still holds and
    // no Push follows.
    m_SizeDelta = v;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    UiRect parent = ParentRect();
    Pull(parent);
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool far = edge == Edge::Right || edge == Edge::Top;
    const float anchor = far ? 1.f : 0.f;
    if (horizontal) {
        m_AnchorMin.x = m_AnchorMax.x = anchor;
        m_SizeDelta.x = size;
        // From the right edge with inset 10, size 100 and pivot 0.5, the pivot lands at -60, which
        // puts the element's right side at -10.
        m_Anchored.x = far ? -inset - size * (1.f - m_Pivot.x) : inset + size * m_Pivot.x;
    } else {
        m_AnchorMin.y = m_AnchorMax.y = anchor;
        m_SizeDelta.y = size;
        m_Anchored.y = far ? -inset - size * (1.f - m_Pivot.y) : inset + size * m_Pivot.y;
    }
    Push(parent);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    UiRect parent = ParentRect();
    // Solves ComputeRect for the delta: a size of 150 in a parent 200 wide with anchors 0 and 0.5
    // needs 50.
    if (axis == Axis::Horizontal)
        m_SizeDelta.x = size - parent.width * (m_AnchorMax.x - m_AnchorMin.x);
    else
        m_SizeDelta.y = size - parent.height * (m_AnchorMax.y - m_AnchorMin.y);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    UiRect r = Rect();
    const Transform& t = GetTransform();
    // Corners run bottom-left, top-left, top-right, bottom-right in the element's own space.
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    Canvas* canvas = RootCanvas();
    if (!canvas)
        return false;
    Affine2 m = canvas->ElementToScreen(GetTransform());
    Affine2 inv;
    // A mapping that cannot be inverted has no local point to give, and `local` stays untouched.
    if (!m.Invert(inv))
        return false;
    local = inv.Apply(screen);
    return true;
}

} // namespace engine
