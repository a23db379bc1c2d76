/*
 * Turns pointer changes into calls on the components under the pointer, and keeps the canvases in
 * draw order. Once a frame the canvases are laid out, then the changes go in order to the press,
 * move and release steps. A press raycasts and records which objects will get the drag, release
 * and click; later steps work from that record until the release erases it. Handlers may alter or
 * destroy UI, so objects are held through Ref, and the layout is marked stale after handlers run
 * so that the next raycast lays out again.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerReceivers.h"

namespace engine {

namespace {
// The nearest object from `o` upwards with a live component implementing I.
template <class I> SceneObject* FindReceiver(SceneObject* o) {
    // The search starts at `o` itself, so a press on a label inside a button reaches the button.
    for (Transform* t = o ? &o->GetTransform() : nullptr; t; t = t->Parent())
        for (auto& c : t->Owner().Components())
            if (c->Alive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                return &t->Owner();
    return nullptr;
}

// Calls every live component of `o` implementing I; the list is copied first, since handlers may change it.
template <class I, class F> void Deliver(SceneObject* o, const char* what, F&& f) {
    if (!Exists(o))
        return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components())
        if (c->Alive() && dynamic_cast<I*>(c.get()))
            targets.emplace_back(c.get());
    // Each target is checked again just before its call, since an earlier handler may have
    // destroyed or disabled it.
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        I* i = dynamic_cast<I*>(c);
        GuardedCall(*c, what, [&] { f(*i); });
    }
}

// Lists the root's index first, then the sibling index at each level down. Compared as vectors,
// these paths give depth-first order: the third child of the second root is {1, 2}, which sorts
// after its parent {1} and before the next root {2}.
std::vector<size_t> HierarchyPath(const Scene& scene, const Transform& t) {
    std::vector<size_t> path;
    const Transform* cur = &t;
    for (; cur->Parent(); cur = cur->Parent())
        path.push_back(static_cast<size_t>(cur->SiblingIndex()));
    const auto& roots = scene.Roots();
    path.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), &cur->Owner()) - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

void AddUiOverlays(Scene& scene, int frameWidth, int frameHeight, std::vector<OverlayList>& out);

UiEventSystem& UiEventSystem::Of(Scene& scene) {
    return scene.RequireSystem<UiEventSystem>("UI event system");
}

void UiEventSystem::ConnectToRendering(Scene& scene) {
    m_Scene = &scene;
    RenderWorld::Of(scene).AddOverlaySource(AddUiOverlays);
}

void UiEventSystem::AddCanvas(Canvas* canvas) {
    // A canvas listed twice would be laid out and raycast twice.
    for (auto& r : m_Canvases)
        if (r.Get() == canvas)
            return;
    m_Canvases.emplace_back(canvas);
}

std::vector<Canvas*> UiEventSystem::CanvasesInDrawOrder() {
    // Dropping dead references first is what lets the loop below use Get() without a null check.
    // Disabled canvases stay in the list and are only skipped, so they come back without being
    // added again.
    m_Canvases.erase(
        std::remove_if(m_Canvases.begin(), m_Canvases.end(), [](const Ref<Canvas>& r) { return !r; }),
        m_Canvases.end());
    struct Keyed {
        Canvas* canvas;
        int group;
        float depth;
        int order;
        std::vector<size_t> path;
    };
    std::vector<Keyed> keyed;
    for (auto& r : m_Canvases) {
        Canvas* c = r.Get();
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas())
            continue;
        Camera* cam = c->DrawingCamera();
        float depth = cam ? cam->depth : 0.f;
        // Group 0 is drawn by a camera, group 1 has none and comes later. A camera canvas with
        // sorting order 50 is therefore still drawn under an overlay with order 0.
        keyed.push_back({c, cam ? 0 : 1, depth, c->SortingOrder(), {}});
    }
    // Paths only break ties, so a single canvas needs none. Until the scene is known they stay
    // empty, and the stable sort leaves tied canvases in the order they were added.
    if (keyed.size() > 1 && m_Scene)
        for (auto& k : keyed)
            k.path = HierarchyPath(*m_Scene, k.canvas->GetTransform());
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.order != b.order)
            return a.order < b.order;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed)
        out.push_back(k.canvas);
    return out;
}

void UiEventSystem::LayoutAll() {
    for (Canvas* c : CanvasesInDrawOrder())
        c->Layout();
    m_LayoutFresh = true;
}

// Walks the draw order backwards, so the canvas drawn last is asked first. A canvas without an
// enabled raycaster, or without a graphic at this point, lets the ones beneath it be hit.
UiEventSystem::Hit UiEventSystem::Raycast(Vec2 screen) {
    if (!m_LayoutFresh)
        LayoutAll();
    std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GraphicRaycaster* r = (*it)->Owner()->GetExact<GraphicRaycaster>();
        if (!r || !r->IsActiveAndEnabled())
            continue;
        if (Graphic* g = (*it)->Raycast(screen))
            return {g, *it};
    }
    return {};
}

bool UiEventSystem::IsTracking(int pointerId) const {
    for (const Pointer& p : m_Pointers)
        if (p.id == pointerId)
            return true;
    return false;
}

UiEventSystem::Pointer* UiEventSystem::Find(int id) {
    for (Pointer& p : m_Pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

PointerEvent UiEventSystem::MakeEvent(const Pointer& p, Vec2 position, const Hit& hit) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.pressPosition = p.pressPosition;
    // Measured from the pointer's last position, so an event must be made before that position is
    // updated.
    e.delta = position - p.lastPosition;
    e.pressCamera = p.pressCamera;
    e.hitObject = hit.graphic ? hit.graphic->Owner() : nullptr;
    e.pressObject = p.pressObject;
    e.dragging = p.dragging;
    return e;
}

void UiEventSystem::OnUiEvents(Scene& scene) {
    m_Scene = &scene;
    // Laid out every frame, so that world positions follow the screen also in runs that draw nothing.
    LayoutAll();
    if (!enabled)
        return;
    // Held in a local list, so the loop does not depend on what handlers do to the input state.
    const std::vector<PointerChange> changes = Input::Of(scene).FrameChanges();
    for (const PointerChange& c : changes) {
        switch (c.kind) {
        case InputEventKind::PointerDown:
            Press(c);
            break;
        case InputEventKind::PointerMove:
            Move(c);
            break;
        case InputEventKind::PointerUp:
            Release(c);
            break;
        default:
            break;
        }
    }
}

void UiEventSystem::Press(const PointerChange& c) {
    // A second press of a pointer still being tracked is ignored, and the targets of the first one
    // stand.
    if (Find(c.pointerId))
        return;
    Hit hit = Raycast(c.position);
    SceneObject* hitObject = hit.graphic ? hit.graphic->Owner() : nullptr;
    Pointer p;
    p.id = c.pointerId;
    p.pressPosition = p.lastPosition = c.position;
    p.pressCamera = hit.canvas ? hit.canvas->DrawingCamera() : nullptr;
    SceneObject* down = FindReceiver<PointerDownReceiver>(hitObject);
    SceneObject* click = FindReceiver<PointerClickReceiver>(hitObject);
    // The element taking the press is the nearest pointer-down receiver, or the nearest click
    // receiver if there is none. The up receiver is then searched from that element upwards, not
    // from the graphic that was hit.
    SceneObject* press = down ? down : click;
    p.pressObject = press;
    p.clickObject = click;
    p.dragObject = FindReceiver<PointerDragReceiver>(hitObject);
    p.upObject = FindReceiver<PointerUpReceiver>(press ? press : hitObject);
    // Stored even when nothing was hit, so the pointer counts as tracked until its release. It is
    // stored before the handler runs, and the local copy is used afterwards, so changes to the
    // list do not matter here.
    m_Pointers.push_back(p);
    PointerEvent e = MakeEvent(p, c.position, hit);
    if (down) {
        Deliver<PointerDownReceiver>(down, "OnPointerDown",
                                     [&](PointerDownReceiver& r) { r.OnPointerDown(e); });
        m_LayoutFresh = false;
    }
}

void UiEventSystem::Move(const PointerChange& c) {
    Pointer* p = Find(c.pointerId);
    if (!p)
        return;
    // Once begun, a drag lasts until release, even if the pointer returns to its start. With a
    // threshold of 10, a press at (100, 100) moved to (104, 100) sends nothing; moving on to (115,
    // 100) starts the drag with a delta of 11, since the first move already advanced the last
    // position.
    if (p->dragObject && !p->dragging && Vec2::Distance(c.position, p->pressPosition) >= dragThreshold)
        p->dragging = true;
    if (!p->dragging || !p->dragObject) {
        p->lastPosition = c.position;
        return;
    }
    // Moves are not raycast, so drag events carry no hit object. The pointer record is not touched
    // after the handlers run, since `p` points into a list they might change.
    PointerEvent e = MakeEvent(*p, c.position, Hit{});
    p->lastPosition = c.position;
    SceneObject* target = p->dragObject.Get();
    Deliver<PointerDragReceiver>(target, "OnDrag", [&](PointerDragReceiver& r) { r.OnDrag(e); });
    m_LayoutFresh = false;
}

void UiEventSystem::Release(const PointerChange& c) {
    Pointer* found = Find(c.pointerId);
    if (!found)
        return;
    // Copied because erasing invalidates `found`. With the entry gone before the handlers run,
    // they already see this pointer as untracked.
    Pointer p = *found;
    m_Pointers.erase(m_Pointers.begin() + (found - m_Pointers.data()));
    Hit hit = Raycast(c.position);
    PointerEvent e = MakeEvent(p, c.position, hit);
    Deliver<PointerUpReceiver>(p.upObject.Get(), "OnPointerUp",
                               [&](PointerUpReceiver& r) { r.OnPointerUp(e); });
    if (SceneObject* click = p.clickObject.Get()) {
        // A click needs the release to resolve to the same receiver as the press, so pressing a
        // button's label and releasing on its background still counts. Having dragged in between
        // does not cancel it.
        if (FindReceiver<PointerClickReceiver>(hit.graphic ? hit.graphic->Owner() : nullptr) == click)
            Deliver<PointerClickReceiver>(click, "OnPointerClick",
                                          [&](PointerClickReceiver& r) { r.OnPointerClick(e); });
    }
    m_LayoutFresh = false;
}

} // namespace engine
