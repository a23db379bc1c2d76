#pragma once
// Recorded runs. A recording keeps what a run needs to be played again exactly: the game's version, the
// seed, the screen size, facts the game adds (its level, its date), the preferences store's content at the
// start, and every input event with the frame it was applied in, plus the length of each frame that was not
// of the fixed 1/60 s (a windowed run). It is a text file of JSON lines, format 1:
//
//   {"replay":1,"version":"...","seed":7,"size":[540,960],"game":{"level":"5"},"prefs":{"key":1,"k":"v"}}
//   {"f":12,"in":[["d",-1,270,480]]}          frame 12 applied a press of the mouse at (270, 480)
//   {"f":40,"us":16712,"in":[["u",-1,270,480]]}  frame 40 lasted 16712 microseconds and released it
//   {"f":41,"size":[600,960],"pause":true}     the screen changed size; the app was paused before frame 41
//   {"end":900}                                the run ended after frame 900 (absent when it was killed)
//
// Events: ["d"|"m"|"u", pointer id (-1 the mouse, 0.. touches), x, y] for a pointer pressed, moved or
// released (screen pixels, bottom-left origin), ["kd"|"ku", key number] for a key pressed or released (the
// engine's Key list). Frames are the engine's, counted from 1; a frame the game holds still (a hit pause)
// counts too, and its input applies at the next frame that moves. A frame with no line had no input and
// lasted 1/60 s. The recorder writes each line
// whole as its frame ends, so a killed run keeps every frame up to the last; a reader drops a last line that
// has no line break (cut while written) and plays up to it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/FileAccess.h"
#include "engine/input/InputEvent.h"

namespace engine {

class PreferencesStore;

inline constexpr int kReplayFormat = 1;
// Recordings larger than this are refused unread.
inline constexpr uint64_t kReplayMaxBytes = 64ull << 20;

struct ReplayFrame {
    int frame = 0;       // the engine's frame number, 1 for the first frame (held frames count too)
    int64_t micros = -1; // the frame's length; -1 for the fixed 1/60 s
    std::vector<InputEvent> events;
    int width = 0, height = 0; // a new screen size from this frame on (0: unchanged)
    bool pausedBefore = false; // the app was paused and resumed before this frame
};

struct Replay {
    std::string version;
    unsigned long long seed = 1;
    int width = 540, height = 960;
    std::map<std::string, std::string> game;
    std::map<std::string, std::variant<int32_t, std::string>> prefs;
    std::vector<ReplayFrame> frames; // in increasing frame order
    long long endFrame = -1;         // the last frame run; -1 when the recording was cut
    bool cut = false;                // the file ended inside a line (a killed recording)

    // How many frames the replay runs: to the recorded end, or to the last whole frame line.
    long long FramesToRun() const;
};

// Reads a recording. False, with `error` set to a sentence part ("is not a replay", "is damaged at line 4:
// ..."), when the text cannot be played.
bool ParseReplay(std::string_view text, Replay& out, std::string& error);
bool LoadReplay(const std::string& path, Replay& out, std::string& error);

// The length of a frame as written and as run: whole microseconds, so that a replay runs the very same
// float the recorded run did.
float ReplayFrameSeconds(int64_t micros);
int64_t ReplayMicros(float seconds);

// Writes a recording as the run goes, one whole line per frame through the guarded file helper.
class ReplayRecorder {
  public:
    // Creates (or empties) the file and writes the header; false with `error` when it cannot.
    bool Open(const std::string& path, const std::string& version, unsigned long long seed, int width,
              int height, const std::map<std::string, std::string>& game, const PreferencesStore& prefs,
              std::string& error);
    bool IsOpen() const { return m_File.IsOpen(); }
    // An event applied in the frame being run.
    void Event(const InputEvent& e);
    // Ends a frame: writes its line when it had input, a length other than the fixed one, a new screen size
    // or a pause before it.
    void EndFrame(int frame, float seconds, float fixedSeconds, int width, int height, bool pausedBefore);
    // Writes the end line and closes the file; false when any write failed.
    bool Close(long long lastFrame);
    bool Failed() const { return m_Failed; }

  private:
    void WriteLine(const std::string& line);

    OutsideFile m_File;
    std::string m_Path;
    std::vector<InputEvent> m_Events;
    int m_Width = 0, m_Height = 0;
    bool m_Failed = false;
};

} // namespace engine
