/*
 * Keeps the lists of what a scene can draw and turns them into one FrameDrawList. Cameras become
 * passes ordered by depth, renderers and immediate draws are collected into each pass whose camera
 * draws their layer, and overlay lists are attached last. The frame, its passes and the instance
 * storage are members reused between builds, so a returned list holds only until the next build.
 * The immediate draws move on with the frame steps: OnEndOfFrame marks them, OnRender draws and
 * retires them, and OnInput drops marked ones that were not rendered.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
template <class T> void AddOnce(std::vector<T*>& v, T& x) {
    if (std::find(v.begin(), v.end(), &x) == v.end())
        v.push_back(&x);
}
// Order matters to the callers: the front light lights the scene, and cameras of equal depth draw
// in the order they were added.
template <class T> void RemoveKeepingOrder(std::vector<T*>& v, T& x) {
    v.erase(std::remove(v.begin(), v.end(), &x), v.end());
}
} // namespace

void RenderWorld::AddRenderer(Renderer& r) {
    // An index of -1 means not registered, so adding twice has no effect.
    if (r.m_WorldIndex >= 0)
        return;
    r.m_WorldIndex = static_cast<int>(m_Renderers.size());
    m_Renderers.push_back(&r);
}

void RenderWorld::RemoveRenderer(Renderer& r) {
    int i = r.m_WorldIndex;
    // The slot must really hold this renderer, so removing one that is not registered here changes
    // nothing.
    if (i < 0 || i >= static_cast<int>(m_Renderers.size()) || m_Renderers[i] != &r)
        return;
    // The last renderer fills the gap, which avoids a search but changes the order: removing B
    // from [A, B, C] leaves [A, C] with C at index 1. When `r` is itself the last, the index
    // written here is replaced by the -1 below, so that reset must come after.
    Renderer* last = m_Renderers.back();
    m_Renderers[i] = last;
    last->m_WorldIndex = i;
    m_Renderers.pop_back();
    r.m_WorldIndex = -1;
}

void RenderWorld::AddCamera(Camera& c) {
    AddOnce(m_Cameras, c);
}
void RenderWorld::RemoveCamera(Camera& c) {
    RemoveKeepingOrder(m_Cameras, c);
}
void RenderWorld::AddLight(Light& l) {
    AddOnce(m_Lights, l);
}
void RenderWorld::RemoveLight(Light& l) {
    RemoveKeepingOrder(m_Lights, l);
}

void RenderWorld::DrawMesh(std::shared_ptr<Mesh> mesh, const Mat4& model, std::shared_ptr<Material> material,
                           int layer) {
    // Build dereferences both pointers unchecked, so null ones are dropped here.
    if (!mesh || !material)
        return;
    m_Immediate.push_back({std::move(mesh), model, std::move(material), layer});
}

int RenderWorld::AddOverlaySource(OverlayProvider source) {
    m_OverlaySources.emplace_back(m_NextOverlaySource, std::move(source));
    return m_NextOverlaySource++;
}

void RenderWorld::RemoveOverlaySource(int id) {
    std::erase_if(m_OverlaySources, [id](const auto& s) { return s.first == id; });
}

const FrameDrawList& RenderWorld::BuildFrame(Scene& scene, int width, int height) {
    return Build(scene, width, height, m_Immediate);
}

// OnRender has already moved the shown draws to m_DrawnImmediate, so a rebuild afterwards reads
// them from there.
const FrameDrawList& RenderWorld::RebuildRenderedFrame(Scene& scene, int width, int height) {
    return Build(scene, width, height, m_DrawnImmediate);
}

const FrameDrawList& RenderWorld::Build(Scene& scene, int width, int height,
                                        const std::vector<Immediate>& immediate) {
    FrameDrawList& f = m_Frame;
    f.width = width > 0 ? width : scene.GetScreen().Width();
    f.height = height > 0 ? height : scene.GetScreen().Height();

    // The light added first wins. With no light registered, the environment keeps the values it
    // already has.
    if (!m_Lights.empty()) {
        const Light& l = *m_Lights.front();
        m_Environment.lightDirection = l.GetTransform().Forward().Normalized();
        m_Environment.lightColor = l.color;
        m_Environment.lightIntensity = l.intensity;
    }
    f.environment = m_Environment;

    // Give last frame's instance storage back to the pool before the batches are rebuilt.
    for (CameraPass& p : f.passes)
        for (auto* list : {&p.opaque, &p.transparent})
            for (DrawBatch& b : *list) {
                // Clearing keeps the allocated capacity, which the collectors below can reuse.
                b.instances.clear();
                m_SpareInstances.push_back(std::move(b.instances));
            }

    // A copy is sorted, so m_Cameras keeps its order of adding.
    std::vector<Camera*> cams = m_Cameras;
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    f.passes.resize(cams.size());
    for (size_t i = 0; i < cams.size(); ++i) {
        const Camera& cam = *cams[i];
        CameraPass& p = f.passes[i];
        p.camera = &cam;
        p.view = cam.ViewMatrix();
        // The shake below is applied on the left of the projection, in clip space, where the
        // picture is 2 units wide: 8 pixels in an 800 pixel frame become 0.02.
        p.projection = cam.ProjectionMatrix();
        // A shake moves the picture, in pixels of this frame, and nothing else.
        if (const Vec2 jitter = cam.ShakeOffsetAt(scene.GetClock().realNow);
            jitter != Vec2() && f.width > 0 && f.height > 0)
            p.projection = Mat4::Translate({2 * jitter.x / static_cast<float>(f.width),
                                            2 * jitter.y / static_cast<float>(f.height), 0}) *
                           p.projection;
        p.position = cam.GetTransform().Position();
        p.clearFlags = cam.clearFlags;
        p.background = cam.backgroundColor;
        p.opaque.clear();
        p.transparent.clear();
        p.overlays.clear();
        DrawCollector out(p, &m_SpareInstances);
        for (Renderer* r : m_Renderers)
            if (cam.DrawsLayer(r->Owner()->Layer()))
                r->Collect(out);
        for (const Immediate& d : immediate)
            if (cam.DrawsLayer(d.layer) && !d.mesh->triangles.empty())
                out.Add(*d.mesh, *d.material, d.model);
    }

    f.overlayLists.clear();
    f.topOverlays.clear();
    for (const auto& [id, provider] : m_OverlaySources)
        provider(scene, f.width, f.height, f.overlayLists);
    // Pointers into overlayLists are taken only after the last provider has run, since adding more
    // lists could move the earlier ones.
    for (const OverlayList& list : f.overlayLists) {
        if (!list.camera) {
            f.topOverlays.push_back(&list);
            continue;
        }
        for (CameraPass& p : f.passes)
            if (p.camera == list.camera)
                p.overlays.push_back(&list);
    }
    auto byOrder = [](const OverlayList* a, const OverlayList* b) {
        return a->sortingOrder < b->sortingOrder;
    };
    for (CameraPass& p : f.passes)
        std::stable_sort(p.overlays.begin(), p.overlays.end(), byOrder);
    std::stable_sort(f.topOverlays.begin(), f.topOverlays.end(), byOrder);
    return f;
}

RenderWorld& RenderWorld::Of(Scene& scene) {
    return scene.RequireSystem<RenderWorld>("render world");
}

void RenderWorld::OnInput(Scene&) {
    // The marked draws are the oldest ones, at the front. With 3 marked and 2 queued since, the 3
    // go and the 2 stay.
    const size_t stale = std::min(m_UnrenderedDraws, m_Immediate.size());
    m_Immediate.erase(m_Immediate.begin(), m_Immediate.begin() + static_cast<std::ptrdiff_t>(stale));
    m_UnrenderedDraws = 0;
}

void RenderWorld::OnEndOfFrame(Scene&) {
    m_UnrenderedDraws = m_Immediate.size();
}

void RenderWorld::OnRender(Scene& scene) {
    m_UnrenderedDraws = 0;
    if (m_Backend) {
        BuildFrame(scene);
        m_Backend->Draw(m_Frame);
    }
    // This happens without a backend too, so immediate draws do not pile up. The swap keeps the
    // drawn ones for RebuildRenderedFrame, and the clear releases those of the render before.
    m_DrawnImmediate.swap(m_Immediate);
    m_Immediate.clear();
}

void DrawMesh(std::shared_ptr<Mesh> mesh, const Mat4& model, std::shared_ptr<Material> material, int layer) {
    if (Scene* s = Scene::Current())
        RenderWorld::Of(*s).DrawMesh(std::move(mesh), model, std::move(material), layer);
}

} // namespace engine
