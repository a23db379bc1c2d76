/*
 * Drives a scene from start to exit code, in a window or headless. Start opens the window, creates
 * the scene and lets the caller fill it; Step handles events, advances the scene, serves
 * screenshots and paces the frame; Finish takes the last screenshot and runs the quit handlers. A
 * window that cannot be opened turns the run headless instead of ending it. Screenshots still work
 * then, through a hidden window and renderer made on first use.
 */
#include "engine/platform/App.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/platform/AppHooks.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderWorld.h"
#ifdef HOPPING_WEB
#include "engine/platform/web/BrowserLoop.h"
#endif

namespace engine {

namespace {
// Copy of the running app's mode for AppIsHeadless, which has no App to ask; Start sets it and the
// destructor clears it.
bool g_Headless = false;
constexpr float kFrameSeconds = 1.f / 60.f;

// SDL can start successfully on a driver that shows nothing, so success alone does not mean there
// is a display.
bool DriverIsDisplayless() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}
} // namespace

bool AppIsHeadless() {
    return g_Headless;
}

App::App(const AppOptions& options) : m_Options(options), m_Headless(options.headless) {
    if (!m_Options.dataDir.empty())
        Device::SetDataFolder(m_Options.dataDir);
    Device::SetScreenSize(m_Options.width, m_Options.height);
    // The quit request is global, so one left over from before would end this app at its first
    // step.
    ResetQuitRequest();
}

App::~App() {
    // The handler captures this app, so it goes first. The scene goes before the renderer, which
    // its RenderWorld may still point to, and SDL shuts down after the window is gone.
    Device::SetScreenshotHandler(nullptr);
    m_Scene.reset();
    m_Renderer.reset();
    m_Window.reset();
    if (m_VideoStarted)
        SDL_Quit();
    g_Headless = false;
}

// Returns false when the app has to run headless. A renderer that fails to start is not such a
// case: the window stays and nothing is drawn.
bool App::OpenWindow() {
    // A touch must not also arrive as a mouse click; the input module reads fingers itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // An offscreen or dummy driver named in the environment was asked for and is kept; one that
    // SDL fell back to by itself counts as having no display.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cout << "No display available (" << SDL_GetError() << "): running headless" << std::endl;
        return false;
    }
    m_VideoStarted = true;
    if (DriverIsDisplayless() && !driverChosen) {
        std::cout << "No display available: running headless" << std::endl;
        // Only video is stopped, so that EnsureOffscreenRenderer finds it off and can start it
        // again with the offscreen driver.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    std::string error;
    m_Window = Window::Open(m_Options.width, m_Options.height, true, error);
    if (!m_Window) {
        std::cout << "No display available (" << error << "): running headless" << std::endl;
        return false;
    }
    m_Renderer = std::make_unique<GlRenderer>();
    if (!m_Renderer->Ok()) {
        LogError("App: the renderer could not start; drawing nothing");
        m_Renderer.reset();
    }
    Device::SetSleepTimeout(Device::SleepTimeout());
    UpdateScreenSize();
    return true;
}

// Makes a renderer for captures when the app has none; once made, it is used again by later
// captures.
bool App::EnsureOffscreenRenderer() {
    if (m_Renderer)
        return true;
    if (!m_VideoStarted || !SDL_WasInit(SDL_INIT_VIDEO)) {
        // Override priority is needed because an SDL_VIDEODRIVER environment variable would
        // otherwise win over the hint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("App: no offscreen drawing: ") + SDL_GetError());
            return false;
        }
        m_VideoStarted = true;
    }
    std::string error;
    m_Window = Window::Open(m_Options.width, m_Options.height, false, error);
    if (!m_Window) {
        LogError("App: no offscreen drawing: " + error);
        return false;
    }
    m_Renderer = std::make_unique<GlRenderer>();
    if (!m_Renderer->Ok()) {
        m_Renderer.reset();
        return false;
    }
    return true;
}

void App::UpdateScreenSize() {
    // A headless app keeps the size from its options, whatever the hidden window measures.
    if (!m_Window || m_Headless)
        return;
    int w = 0, h = 0;
    m_Window->DrawableSize(w, h);
    Device::SetScreenSize(w, h);
}

void App::SetPaused(bool paused) {
    // Window events call this again and again with the same state; the scene hears only of
    // changes.
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    m_Scene->SendAppPaused(paused);
}

void App::HandleEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    // Listeners get each event first, including those the app acts on below.
    DispatchSdlEvent(&e);
    switch (e.type) {
    case SDL_QUIT:
        RequestQuit(0);
        break;
    case SDL_KEYDOWN:
        // Key repeat is ignored, or holding F11 would keep switching back and forth.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && m_Window) {
            m_Window->ToggleFullscreen();
            UpdateScreenSize();
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_Focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_Focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_Minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            m_Minimised = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        default:
            break;
        }
        // Both conditions must clear: a window that lost focus and was minimised stays paused when
        // restored, until focus comes back too.
        SetPaused(!m_Focused || m_Minimised);
        break;
    default:
        break;
    }
}

bool App::Capture(const std::string& path) {
    if (!EnsureOffscreenRenderer())
        return false;
    RenderWorld& world = m_Scene->EnsureSystem<RenderWorld>();
    const FrameDrawList& frame =
        world.RebuildRenderedFrame(*m_Scene, Device::ScreenWidth(), Device::ScreenHeight());
    std::vector<uint8_t> pixels;
    if (!m_Renderer->Capture(frame, pixels))
        return false;
    if (!WritePng(path, frame.width, frame.height, pixels))
        return false;
    LogInfo("Screenshot " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
            " written to " + path);
    return true;
}

void App::TakeScreenshotRequests() {
    // The list is moved out first, so a request that arrives during a capture waits for the next
    // frame instead of changing the list being walked.
    auto requests = std::move(m_ScreenshotRequests);
    m_ScreenshotRequests.clear();
    for (const std::string& path : requests)
        Capture(path);
}

void App::Start(const std::function<void(Scene&)>& buildScene) {
    if (!m_Headless && !OpenWindow())
        m_Headless = true;
    g_Headless = m_Headless;
    if (m_Headless)
        Device::SetScreenSize(m_Options.width, m_Options.height);

    m_Scene = std::make_unique<Scene>(true);
    m_Scene->GetClock().fixedStep = kFrameSeconds;
    if (m_Scene->GetClock().targetFrameRate <= 0)
        m_Scene->GetClock().targetFrameRate = 60;
    RenderWorld& world = m_Scene->EnsureSystem<RenderWorld>();
    if (!m_Headless && m_Renderer)
        world.SetBackend(m_Renderer.get());
    // Only queues the path. The true returned means the request was taken, not that a file was
    // written.
    Device::SetScreenshotHandler([this](const std::string& path) {
        m_ScreenshotRequests.push_back(path);
        return true;
    });

    if (buildScene)
        buildScene(*m_Scene);
    // Read after the scene is built, so the loading time does not count in the first frame's
    // delta.
    m_LastCounter = SDL_GetPerformanceCounter();
}

bool App::Step() {
    // A negative frame count means no limit, while 0 ends the loop before any frame runs.
    if (QuitRequested() || (m_Options.frames >= 0 && m_Frames >= m_Options.frames))
        return false;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!m_Headless) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(&e);
        // Asked again because the events just handled may have requested the quit.
        if (QuitRequested())
            return false;
        if (m_Paused) {
#ifndef HOPPING_WEB // the browser stops calling while the page is hidden; it must never block
            // Sleeps until an event comes or 100 ms pass. With a null event SDL leaves it in the
            // queue for the next step to poll.
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            // Moves the clock along during the pause, so the first frame afterwards does not get
            // the whole pause as its delta. Paused steps do not count as frames.
            m_LastCounter = SDL_GetPerformanceCounter();
            return true;
        }
    }
    RunFrameBeginHooks(*m_Scene);
    // Headless frames always last 1/60 s, however long they really take.
    float delta = kFrameSeconds;
    if (!m_Headless) {
        Uint64 now = SDL_GetPerformanceCounter();
        delta = static_cast<float>(static_cast<double>(now - m_LastCounter) / freq);
        m_LastCounter = now;
    }
    m_Scene->Frame(delta);
    ++m_Frames;
    TakeScreenshotRequests();
    if (!m_Headless && m_Window) {
        m_Window->Swap();
#ifndef HOPPING_WEB // the browser paces the frames itself
        int fps = m_Scene->GetClock().targetFrameRate > 0 ? m_Scene->GetClock().targetFrameRate : 60;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_LastCounter) / freq;
        // At 60 frames a second with 10 ms spent, about 6.67 ms remain and the delay is cut to 6
        // whole milliseconds. A remainder of 1 ms or less is not slept.
        double wait = 1.0 / fps - spent;
        if (wait > 0.001)
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
#endif
    }
    return true;
}

int App::Finish() {
    if (!m_Options.screenshot.empty())
        Capture(m_Options.screenshot);
    RunQuitHandlers();
    // Read after the handlers have run, so a handler that calls RequestQuit can still change the
    // exit code.
    const int code = QuitExitCode();
    ResetQuitRequest();
    return code;
}

int App::Run(const std::function<void(Scene&)>& buildScene) {
    Start(buildScene);
#ifdef HOPPING_WEB
    RunInBrowser(*this);
#endif
    while (Step()) {
    }
    return Finish();
}

int RunApp(const AppOptions& options, const std::function<void(Scene&)>& buildScene) {
#ifdef HOPPING_WEB
    // The browser calls the frames after this call has unwound to it, so the app lives on the heap for the
    // life of the page.
    App* app = new App(options);
    return app->Run(buildScene);
#else
    App app(options);
    return app.Run(buildScene);
#endif
}

} // namespace engine
