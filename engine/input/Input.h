#pragma once
// The input service of a scene: the primary pointer (mouse, or the first touch), touches with ids and keys,
// as per-frame flags that hold for the whole frame. Window events and scripted input are queued as
// InputEvents and applied together at the start of the frame (OnInput), so both sources take one path.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
    TouchPhase phase = TouchPhase::Began;
};

// A pointer change of this frame, in arrival order; `pressed` tells whether the pointer is down after it.
struct PointerChange {
    InputEventKind kind;
    int pointerId;
    Vec2 position;
    bool pressed;
};

class Input : public SceneSystem {
  public:
    // The input service of a scene, and that of the current scene: an error (logged, thrown) when the
    // scene was not assembled or no scene is running.
    static Input& Of(Scene& scene);
    static Input& Current();

    // Primary pointer: the mouse's left button, or on a touch screen the first finger down.
    Vec2 PointerPosition() const { return m_PointerPosition; }
    bool PointerWentDown() const { return m_PointerDown; }
    bool PointerWentUp() const { return m_PointerUp; }
    bool PointerHeld() const { return m_PointerHeld; }

    // Touches down now, plus those lifted in this frame (phase Ended), in landing order.
    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch& GetTouch(int index) const { return m_Touches.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return m_Touches; }
    // With multi-touch off, a finger landing while another is down is ignored until it lifts.
    bool MultiTouchEnabled() const { return m_MultiTouch; }
    void SetMultiTouchEnabled(bool enabled) { m_MultiTouch = enabled; }

    bool KeyWentDown(Key k) const { return Flag(m_KeysDown, k); }
    bool KeyWentUp(Key k) const { return Flag(m_KeysUp, k); }
    bool KeyHeld(Key k) const { return Flag(m_KeysHeld, k); }
    bool AnyKeyWentDown() const;

    // Every pointer change of this frame in order (the UI event system reads presses and releases here).
    const std::vector<PointerChange>& FrameChanges() const { return m_Changes; }
    bool IsPressed(int pointerId) const;
    Vec2 PositionOf(int pointerId) const;

    // Sources. Queued events are applied at the next frame start; scripted ones when they are due.
    void Queue(const InputEvent& e) { m_Queue.push_back(e); }
    ScriptedInput& Script() { return m_Script; }
    // Takes one SDL_Event (given as a pointer so that callers need no SDL header).
    void HandleSdlEvent(const void* sdlEvent);
    // Applies what is due: clears the frame flags, then applies scripted entries and queued events in order.
    void BeginFrame(int frame, double realNow);
    // For recordings: sees every event as it is applied, whatever its source (null: none).
    void SetObserver(std::function<void(const InputEvent&)> observer) { m_Observer = std::move(observer); }
    // For replays: queued events (the window's, a pause's releases) are dropped; only the script plays.
    void SetScriptOnly(bool on) { m_ScriptOnly = on; }

    void OnInput(Scene& scene) override;
    // Losing focus releases everything held, so that nothing stays pressed across a pause.
    void OnAppPaused(Scene& scene, bool paused) override;

  private:
    using KeySet = std::array<bool, static_cast<size_t>(Key::Count)>;
    static bool Flag(const KeySet& s, Key k) { return s[static_cast<size_t>(k)]; }
    void Apply(const InputEvent& e);
    void Observe(const InputEvent& e);
    void ApplyPointer(const InputEvent& e);
    Touch* FindTouch(int id);
    void UpdatePrimaryPosition();
    // The screen that window coordinates are turned into (the scene's, or the default one outside a scene).
    const Screen& GetScreen() const;

    std::vector<InputEvent> m_Queue;
    std::function<void(const InputEvent&)> m_Observer;
    bool m_ScriptOnly = false;
    ScriptedInput m_Script;
    std::vector<PointerChange> m_Changes;
    std::vector<Touch> m_Touches;
    Vec2 m_MousePosition;
    bool m_MouseHeld = false;
    int m_PrimaryTouch = -100; // id of the touch acting as the primary pointer, -100 for none
    Vec2 m_PointerPosition;
    bool m_PointerDown = false, m_PointerUp = false, m_PointerHeld = false;
    bool m_MultiTouch = true;
    KeySet m_KeysDown{}, m_KeysUp{}, m_KeysHeld{};
    // SDL finger ids mapped to our small touch ids.
    std::vector<std::pair<int64_t, int>> m_Fingers;
};

} // namespace engine
