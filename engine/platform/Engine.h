#pragma once
// The engine, assembled in one place. It creates the live scene and its systems in a listed order (which is
// also the order they take part in every phase of the frame), owns the services (the scene with its screen,
// the resource store, the preferences store) and the window, feeds window events to input, and runs frames:
// in an SDL window with the OpenGL renderer, or headless on the virtual clock (no window, no audio, 1/60 s
// per frame as fast as possible). Handles --frames, --screenshot and --size, app pause and resume, F11
// fullscreen, quitting and screenshots asked for through Device.
//
// Run() is Start(), RunFrame() until it returns false, then Finish(); a host loop that calls back once per
// frame (a browser's) calls the three itself.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/AppOptions.h"

namespace engine {

class Window;
class GlRenderer;
class ResourceStore;
class PreferencesStore;

// What the game tells the engine about itself.
struct GameConfig {
    std::string title = "Game"; // the window's title
    // The per-user data folder (saves, the event log) is <user data>/<organisation>/<application>.
    std::string organisation = "Game";
    std::string application = "Game";
    // The game's named layers; the engine names its own (0 "Default" to 5 "UI").
    std::vector<std::pair<int, std::string>> layers;
};

class Engine {
  public:
    // The systems of a live scene in frame order: input, audio, physics, UI events, preferences, rendering.
    static std::vector<std::type_index> SystemOrder();
    // Gives `scene` the engine's system order (its systems then run in that order whenever each is first
    // touched) and, with createSystems, creates them all now.
    static void Assemble(Scene& scene, bool createSystems);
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

    // Starts, lets `buildScene` build the scene, runs frames until quit or the frame limit, and finishes;
    // returns the exit code.
    int Run(const std::function<void(Scene&)>& buildScene);
    // Opens the window (or goes headless when there is none, or when asked).
    void Start();
    // Handles pending window events and runs one frame. False when the loop should end (quit asked for, or
    // the frame limit reached); a paused app waits briefly and runs no frame.
    bool RunFrame();
    // Ends the run after this many frames (-1: none), as --frames does; for limits that depend on whether the
    // run turned out headless, decided after Start().
    void SetFrameLimit(long long frames);
    // Takes the --screenshot, writes the preferences and returns the exit code.
    int Finish();

  private:
    bool OpenWindow();
    bool EnsureOffscreenRenderer();
    void HandleEvent(const void* sdlEvent);
    void SetPaused(bool paused);
    void UpdateScreenSize();
    bool Capture(const std::string& path);
    void TakeScreenshotRequests();

    AppOptions m_Options;
    GameConfig m_Config;
    bool m_Headless;
    Engine* m_Previous = nullptr;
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
    bool m_Focused = true, m_Minimised = false, m_Paused = false;
    long long m_Frames = 0;
    unsigned long long m_LastCounter = 0;
    std::vector<std::string> m_ScreenshotRequests;
};

// Ends the run of the current scene after this frame with this exit code (see Scene::RequestQuit).
void RequestQuit(int exitCode = 0);
bool QuitRequested();
// True while a headless engine runs (modules that would open devices stay silent).
bool AppIsHeadless();

} // namespace engine
