// Connects modules that are built apart: window events reach the input service, the UI learns the screen
// size and how cameras place camera-mode canvases, and primitives get their colliders.
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/AppHooks.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCameraBridge.h"

namespace engine {
namespace {

// The initialiser runs during static initialisation, before main, and exists for its side effects;
// the bool only gives it something to initialise. The hooks look up the scene when called, not
// now.
[[maybe_unused]] const bool s_Bridges = [] {
    AddSdlEventListener([](const void* ev) {
        if (Scene* s = Scene::Current())
            Input::Of(*s).HandleSdlEvent(ev);
    });
    // Refreshed at each frame's start, so canvases follow a resized window.
    AddFrameBeginHook([](Scene&) { Canvas::SetScreenSize(Device::ScreenWidth(), Device::ScreenHeight()); });

    UiCameraBridge& b = UiCameraBridge::Get();
    b.screenPlane = [](const Component& c, int w, int h, float planeDistance, Vec3& center, Quat& rotation,
                       float& worldPerPixel) {
        auto* cam = dynamic_cast<const Camera*>(&c);
        // Refuses a component that is not a camera, and sizes that would make the division below
        // meaningless; the outputs stay untouched.
        if (!cam || h <= 0 || w <= 0)
            return false;
        const Transform& t = cam->GetTransform();
        rotation = t.Rotation();
        center = t.Position() + t.Forward() * planeDistance;
        // The visible height in world units at the plane. Orthographic size 5 gives 10, so at 1000
        // pixels one pixel is 0.01 units; a 90 degree view at distance 10 gives 20.
        float viewHeight = cam->orthographic
                               ? 2.f * cam->orthographicSize
                               : 2.f * planeDistance * std::tan(cam->fieldOfView * kDegToRad * 0.5f);
        worldPerPixel = viewHeight / static_cast<float>(h);
        return true;
    };
    b.depth = [](const Component& c) {
        auto* cam = dynamic_cast<const Camera*>(&c);
        return cam ? cam->depth : 0.f;
    };
    b.draws = [](const Component& c, int layer) {
        auto* cam = dynamic_cast<const Camera*>(&c);
        return cam && cam->IsActiveAndEnabled() && cam->DrawsLayer(layer);
    };
    // Gives null when the component is not a camera.
    b.renderCamera = [](const Component& c) { return dynamic_cast<const Camera*>(&c); };
    return true;
}();

} // namespace
} // namespace engine
