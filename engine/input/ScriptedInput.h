#pragma once
// A timeline of input happenings for tests and the automatic player: each entry is due at a frame number or
// at a real time, and is handed to the input service exactly like a window event.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInput {
  public:
    // Due at the start of frame `frame` (the scene's frame counter, 1 for the first frame).
    ScriptedInput& AtFrame(int frame, InputEvent e);
    // Due at the first frame whose real clock has reached `seconds`.
    ScriptedInput& AtTime(double seconds, InputEvent e);

    // Shorthands: a press held for `frames` frames, and a tap (press and release in the same frame).
    ScriptedInput& Hold(int fromFrame, int frames, Vec2 p, int id = kMousePointerId);
    ScriptedInput& Tap(int frame, Vec2 p, int id = kMousePointerId);

    // Removes and returns the entries due at this frame and time, in the order they were added.
    std::vector<InputEvent> TakeDue(int frame, double realNow);
    bool Empty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

  private:
    struct Entry {
        bool byFrame;
        int frame;
        double time;
        InputEvent event;
    };
    std::vector<Entry> m_Entries;
};

} // namespace engine
