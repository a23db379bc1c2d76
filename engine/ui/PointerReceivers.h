#pragma once
// Interfaces a component implements to receive UI pointer notifications. The event system delivers each
// one to the components of the hit element, or of its nearest ancestor that implements it.
#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerDownReceiver {
  public:
    virtual ~PointerDownReceiver() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

// Receives the release of a pointer whose press went to this element, wherever the pointer is now.
class PointerUpReceiver {
  public:
    virtual ~PointerUpReceiver() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// Receives a press and release on the same element.
class PointerClickReceiver {
  public:
    virtual ~PointerClickReceiver() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// Receives the moves of a pointer pressed on this element, once it has moved past the drag threshold.
class PointerDragReceiver {
  public:
    virtual ~PointerDragReceiver() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

} // namespace engine
