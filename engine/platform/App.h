#pragma once
// The app loop: creates the live scene (fixed step 1/60 s), lets the caller build it, then runs frames in an
// SDL window with the OpenGL renderer, or headless on the virtual clock (no window, no audio, 1/60 s per
// frame as fast as possible). Handles --frames, --screenshot and --size, app pause/resume, F11 fullscreen,
// quitting (the quit handlers of AppHooks.h run once at the end) and screenshots asked for through Device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/AppOptions.h"

namespace engine {

class Window;
class GlRenderer;

class App {
  public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs until quit or the frame limit; returns the exit code. In the browser build the frames run from
    // the browser's animation frames instead and this never returns.
    int Run(const std::function<void(Scene&)>& buildScene);
    // The parts of Run, for a loop driven from outside: Start opens the window and builds the scene, Step
    // runs one frame (false once the app should end), Finish takes the last screenshot and runs the quit
    // handlers, returning the exit code.
    void Start(const std::function<void(Scene&)>& buildScene);
    bool Step();
    int Finish();
    Scene& GetScene() { return *m_Scene; }
    bool Headless() const { return m_Headless; }
    long long FramesRun() const { return m_Frames; }

  private:
    bool OpenWindow();
    bool EnsureOffscreenRenderer();
    void HandleEvent(const void* sdlEvent);
    void SetPaused(bool paused);
    void UpdateScreenSize();
    bool Capture(const std::string& path);
    void TakeScreenshotRequests();

    AppOptions m_Options;
    bool m_Headless;
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<GlRenderer> m_Renderer;
    bool m_VideoStarted = false;
    bool m_Focused = true, m_Minimised = false, m_Paused = false;
    long long m_Frames = 0;
    unsigned long long m_LastCounter = 0;
    std::vector<std::string> m_ScreenshotRequests;
};

int RunApp(const AppOptions& options, const std::function<void(Scene&)>& buildScene);
// True while a headless app runs (modules that would open devices stay silent).
bool AppIsHeadless();

} // namespace engine
