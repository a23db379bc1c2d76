#pragma once
// One raw input happening (a pointer pressed, moved or released, a key pressed or released), as both input
// sources (window events and scripts) deliver it to the input service.
#include "engine/math/Vec.h"

namespace engine {

enum class Key {
    Unknown,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Pointer id of the mouse; touches have ids from 0 up, the lowest free one when a finger lands.
inline constexpr int kMousePointerId = -1;

enum class InputEventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    int pointerId = kMousePointerId;
    Vec2 position; // pixels, bottom-left origin
    Key key = Key::Unknown;

    static InputEvent Down(Vec2 p, int id = kMousePointerId) {
        return {InputEventKind::PointerDown, id, p, Key::Unknown};
    }
    static InputEvent Move(Vec2 p, int id = kMousePointerId) {
        return {InputEventKind::PointerMove, id, p, Key::Unknown};
    }
    static InputEvent Up(Vec2 p, int id = kMousePointerId) {
        return {InputEventKind::PointerUp, id, p, Key::Unknown};
    }
    static InputEvent KeyPress(Key k) { return {InputEventKind::KeyDown, kMousePointerId, {}, k}; }
    static InputEvent KeyRelease(Key k) { return {InputEventKind::KeyUp, kMousePointerId, {}, k}; }
};

} // namespace engine
