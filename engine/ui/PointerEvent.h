#pragma once
// What a UI pointer notification carries: the pointer id (the mouse is -1, touches count from 0), where it
// is now and where it was pressed (window pixels, bottom-left origin), and the camera of the pressed canvas.
#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Camera;
class SceneObject;

struct PointerEvent {
    int pointerId = kMousePointerId;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;                   // movement since the previous notification of this pointer
    Ref<Camera> pressCamera;      // camera of the canvas hit by the press; null for an overlay
    Ref<SceneObject> hitObject;   // topmost raycast target under the pointer now
    Ref<SceneObject> pressObject; // the object that received the press
    bool dragging = false;
};

} // namespace engine
