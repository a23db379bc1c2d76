// Hands the canvases of the scene to the renderer each frame as overlay lists, in draw order.
#include "engine/core/SceneObject.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCameraBridge.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {
void ProvideOverlay(Scene& scene, int width, int height, std::vector<OverlayList>& out) {
    Canvas::SetScreenSize(width, height);
    UiEventSystem* ui = scene.GetSystem<UiEventSystem>();
    if (!ui)
        return;
    const UiCameraBridge& bridge = UiCameraBridge::Get();
    for (Canvas* c : ui->CanvasesInDrawOrder()) {
        Component* cam = c->DrawingCamera();
        if (cam && bridge.draws && !bridge.draws(*cam, c->Owner()->Layer()))
            continue;
        c->Layout();
        OverlayList list;
        list.camera = cam && bridge.renderCamera ? bridge.renderCamera(*cam) : nullptr;
        list.sortingOrder = c->SortingOrder();
        c->BuildOverlay(list.batches);
        if (!list.batches.empty())
            out.push_back(std::move(list));
    }
}

[[maybe_unused]] const bool g_Registered = (RegisterOverlayProvider(ProvideOverlay), true);
} // namespace

} // namespace engine
