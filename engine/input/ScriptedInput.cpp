/*
 * Keeps input events with a due frame or a due time in one list, in the order of the calls, and
 * hands each out once when it falls due.
 */
#include "engine/input/ScriptedInput.h"

namespace engine {

ScriptedInput& ScriptedInput::AtFrame(int frame, InputEvent e) {
    m_Entries.push_back({true, frame, 0.0, e});
    return *this;
}

ScriptedInput& ScriptedInput::AtTime(double seconds, InputEvent e) {
    m_Entries.push_back({false, 0, seconds, e});
    return *this;
}

ScriptedInput& ScriptedInput::Hold(int fromFrame, int frames, Vec2 p, int id) {
    AtFrame(fromFrame, InputEvent::Down(p, id));
    // Hold(5, 3, p) presses at frame 5 and releases at frame 8.
    return AtFrame(fromFrame + frames, InputEvent::Up(p, id));
}

ScriptedInput& ScriptedInput::Tap(int frame, Vec2 p, int id) {
    AtFrame(frame, InputEvent::Down(p, id));
    return AtFrame(frame, InputEvent::Up(p, id));
}

std::vector<InputEvent> ScriptedInput::TakeDue(int frame, double realNow) {
    std::vector<InputEvent> due;
    std::vector<Entry> rest;
    rest.reserve(m_Entries.size());
    for (const Entry& e : m_Entries) {
        // Testing for at or past the due point still delivers an entry whose exact frame was
        // skipped.
        bool isDue = e.byFrame ? e.frame <= frame : e.time <= realNow + 1e-9;
        if (isDue)
            due.push_back(e.event);
        else
            rest.push_back(e);
    }
    m_Entries = std::move(rest);
    return due;
}

} // namespace engine
