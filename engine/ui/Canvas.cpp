/*
 * Flattens a tree of scene objects into one list of graphics in draw order, each with its map to
 * window pixels and its rectangle. Layout rebuilds the list, and Raycast and BuildOverlay read it,
 * so both answer for the last layout and must come after it. The root's own transform is written
 * too, so that world positions match what is drawn. A canvas below another enabled canvas keeps an
 * empty list, since the outer one's walk covers its elements.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

HOP_REGISTER(Canvas)

namespace {
bool Near(float a, float b) {
    // The tolerance is relative for large values and absolute near zero: at 1000 a difference of
    // up to 0.001 counts as equal, at 0 one of up to 0.000001.
    return std::fabs(a - b) <= 1e-6f * std::max(1.f, std::fabs(a));
}
bool Near(Vec3 a, Vec3 b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
} // namespace

void Canvas::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("renderMode", m_RenderMode);
    v.Field("worldCamera", m_WorldCamera);
    v.Field("sortingOrder", m_SortingOrder);
    v.Field("planeDistance", m_PlaneDistance);
}

void Canvas::OnCreate() {
    if (!Owner()->GetExact<RectTransform>())
        Owner()->Add<RectTransform>();
}

void Canvas::OnEnabled() {
    UiEventSystem::Of(GetScene()).AddCanvas(this);
    if (IsRootCanvas())
        PlaceRoot();
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    m_RenderMode = mode;
    if (IsRootCanvas())
        PlaceRoot();
}

void Canvas::SetWorldCamera(Camera* camera) {
    m_WorldCamera = camera;
    if (IsRootCanvas())
        PlaceRoot();
}

void Canvas::SetPlaneDistance(float d) {
    m_PlaneDistance = d;
    if (IsRootCanvas())
        PlaceRoot();
}

Camera* Canvas::DrawingCamera() const {
    if (m_RenderMode != CanvasRenderMode::ScreenSpaceCamera)
        return nullptr;
    return m_WorldCamera.Get();
}

bool Canvas::IsRootCanvas() const {
    // A disabled canvas further up is passed over, so turning it off can make the ones below it
    // roots.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->Owner().GetExact<Canvas>(); c && c->Enabled())
            return false;
    return true;
}

float Canvas::ScaleFactor() const {
    if (CanvasScaler* s = Owner()->GetExact<CanvasScaler>(); s && s->Enabled())
        return s->ComputeScaleFactor(GetScene().GetScreen().Width(), GetScene().GetScreen().Height());
    return 1.f;
}

UiRect Canvas::CanvasRect() const {
    float sf = ScaleFactor();
    const Screen& screen = GetScene().GetScreen();
    float w = static_cast<float>(screen.Width()) / sf, h = static_cast<float>(screen.Height()) / sf;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

Affine2 Canvas::RootToScreen() const {
    float sf = ScaleFactor();
    const Screen& screen = GetScene().GetScreen();
    // The canvas origin lands on the window's centre: at 1920 by 1080 and scale 2, the point (10,
    // 0) maps to (980, 540).
    return {
        sf, 0, 0, sf, static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f};
}

Affine2 Canvas::ElementToScreen(const Transform& element) const {
    Affine2 m;
    for (const Transform* t = &element; t; t = t->Parent()) {
        // The canvas's own local transform is left out because RootToScreen takes its place; the
        // scale would otherwise count twice.
        if (&t->Owner() == Owner())
            return RootToScreen() * m;
        m = Affine2::FromLocal(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * m;
    }
    return m; // not under this canvas
}

void Canvas::PlaceRoot() {
    const float sf = ScaleFactor();
    const Screen& screen = GetScene().GetScreen();
    const float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
    Vec3 center{w * 0.5f, h * 0.5f, 0};
    Quat rotation = Quat::Identity();
    float unit = sf;
    // A camera canvas lies on the plane `m_PlaneDistance` in front of its camera that covers the screen.
    if (const Camera* cam = DrawingCamera()) {
        const Transform& ct = cam->GetTransform();
        rotation = ct.Rotation();
        center = ct.Position() + ct.Forward() * m_PlaneDistance;
        // The world height the camera sees at the plane: a perspective camera with a 60 degree
        // field of view sees about 115.5 at distance 100.
        const float viewHeight = cam->orthographic
                                     ? 2.f * cam->orthographicSize
                                     : 2.f * m_PlaneDistance * std::tan(cam->fieldOfView * kDegToRad * 0.5f);
        // Pixels per canvas unit times world units per pixel: scale 2, view height 10 and 1000
        // pixels give 0.02.
        unit = sf * viewHeight / h;
    }
    Transform& t = GetTransform();
    Vec3 scale{unit, unit, unit};
    if (Transform* p = t.Parent()) {
        Vec3 ps = p->LossyScale();
        // Dividing by the parent's world scale cancels it: a unit of 2 under a parent of scale 4
        // needs a local 0.5. A zero axis cannot be cancelled and keeps the plain unit, which
        // avoids dividing by zero.
        scale = {ps.x != 0 ? unit / ps.x : unit, ps.y != 0 ? unit / ps.y : unit,
                 ps.z != 0 ? unit / ps.z : unit};
        // The setters run only on a real change, so laying out again for an unchanged screen
        // leaves the transform untouched.
        if (!Near(t.Position(), center))
            t.SetPosition(center);
        if (Quat::Dot(t.Rotation(), rotation) < 0.999999f)
            t.SetRotation(rotation);
    } else {
        if (!Near(t.LocalPosition(), center))
            t.SetLocalPosition(center);
        if (Quat::Dot(t.LocalRotation(), rotation) < 0.999999f)
            t.SetLocalRotation(rotation);
    }
    if (!Near(t.LocalScale(), scale))
        t.SetLocalScale(scale);
}

void Canvas::Layout() {
    // Cleared before the early return, so that an inactive or nested canvas neither draws nor
    // takes hits from an older layout.
    m_Entries.clear();
    if (!IsActiveAndEnabled() || !IsRootCanvas())
        return;
    PlaceRoot();
    // Kept for BuildOverlay, so that meshes are filled at the same scale the rectangles were laid
    // out with.
    m_LayoutScale = ScaleFactor();
    SceneObject& root = *Owner();
    const Affine2 toScreen = RootToScreen();
    const UiRect rect = CanvasRect();
    // The root's own graphic goes in first and so lies beneath its children; one graphic is taken
    // per object.
    for (auto& c : root.Components())
        if (c->Alive() && c->Enabled() && c->Type().IsA(Graphic::StaticType())) {
            m_Entries.push_back({static_cast<Graphic*>(c.get()), toScreen, rect});
            break;
        }
    LayoutChildren(root, toScreen, rect);
}

void Canvas::LayoutChildren(SceneObject& o, const Affine2& parentToScreen, const UiRect& parentRect) {
    for (Transform* ct : o.GetTransform().Children()) {
        SceneObject& child = ct->Owner();
        // Skipping here drops the whole subtree, since the recursion below is not reached.
        if (!child.ActiveInHierarchy())
            continue;
        RectTransform* rt = nullptr;
        Graphic* g = nullptr;
        for (auto& c : child.Components()) {
            if (!c->Alive())
                continue;
            const TypeInfo& type = c->Type();
            if (&type == &RectTransform::StaticType())
                rt = static_cast<RectTransform*>(c.get());
            else if (!g && c->Enabled() && type.IsA(Graphic::StaticType()))
                g = static_cast<Graphic*>(c.get());
        }
        UiRect rect = rt ? rt->LayoutIn(parentRect) : UiRect{};
        Affine2 toScreen =
            parentToScreen * Affine2::FromLocal(ct->LocalPosition(), ct->LocalRotation(), ct->LocalScale());
        // Listed before its children are visited, so children draw over their parent and later
        // siblings over earlier ones.
        if (g)
            m_Entries.push_back({g, toScreen, rect});
        if (!ct->Children().empty())
            LayoutChildren(child, toScreen, rect);
    }
}

Graphic* Canvas::Raycast(Vec2 screen) const {
    // The list is in draw order, so walking it backwards tries the topmost graphic first.
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
        Graphic* g = it->graphic;
        // The state is asked again because it may have changed since the layout.
        if (!g->raycastTarget || !g->Alive() || !g->Enabled() || !g->Owner()->ActiveInHierarchy())
            continue;
        Affine2 inv;
        if (!it->toScreen.Invert(inv))
            continue;
        if (g->HitsLocal(inv.Apply(screen), it->rect))
            return g;
    }
    return nullptr;
}

void Canvas::BuildOverlay(std::vector<OverlayBatch>& out) const {
    UiMesh mesh;
    for (const Entry& e : m_Entries) {
        Graphic* g = e.graphic;
        if (!g->Alive())
            continue;
        mesh.Clear();
        g->Populate(mesh, e.rect, m_LayoutScale);
        if (mesh.vertices.empty())
            continue;
        // Neighbours with the same texture share a batch. Merging across others would change what
        // covers what, so textures A, A, B, A give three batches. If `out` already holds batches,
        // the first graphic may join the last of them.
        if (out.empty() || out.back().texture != mesh.texture)
            out.push_back({mesh.texture, {}});
        auto& verts = out.back().vertices;
        const size_t first = verts.size();
        for (OverlayVertex v : mesh.vertices) {
            Vec2 p = e.toScreen.Apply({v.x, v.y});
            v.x = p.x;
            v.y = p.y;
            verts.push_back(v);
        }
        // Vertices go in sixes, one quad each. A quad moves as a whole by the rounding offset of
        // its first vertex, so its size is kept: one from 10.3 to 20.8 becomes 10 to 20.5.
        if (mesh.pixelSnap)
            for (size_t q = first; q + 6 <= verts.size(); q += 6) {
                const float dx = std::round(verts[q].x) - verts[q].x,
                            dy = std::round(verts[q].y) - verts[q].y;
                for (size_t k = q; k < q + 6; ++k) {
                    verts[k].x += dx;
                    verts[k].y += dy;
                }
            }
    }
}

} // namespace engine
