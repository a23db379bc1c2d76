#pragma once
// One frame's drawing, built from the scene without any graphics API: per camera (in depth order) the
// instanced batches of mesh + material, then the screen overlays. A backend turns it into draw calls.
#include <memory>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"

namespace engine {

class Mesh;
class Material;

struct DrawInstance {
    Mat4 model;
    Color color{1, 1, 1, 1}; // multiplies the material colour
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<DrawInstance> instances;
};

// Light and sky shared by every camera.
struct RenderEnvironment {
    Vec3 lightDirection = Vec3{-0.35f, -0.8f, 0.45f}.Normalized(); // the way the light travels
    Color lightColor{1.f, 0.97f, 0.9f, 1.f};
    float lightIntensity = 0.85f;
    Color ambientSky{0.55f, 0.6f, 0.7f, 1.f};
    Color ambientGround{0.3f, 0.28f, 0.27f, 1.f};
    Color skyTop{0.33f, 0.55f, 0.86f, 1.f};
    Color skyHorizon{0.85f, 0.9f, 0.97f, 1.f};
    bool fog = true;
    Color fogColor{0.85f, 0.9f, 0.97f, 1.f};
    float fogStart = 30.f;
    float fogEnd = 120.f;
};

struct CameraPass {
    const Camera* camera = nullptr;
    Mat4 view, projection;
    Vec3 position;
    ClearFlags clearFlags = ClearFlags::Sky;
    Color background;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    std::vector<const OverlayList*> overlays; // drawn after the 3D batches, in sorting order
};

struct FrameDrawList {
    int width = 0, height = 0;
    RenderEnvironment environment;
    std::vector<CameraPass> passes;
    std::vector<OverlayList> overlayLists;       // every provider's lists
    std::vector<const OverlayList*> topOverlays; // lists with no camera, drawn over everything

    // Number of draw calls a backend issues for this list (one per batch, sky and overlay batch).
    int DrawCalls() const;
    size_t InstanceCount() const;
};

} // namespace engine
