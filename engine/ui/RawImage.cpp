/*
 * Draws one quad over the whole rectangle, flipping v because uvRect counts from the bottom; empty
 * rectangles add nothing.
 */
#include "engine/ui/RawImage.h"

namespace engine {

HOP_REGISTER(RawImage)

void RawImage::Populate(UiMesh& mesh, const UiRect& r, float) {
    if (r.width <= 0 || r.height <= 0)
        return;
    mesh.texture = texture;
    mesh.Quad(r.Min(), r.Max(), {uvRect.x, 1 - uvRect.y},
              {uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)}, color);
}

} // namespace engine
