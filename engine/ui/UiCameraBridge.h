#pragma once
// What the UI needs to know about the cameras that draw screen-space-camera canvases. The rendering module
// fills these in; while a function is unset (or a canvas has no camera) the canvas behaves as an overlay.
#include <functional>

#include "engine/math/Quat.h"

namespace engine {

class Component;
class Camera;

struct UiCameraBridge {
    // The plane `planeDistance` in front of the camera that covers the screen: its world centre, its
    // rotation and the world length of one screen pixel on it. False when the camera cannot say.
    std::function<bool(const Component& camera, int screenWidth, int screenHeight, float planeDistance,
                       Vec3& center, Quat& rotation, float& worldPerPixel)>
        screenPlane;
    // Depth of the camera: canvases of deeper cameras are drawn later and hit first.
    std::function<float(const Component& camera)> depth;
    // Whether the camera is on and draws objects of this layer.
    std::function<bool(const Component& camera, int layer)> draws;
    // The camera as the renderer knows it (the overlay list's camera).
    std::function<const Camera*(const Component& camera)> renderCamera;

    static UiCameraBridge& Get();
};

} // namespace engine
