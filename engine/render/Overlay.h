#pragma once
// Screen-space geometry (the UI) handed to the renderer each frame: batches of textured, coloured triangles
// in pixels with the origin at the bottom-left of the window, drawn after the 3D scene in list order.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;
class Camera;

struct OverlayVertex {
    float x, y;  // pixels, bottom-left origin
    float u, v;  // texture coordinates, v = 0 at the top row of the texture
    Color color; // multiplies the texture
};

struct OverlayBatch {
    std::shared_ptr<Texture> texture;    // null: plain colour
    std::vector<OverlayVertex> vertices; // triangles, three vertices each
};

struct OverlayList {
    const Camera* camera =
        nullptr; // drawn by this camera (its depth orders lists); null: on top of everything
    int sortingOrder = 0;
    std::vector<OverlayBatch> batches;
};

// Adds the overlay lists of a frame of this size (see RenderWorld::AddOverlaySource).
using OverlayProvider =
    std::function<void(Scene&, int frameWidth, int frameHeight, std::vector<OverlayList>&)>;

} // namespace engine
