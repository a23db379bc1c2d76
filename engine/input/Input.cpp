/*
 * Turns SDL events into queued InputEvents and, once per frame, replays script entries and that
 * queue into the state the queries read. HandleSdlEvent only translates and queues; the flags,
 * touches and positions change in BeginFrame, through Observe, Apply and ApplyPointer, so a query
 * gives the same answer until the next BeginFrame. One-frame flags are wiped there first, while
 * held keys, the mouse button and live touches carry over. SDL finger ids are mapped to small
 * touch ids at translation time, before the matching touch exists in the touch list.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The three range tests rely on the keycodes and the Key enumerators both running in unbroken
// order: SDLK_c lies 2 past SDLK_a, so it gives Key::A + 2, which is Key::C. Inserting an
// enumerator inside the letter, digit or F1 to F12 runs would shift the keys after it.
Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape; // the phone's back button reads as escape
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return Key::Unknown;
    }
}

} // namespace

Input& Input::Of(Scene& scene) {
    return scene.RequireSystem<Input>("input");
}

Input& Input::Current() {
    if (Scene* s = Scene::Current())
        return Of(*s);
    const char* message = "Input: no scene is running, so there is no input";
    LogError(message);
    throw std::logic_error(message);
}

// Counts only presses applied this frame; a key held since an earlier frame does not make it true.
bool Input::AnyKeyWentDown() const {
    return std::any_of(m_KeysDown.begin(), m_KeysDown.end(), [](bool b) { return b; });
}

// An id with no touch entry reads as not pressed, and so does a touch in its last frame, which is
// still listed as Ended.
bool Input::IsPressed(int pointerId) const {
    if (pointerId == kMousePointerId)
        return m_MouseHeld;
    for (const Touch& t : m_Touches)
        if (t.id == pointerId)
            return t.phase != TouchPhase::Ended;
    return false;
}

Vec2 Input::PositionOf(int pointerId) const {
    if (pointerId == kMousePointerId)
        return m_MousePosition;
    for (const Touch& t : m_Touches)
        if (t.id == pointerId)
            return t.position;
    // An id with no touch entry falls back to the primary pointer's position.
    return m_PointerPosition;
}

const Screen& Input::GetScreen() const {
    static const Screen kDefault;
    return OwnerScene() ? OwnerScene()->GetScreen() : kDefault;
}

void Input::OnInput(Scene& scene) {
    BeginFrame(scene.GetClock().frameCount, scene.GetClock().realNow);
}

// The releases go through the queue, not straight into the state, so they show up as ordinary up
// flags and changes at the next BeginFrame. Resuming queues nothing.
void Input::OnAppPaused(Scene&, bool paused) {
    if (!paused)
        return;
    if (m_MouseHeld)
        Queue(InputEvent::Up(m_MousePosition));
    for (const Touch& t : m_Touches)
        if (t.phase != TouchPhase::Ended)
            Queue(InputEvent::Up(t.position, t.id));
    for (size_t k = 0; k < m_KeysHeld.size(); ++k)
        if (m_KeysHeld[k])
            Queue(InputEvent::KeyRelease(static_cast<Key>(k)));
}

void Input::BeginFrame(int frame, double realNow) {
    m_PointerDown = m_PointerUp = false;
    m_KeysDown.fill(false);
    m_KeysUp.fill(false);
    m_Changes.clear();
    // A touch marked Ended during one BeginFrame is removed by the next, so its lift can be read
    // for exactly one frame. This has to run before new events are applied, or lifts from this
    // frame would vanish at once.
    m_Touches.erase(std::remove_if(m_Touches.begin(), m_Touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                    m_Touches.end());
    for (Touch& t : m_Touches)
        t.phase = TouchPhase::Stationary;

    for (const InputEvent& e : m_Script.TakeDue(frame, realNow))
        Observe(e);
    // The queue is taken out before it is applied, so an event queued by the observer during the
    // loop waits for the next frame instead of growing the list being walked. It is emptied in
    // script-only mode too, so dropped events don't pile up.
    std::vector<InputEvent> queued = std::move(m_Queue);
    m_Queue.clear();
    if (m_ScriptOnly)
        return;
    for (const InputEvent& e : queued)
        Observe(e);
}

void Input::Observe(const InputEvent& e) {
    // The observer runs before the state changes and also sees events that Apply then ignores,
    // such as a press of a key already held.
    if (m_Observer)
        m_Observer(e);
    Apply(e);
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEventKind::KeyDown:
        // A second press without a release between is ignored, so the down flag marks a real
        // change from up to down. A press and release in one frame leave both flags set and the
        // key not held.
        if (e.key == Key::Unknown || Flag(m_KeysHeld, e.key))
            return;
        m_KeysDown[static_cast<size_t>(e.key)] = true;
        m_KeysHeld[static_cast<size_t>(e.key)] = true;
        return;
    case InputEventKind::KeyUp:
        if (e.key == Key::Unknown || !Flag(m_KeysHeld, e.key))
            return;
        m_KeysUp[static_cast<size_t>(e.key)] = true;
        m_KeysHeld[static_cast<size_t>(e.key)] = false;
        return;
    default:
        ApplyPointer(e);
    }
}

// Skips Ended entries, so an id whose touch has just lifted can land again in the same frame as a
// new entry.
Touch* Input::FindTouch(int id) {
    for (Touch& t : m_Touches)
        if (t.id == id && t.phase != TouchPhase::Ended)
            return &t;
    return nullptr;
}

void Input::ApplyPointer(const InputEvent& e) {
    const bool mouse = e.pointerId == kMousePointerId;
    bool primary = false;
    bool pressed = false;
    if (mouse) {
        // The position is taken even when the press or release below is ignored as a repeat.
        m_MousePosition = e.position;
        if (e.kind == InputEventKind::PointerDown) {
            if (m_MouseHeld)
                return;
            m_MouseHeld = true;
        } else if (e.kind == InputEventKind::PointerUp) {
            if (!m_MouseHeld)
                return;
            m_MouseHeld = false;
        }
        primary = true;
        pressed = m_MouseHeld;
    } else {
        Touch* t = FindTouch(e.pointerId);
        if (e.kind == InputEventKind::PointerDown) {
            if (t)
                return;
            // Worked out before the new touch is added, which would otherwise count itself.
            bool othersDown = std::any_of(m_Touches.begin(), m_Touches.end(),
                                          [](const Touch& o) { return o.phase != TouchPhase::Ended; });
            // The refused finger gets no entry, so its later moves and its lift find no touch and
            // are ignored as well.
            if (othersDown && !m_MultiTouch)
                return;
            m_Touches.push_back({e.pointerId, e.position, e.position, TouchPhase::Began});
            // Only a finger landing with no other down becomes primary. If fingers 0 and 1 are
            // down and 0 lifts, finger 1 does not take over; the role stays empty until all have
            // lifted and a new one lands.
            if (m_PrimaryTouch == -100 && !othersDown)
                m_PrimaryTouch = e.pointerId;
            pressed = true;
        } else {
            if (!t)
                return;
            t->position = e.position;
            if (e.kind == InputEventKind::PointerUp) {
                t->phase = TouchPhase::Ended;
            } else {
                // A touch that lands and moves in the same frame stays Began, so the landing is
                // not hidden by the move.
                if (t->phase != TouchPhase::Began)
                    t->phase = TouchPhase::Moved;
                pressed = true;
            }
        }
        primary = e.pointerId == m_PrimaryTouch;
        // Cleared only after `primary` is set, so the lift still counts as the primary pointer's,
        // and before the held state is computed below, which then turns false unless the mouse is
        // held.
        if (primary && e.kind == InputEventKind::PointerUp)
            m_PrimaryTouch = -100;
    }
    if (primary) {
        m_PointerPosition = e.position;
        if (e.kind == InputEventKind::PointerDown)
            m_PointerDown = true;
        if (e.kind == InputEventKind::PointerUp)
            m_PointerUp = true;
        m_PointerHeld = m_MouseHeld || m_PrimaryTouch != -100;
    }
    // Reached by non-primary touches too, but not by events dropped by the early returns above.
    m_Changes.push_back({e.kind, e.pointerId, e.position, pressed});
}

void Input::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent)
        return;
    const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
    // Window points to drawable pixels (the screen, which the engine keeps at the window's drawable size),
    // flipped to a bottom-left origin.
    const Screen& screen = GetScreen();
    const float screenW = static_cast<float>(screen.Width()), screenH = static_cast<float>(screen.Height());
    auto windowSize = [&](Uint32 windowId, int& winW, int& winH) {
        SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
        winW = screen.Width();
        winH = screen.Height();
        if (w)
            SDL_GetWindowSize(w, &winW, &winH);
        // A zero size would divide by zero in the scaling; falling back to the screen size makes
        // the scale 1.
        if (winW <= 0)
            winW = screen.Width();
        if (winH <= 0)
            winH = screen.Height();
    };
    // With a 400 by 300 point window on an 800 by 600 screen, the point (100, 50) scales to (200,
    // 100) and flips to (200, 500).
    auto fromWindow = [&](Uint32 windowId, float x, float y) {
        int winW, winH;
        windowSize(windowId, winW, winH);
        float sx = screenW / static_cast<float>(winW);
        float sy = screenH / static_cast<float>(winH);
        return Vec2{x * sx, screenH - y * sy};
    };
    // SDL gives finger positions as fractions of the window, so no window size is needed: y 0.25
    // on a 600 pixel screen becomes 450.
    auto fromNormalised = [&](Uint32, float x, float y) { return Vec2{x * screenW, (1.f - y) * screenH}; };
    // Returns the id already mapped to the finger, or maps a new one if `allocate` is set,
    // otherwise -100. An id counts as used while a finger is mapped to it or a touch, even an
    // Ended one, is listed under it; with 0 and 2 in use the next finger gets 1.
    auto fingerToId = [&](int64_t finger, bool allocate) {
        for (auto& [f, id] : m_Fingers)
            if (f == finger)
                return id;
        if (!allocate)
            return -100;
        int id = 0;
        auto used = [&](int candidate) {
            for (auto& fp : m_Fingers)
                if (fp.second == candidate)
                    return true;
            for (const Touch& t : m_Touches)
                if (t.id == candidate)
                    return true;
            return false;
        };
        while (used(id))
            ++id;
        m_Fingers.emplace_back(finger, id);
        return id;
    };
    auto releaseFinger = [&](int64_t finger) {
        m_Fingers.erase(
            std::remove_if(m_Fingers.begin(), m_Fingers.end(), [&](auto& p) { return p.first == finger; }),
            m_Fingers.end());
    };

    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report touches as mouse events; those are skipped because the finger events
        // already cover them.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
            return;
        Queue(
            {ev.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PointerDown : InputEventKind::PointerUp,
             kMousePointerId,
             fromWindow(ev.button.windowID, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)),
             Key::Unknown});
        return;
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID)
            return;
        Queue(InputEvent::Move(fromWindow(ev.motion.windowID, static_cast<float>(ev.motion.x),
                                          static_cast<float>(ev.motion.y))));
        return;
    case SDL_FINGERDOWN: {
        int id = fingerToId(ev.tfinger.fingerId, true);
        Queue(InputEvent::Down(fromNormalised(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y), id));
        return;
    }
    case SDL_FINGERMOTION: {
        int id = fingerToId(ev.tfinger.fingerId, false);
        // A finger with no mapping yields -100, and its motion is dropped.
        if (id >= 0)
            Queue(InputEvent::Move(fromNormalised(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y), id));
        return;
    }
    case SDL_FINGERUP: {
        // The id has to be read before the mapping is released, or the lift could not be queued
        // under it.
        int id = fingerToId(ev.tfinger.fingerId, false);
        releaseFinger(ev.tfinger.fingerId);
        if (id >= 0)
            Queue(InputEvent::Up(fromNormalised(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y), id));
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Drops the auto-repeat presses sent while a key is kept down.
        if (ev.key.repeat)
            return;
        Key k = KeyFromSdl(ev.key.keysym.sym);
        if (k == Key::Unknown)
            return;
        Queue(ev.type == SDL_KEYDOWN ? InputEvent::KeyPress(k) : InputEvent::KeyRelease(k));
        return;
    }
    default:
        return;
    }
}

} // namespace engine
