// Hands the canvases of the scene to the renderer each frame as overlay lists, in draw order.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {
void BuildCanvases(UiEventSystem& ui, std::vector<OverlayList>& out) {
    for (Canvas* c : ui.CanvasesInDrawOrder()) {
        Camera* cam = c->DrawingCamera();
        if (cam && !(cam->IsActiveAndEnabled() && cam->DrawsLayer(c->Owner()->Layer())))
            continue;
        c->Layout();
        OverlayList list;
        list.camera = cam;
        list.sortingOrder = c->SortingOrder();
        c->BuildOverlay(list.batches);
        if (!list.batches.empty())
            out.push_back(std::move(list));
    }
}
} // namespace

// Canvases are laid out for the scene's screen, whatever the size of the frame being built. A font atlas
// that grows or starts over while they are built leaves the labels built before it with texture coordinates
// of the old atlas, so the frame's canvases are built once more over the new one.
void AddUiOverlays(Scene& scene, int, int, std::vector<OverlayList>& out) {
    UiEventSystem* ui = scene.GetSystem<UiEventSystem>();
    if (!ui)
        return;
    const size_t first = out.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t changes = Font::AtlasChanges();
        out.resize(first);
        BuildCanvases(*ui, out);
        if (changes == Font::AtlasChanges())
            break;
    }
}

} // namespace engine
