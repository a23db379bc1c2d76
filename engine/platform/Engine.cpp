#include "engine/platform/Engine.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferencesFlushSystem.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiEventSystem.h"
#ifdef HOPPING_WEB
#include "engine/platform/web/BrowserLoop.h"
#endif

namespace engine {

namespace {
bool g_Headless = false;
Engine* g_Current = nullptr;
constexpr float kFrameSeconds = 1.f / 60.f;

bool DriverIsDisplayless() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}
} // namespace

bool AppIsHeadless() {
    return g_Headless;
}

void RequestQuit(int exitCode) {
    if (Scene* s = Scene::Current())
        s->RequestQuit(exitCode);
    else
        LogWarning("RequestQuit: no scene is running");
}

bool QuitRequested() {
    const Scene* s = Scene::Current();
    return s && s->QuitRequested();
}

// ---- assembly ---------------------------------------------------------------------------------------------

std::vector<std::type_index> Engine::SystemOrder() {
    return {typeid(Input),
            typeid(AudioMixer),
            typeid(PhysicsWorld),
            typeid(UiEventSystem),
            typeid(PreferencesFlushSystem),
            typeid(RenderWorld)};
}

void Engine::Assemble(Scene& scene, bool createSystems) {
    scene.SetSystemOrder(SystemOrder());
    if (!createSystems)
        return;
    Input::Of(scene);
    scene.EnsureSystem<AudioMixer>();
    PhysicsWorld::Of(scene);
    UiEventSystem::Of(scene);
    scene.EnsureSystem<PreferencesFlushSystem>();
    scene.EnsureSystem<RenderWorld>();
}

void Engine::ApplyLayers(const GameConfig& config) {
    for (const auto& [layer, name] : config.layers)
        Layers::SetName(layer, name);
}

Engine* Engine::Current() {
    return g_Current;
}

Engine::Engine(const AppOptions& options, GameConfig config)
    : m_Options(options), m_Config(std::move(config)), m_Headless(options.headless) {
    m_Previous = g_Current;
    g_Current = this;
    ApplyLayers(m_Config);
    Device::SetDataFolderName(m_Config.organisation, m_Config.application);
    if (!m_Options.dataDir.empty())
        Device::SetDataFolder(m_Options.dataDir);
    m_Resources = std::make_unique<ResourceStore>(m_Options.resourcesDir.empty() ? "assets/Resources"
                                                                                 : m_Options.resourcesDir);
    m_PreviousResources = ResourceStore::Current();
    ResourceStore::SetCurrent(m_Resources.get());
    Random::Seed(m_Options.seed);
    m_Preferences = std::make_unique<PreferencesStore>(Device::DataFolder());
    m_PreviousPreferences = &PreferencesStore::Current();
    PreferencesStore::SetCurrent(m_Preferences.get());
    m_PreviousAudioDevice = AudioMixer::DeviceEnabled();
    AudioMixer::SetDeviceEnabled(!m_Headless);

    m_Scene = std::make_unique<Scene>(true);
    m_Scene->GetScreen().SetSize(m_Options.width, m_Options.height);
    m_Scene->GetClock().fixedStep = kFrameSeconds;
    if (m_Scene->GetClock().targetFrameRate <= 0)
        m_Scene->GetClock().targetFrameRate = 60;
    Assemble(*m_Scene, true);
}

Engine::~Engine() {
    Device::SetScreenshotHandler(nullptr);
    m_Scene.reset();
    m_Renderer.reset();
    m_Window.reset();
    if (m_VideoStarted)
        SDL_Quit();
    g_Headless = false;
    AudioMixer::SetDeviceEnabled(m_PreviousAudioDevice);
    m_Preferences.reset();
    PreferencesStore::SetCurrent(m_PreviousPreferences);
    ResourceStore::SetCurrent(m_PreviousResources);
    m_Resources.reset();
    g_Current = m_Previous;
}

// ---- the window -------------------------------------------------------------------------------------------

bool Engine::OpenWindow() {
    // A touch must not also arrive as a mouse click; the input module reads fingers itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cout << "No display available (" << SDL_GetError() << "): running headless" << std::endl;
        return false;
    }
    m_VideoStarted = true;
    if (DriverIsDisplayless() && !driverChosen) {
        std::cout << "No display available: running headless" << std::endl;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    std::string error;
    m_Window = Window::Open(m_Config.title, m_Options.width, m_Options.height, true, error);
    if (!m_Window) {
        std::cout << "No display available (" << error << "): running headless" << std::endl;
        return false;
    }
    m_Renderer = std::make_unique<GlRenderer>();
    if (!m_Renderer->Ok()) {
        LogError("Engine: the renderer could not start; drawing nothing");
        m_Renderer.reset();
    }
    Device::SetSleepTimeout(Device::SleepTimeout());
    UpdateScreenSize();
    return true;
}

bool Engine::EnsureOffscreenRenderer() {
    if (m_Renderer)
        return true;
    if (!m_VideoStarted || !SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("Engine: no offscreen drawing: ") + SDL_GetError());
            return false;
        }
        m_VideoStarted = true;
    }
    std::string error;
    m_Window = Window::Open(m_Config.title, m_Options.width, m_Options.height, false, error);
    if (!m_Window) {
        LogError("Engine: no offscreen drawing: " + error);
        return false;
    }
    m_Renderer = std::make_unique<GlRenderer>();
    if (!m_Renderer->Ok()) {
        m_Renderer.reset();
        return false;
    }
    return true;
}

void Engine::UpdateScreenSize() {
    if (!m_Window || m_Headless)
        return;
    int w = 0, h = 0;
    m_Window->DrawableSize(w, h);
    m_Scene->GetScreen().SetSize(w, h);
}

void Engine::SetPaused(bool paused) {
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    m_Scene->SendAppPaused(paused);
}

void Engine::HandleEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    Input::Of(*m_Scene).HandleSdlEvent(&e);
    switch (e.type) {
    case SDL_QUIT:
        m_Scene->RequestQuit(0);
        break;
    case SDL_KEYDOWN:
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
        SetPaused(!m_Focused || m_Minimised);
        break;
    default:
        break;
    }
}

bool Engine::Capture(const std::string& path) {
    if (!EnsureOffscreenRenderer())
        return false;
    RenderWorld& world = m_Scene->EnsureSystem<RenderWorld>();
    const FrameDrawList& frame =
        world.RebuildRenderedFrame(*m_Scene, m_Scene->GetScreen().Width(), m_Scene->GetScreen().Height());
    std::vector<uint8_t> pixels;
    if (!m_Renderer->Capture(frame, pixels))
        return false;
    if (!WritePng(path, frame.width, frame.height, pixels))
        return false;
    LogInfo("Screenshot " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
            " written to " + path);
    return true;
}

void Engine::TakeScreenshotRequests() {
    auto requests = std::move(m_ScreenshotRequests);
    m_ScreenshotRequests.clear();
    for (const std::string& path : requests)
        Capture(path);
}

// ---- the loop ---------------------------------------------------------------------------------------------

void Engine::Start() {
    if (m_Started)
        return;
    m_Started = true;
    if (!m_Headless && !OpenWindow())
        m_Headless = true;
    g_Headless = m_Headless;
    if (!m_Headless && m_Renderer)
        m_Scene->EnsureSystem<RenderWorld>().SetBackend(m_Renderer.get());
    Device::SetScreenshotHandler([this](const std::string& path) {
        m_ScreenshotRequests.push_back(path);
        return true;
    });
    m_LastCounter = SDL_GetPerformanceCounter();
}

bool Engine::RunFrame() {
    Start();
    auto done = [&] {
        return m_Scene->QuitRequested() || (m_Options.frames >= 0 && m_Frames >= m_Options.frames);
    };
    if (done())
        return false;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!m_Headless) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(&e);
        if (m_Scene->QuitRequested())
            return false;
        if (m_Paused) {
#ifndef HOPPING_WEB // the browser stops calling while the page is hidden; a page must never block
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            m_LastCounter = SDL_GetPerformanceCounter();
            return true;
        }
    } else if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // Headless after SDL started (no display was found, or a screenshot opened an offscreen window):
        // SDL has taken over SIGINT and SIGTERM and turns them into quit events, which only polling sees.
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                m_Scene->RequestQuit(0);
        if (m_Scene->QuitRequested())
            return false;
    }
    float delta = kFrameSeconds;
    if (!m_Headless) {
        const Uint64 now = SDL_GetPerformanceCounter();
        delta = static_cast<float>(static_cast<double>(now - m_LastCounter) / freq);
        m_LastCounter = now;
    }
    m_Scene->Frame(delta);
    ++m_Frames;
    TakeScreenshotRequests();
    if (!m_Headless && m_Window) {
        m_Window->Swap();
#ifndef HOPPING_WEB // the browser paces the frames itself
        const int fps = m_Scene->GetClock().targetFrameRate > 0 ? m_Scene->GetClock().targetFrameRate : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_LastCounter) / freq;
        const double wait = 1.0 / fps - spent;
        if (wait > 0.001)
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
#endif
    }
    return !done();
}

void Engine::SetFrameLimit(long long frames) {
    m_Options.frames = frames;
}

int Engine::Finish() {
    const bool shot = m_Options.screenshot.empty() || Capture(m_Options.screenshot);
    m_Preferences->Flush();
    const int code = m_Scene->QuitExitCode();
    // A screenshot asked for on the command line that could not be written fails the run.
    return code == 0 && !shot ? 1 : code;
}

int Engine::Run(const std::function<void(Scene&)>& buildScene) {
    Start();
    if (buildScene)
        buildScene(*m_Scene);
    m_LastCounter = SDL_GetPerformanceCounter();
#ifdef HOPPING_WEB
    RunInBrowser(*this);
#endif
    while (RunFrame()) {
    }
    return Finish();
}

} // namespace engine
