#pragma once
// The engine, assembled in one place. It creates the live scene and its systems in a listed order (which is
// also the order they take part in every phase of the frame), owns the services (the scene with its screen,
// the resource store, the preferences store) and the window, feeds window events to input, and runs frames:
// in an SDL window with the OpenGL renderer, or headless on the virtual clock (no window, no audio, 1/60 s
// per frame as fast as possible). In a window the frames are paced by real time at 60 a second whatever the
// display's rate, and drawn once per call that ran any (FrameDriver). Handles --frames (frames of the game,
// not drawn pictures), --screenshot, --size, --gl-stats and --frame-stats, app pause and resume, F11
// fullscreen, quitting and screenshots asked for through Device.
//
// One data folder serves one running copy at a time: the engine holds a lock on its "instance.lock" while it
// lives (the system drops it when the process ends, however it ends), and a second copy on the same folder
// says so in one line and exits with status 2 before it reads anything there.
//
// Run() is Start(), RunFrame() until it returns false, then Finish(); a host loop that calls back once per
// frame (a browser's) calls the three itself.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Assembly.h"
#include "engine/platform/FrameDriver.h"

namespace engine {

class Window;
class GlRenderer;
class ResourceStore;
class PreferencesStore;
class ReplayRecorder;
struct Replay;

// What the game tells the engine about itself.
struct GameConfig {
    std::string title = "Game"; // the window's title
    // The per-user data folder (saves, the event log) is <user data>/<organisation>/<application>.
    std::string organisation = "Game";
    std::string application = "Game";
    // The game's named layers; the engine names its own (0 "Default" to 5 "UI").
    std::vector<std::pair<int, std::string>> layers;
    // The game's version as a recording keeps it; a replay of another version is refused.
    std::function<std::string()> version;
    // The game's registrations (its component classes and their operations), called after the engine's
    // modules' when the engine is assembled.
    std::vector<GameRegistration> registrations;
};

// How a scene is assembled where a run is meant to go without a service.
struct SceneAssembly {
    AudioOutput audio = AudioOutput::Device; // the headless runner's mixer is silent
};

// One system of a live scene: its type and how assembly makes it.
struct SystemEntry {
    std::type_index type;
    std::unique_ptr<SceneSystem> (*create)(const SceneAssembly&);
};

class Engine {
  public:
    // The systems of a live scene in frame order, the one list assembly creates them from: input, audio,
    // physics, UI events, preferences, rendering.
    static const std::vector<SystemEntry>& Systems();
    // The types of Systems(), in frame order.
    static std::vector<std::type_index> SystemOrder();
    // Gives `scene` the engine's system order and creates every system of the table that it lacks, then
    // connects the UI to the render world.
    static void Assemble(Scene& scene, const SceneAssembly& how = {});
    // Installs the game's names in the layer table.
    static void ApplyLayers(const GameConfig& config);

    Engine(const AppOptions& options, GameConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or null.
    static Engine* Current();

    Scene& GetScene() { return *m_Scene; }
    Screen& GetScreen() { return m_Scene->GetScreen(); }
    ResourceStore& Resources() { return *m_Resources; }
    PreferencesStore& Preferences() { return *m_Preferences; }
    const AppOptions& Options() const { return m_Options; }
    const GameConfig& Config() const { return m_Config; }
    bool Headless() const { return m_Headless; }
    long long FramesRun() const { return m_Frames; }
    // The pictures drawn (in a window, fewer than the frames run when a slow display catches up).
    long long FramesDrawn() const { return m_Driver.Drawn(); }
    // The time spent in the frames' logic and in their rendering.
    const FrameStats& Stats() const { return m_Driver.Stats(); }

    // Starts, lets `buildScene` build the scene, runs frames until quit or the frame limit, and finishes;
    // returns the exit code.
    int Run(const std::function<void(Scene&)>& buildScene);
    // Opens the window (or goes headless when there is none, or when asked).
    void Start();
    // Handles pending window events and runs the frames due: headless one frame, in a window those that
    // the real time since the last call is worth (none to a few), drawing after the last. False when the
    // loop should end (quit asked for, or the frame limit reached); a paused app waits briefly and runs no
    // frame.
    bool RunFrame();
    // Ends the run after this many frames (-1: none), as --frames does; for limits that depend on whether the
    // run turned out headless, decided after Start().
    void SetFrameLimit(long long frames);
    // Takes the --screenshot, writes the preferences and returns the exit code.
    int Finish();
    // Records the run into `path` from the next frame on: the header takes the seed, the screen size, the
    // game's facts and the preferences as they are now. False with `error` when the file cannot be made.
    bool StartRecording(const std::string& path, unsigned long long seed,
                        const std::map<std::string, std::string>& gameFacts, std::string& error);
    // Plays `replay` from the next frame on: checks its version, puts its preferences in the store, and runs
    // its frames with their lengths, screen sizes and input, and no other input. Call after Start(). False
    // with `error` when it is of another version.
    bool StartReplay(const Replay& replay, std::string& error);
    bool Replaying() const { return m_Replay != nullptr; }
    // A page hidden by the browser (another app, a locked phone) pauses the game as a lost focus does; shown
    // again, it resumes.
    void SetHidden(bool hidden);

  private:
    bool OpenWindow();
    bool EnsureOffscreenRenderer();
    void HandleEvent(const void* sdlEvent);
    void SetPaused(bool paused);
    void UpdateScreenSize();
    bool Capture(const std::string& path);
    void TakeScreenshotRequests();
    void LockDataFolder();
    float NextReplayFrame(long long frame);

    AppOptions m_Options;
    GameConfig m_Config;
    bool m_Headless;
    Engine* m_Previous = nullptr;
    std::unique_ptr<Registries> m_Registries;
    std::unique_ptr<ResourceStore> m_Resources;
    ResourceStore* m_PreviousResources = nullptr;
    std::unique_ptr<PreferencesStore> m_Preferences;
    PreferencesStore* m_PreviousPreferences = nullptr;
    bool m_PreviousAudioDevice = false; // the mixers' device switch before this engine set it
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<GlRenderer> m_Renderer;
    bool m_VideoStarted = false;
    bool m_Started = false;
    bool m_Focused = true, m_Minimised = false, m_Hidden = false, m_Paused = false;
    long long m_Frames = 0;
    FrameDriver m_Driver;
    unsigned long long m_LastCounter = 0;
    std::vector<std::string> m_ScreenshotRequests;
    int m_DataFolderLock = -1; // the lock file's descriptor while this engine holds the data folder
    std::unique_ptr<ReplayRecorder> m_Recorder;
    std::unique_ptr<Replay> m_Replay;
    size_t m_ReplayNext = 0;           // the next frame line of the replay
    bool m_PausedSinceFrame = false;   // the app was paused since the last frame ran
    std::string m_TemporaryDataFolder; // made for a replay without --data-dir, removed at the end
};

// Ends the run of the current scene after this frame with this exit code (see Scene::RequestQuit).
void RequestQuit(int exitCode = 0);
bool QuitRequested();
// True while a headless engine runs (modules that would open devices stay silent).
bool AppIsHeadless();

} // namespace engine
