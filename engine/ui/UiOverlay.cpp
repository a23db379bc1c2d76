// Hands the canvases of the scene to the renderer each frame as overlay lists, in draw order.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

// Canvases are laid out for the scene's screen, whatever the size of the frame being built.
void AddUiOverlays(Scene& scene, int, int, std::vector<OverlayList>& out) {
    UiEventSystem* ui = scene.GetSystem<UiEventSystem>();
    if (!ui)
        return;
    for (Canvas* c : ui->CanvasesInDrawOrder()) {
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

} // namespace engine
