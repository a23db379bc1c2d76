/*
 * Builds one running game out of its options and configuration, then steps it frame by frame. The
 * constructor takes the data folder, installs this engine's stores as the current ones and
 * assembles the scene; the destructor undoes this and puts the earlier stores back. Start()
 * settles whether the run has a window, and each RunFrame() takes in events, advances the scene
 * through the frame driver, serves queued screenshots and paces the loop. Recording hangs on the
 * input observer and the end of each frame, while a replay supplies frame lengths and input in
 * place of the clock and the player. Finish() writes what the run leaves behind and settles the
 * exit code.
 */
#include "engine/platform/Engine.h"

#include <SDL.h>
#ifndef HOPPING_WEB
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/Replay.h"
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
constexpr float kFrameSeconds = FrameDriver::kFrameSeconds;
// Set in Start(), once it is known whether a window opened, and cleared by the destructor; before
// Start() it is false even for a run asked to be headless.
bool g_Headless = false;
// Engines may nest: each keeps the one before it in m_Previous and puts it back on destruction, so
// they must be destroyed in the reverse order of their construction.
Engine* g_Current = nullptr;

// SDL can start successfully on a driver that shows nothing, so success of SDL_Init alone does not
// prove that there is a display. The name is null while no video driver is initialised, which
// counts as false here.
bool DriverIsDisplayless() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}
} // namespace

bool AppIsHeadless() {
    return g_Headless;
}

// The request goes to the current scene, which holds the exit code until Finish() reads it.
// Without a scene it is logged and dropped, not kept for a later one.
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

namespace {
// Ignores its argument; it takes one so that every entry of the table fits the same function
// pointer type.
template <class S> std::unique_ptr<SceneSystem> Make(const SceneAssembly&) {
    return std::make_unique<S>();
}
std::unique_ptr<SceneSystem> MakeMixer(const SceneAssembly& how) {
    return std::make_unique<AudioMixer>(how.audio);
}
} // namespace

// The order of this table decides both the order of creation and the frame order, so moving an
// entry changes the sequence in which systems see each phase.
const std::vector<SystemEntry>& Engine::Systems() {
    static const std::vector<SystemEntry> systems = {
        {typeid(Input), Make<Input>},
        {typeid(AudioMixer), MakeMixer},
        {typeid(PhysicsWorld), Make<PhysicsWorld>},
        {typeid(UiEventSystem), Make<UiEventSystem>},
        {typeid(PreferencesFlushSystem), Make<PreferencesFlushSystem>},
        {typeid(RenderWorld), Make<RenderWorld>},
    };
    return systems;
}

std::vector<std::type_index> Engine::SystemOrder() {
    std::vector<std::type_index> order;
    for (const SystemEntry& e : Systems())
        order.push_back(e.type);
    return order;
}

// Systems the scene already has are kept, so a caller can put in its own instance first, and a
// second call adds nothing.
void Engine::Assemble(Scene& scene, const SceneAssembly& how) {
    scene.SetSystemOrder(SystemOrder());
    for (const SystemEntry& e : Systems()) {
        const bool present = [&] {
            // Compares the exact dynamic type: an object of a class derived from a listed system
            // does not count as that system, and the listed one is still added.
            for (SceneSystem* s : scene.Systems())
                if (std::type_index(typeid(*s)) == e.type)
                    return true;
            return false;
        }();
        if (!present)
            scene.AddSystem(e.create(how));
    }
    // Has to follow the loop, which guarantees that the UI system is in the scene.
    UiEventSystem::Of(scene).ConnectToRendering(scene);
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
    // The registries are built before the scene and released after it in the destructor, so they
    // are there for the scene's whole life.
    m_Registries = std::make_unique<Registries>(m_Config.registrations);
    ApplyLayers(m_Config);
    Device::SetDataFolderName(m_Config.organisation, m_Config.application);
#ifndef HOPPING_WEB
    // A replay starts from its own recorded profile, in a folder of its own unless one is given.
    if (!m_Options.replay.empty() && m_Options.dataDir.empty()) {
        // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
        // folder name, for example one ending in "hopping-replay-a1B2c3".
        std::string pattern = (std::filesystem::temp_directory_path() / "hopping-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_TemporaryDataFolder = pattern;
            m_Options.dataDir = pattern;
        } else {
            LogError(std::string("Engine: no temporary data folder for the replay: ") + std::strerror(errno));
        }
    }
#endif
    if (!m_Options.dataDir.empty())
        Device::SetDataFolder(m_Options.dataDir);
    // Must come after the folder is settled, so that the right one is locked, and before the
    // preferences store is created on it below.
    LockDataFolder();
    m_Resources = std::make_unique<ResourceStore>(m_Options.resourcesDir.empty() ? "assets/Resources"
                                                                                 : m_Options.resourcesDir);
    // The store in use before is remembered, so that the destructor can hand it back; the
    // preferences and the audio switch below are treated the same way.
    m_PreviousResources = ResourceStore::Current();
    ResourceStore::SetCurrent(m_Resources.get());
    Random::Seed(m_Options.seed);
    m_Preferences = std::make_unique<PreferencesStore>(Device::DataFolder());
    m_PreviousPreferences = PreferencesStore::Installed();
    PreferencesStore::SetCurrent(m_Preferences.get());
    m_PreviousAudioDevice = AudioMixer::DeviceEnabled();
    // Set before Assemble(), which creates the mixer.
    AudioMixer::SetDeviceEnabled(!m_Headless);

    m_Scene = std::make_unique<Scene>(true);
    m_Scene->GetScreen().SetSize(m_Options.width, m_Options.height);
    // The fixed step equals the length of an ordinary frame, the same constant the virtual clock
    // uses.
    m_Scene->GetClock().fixedStep = FrameDriver::kFrameSeconds;
    if (m_Scene->GetClock().targetFrameRate <= 0)
        m_Scene->GetClock().targetFrameRate = 60;
    // A run asked to be headless goes without sound: its mixer is assembled silent.
    Assemble(*m_Scene, {.audio = m_Headless ? AudioOutput::Silent : AudioOutput::Device});
}

Engine::~Engine() {
    // The handler captures this engine, so it goes before anything it relies on.
    Device::SetScreenshotHandler(nullptr);
    // The scene goes before the renderer because its render world may hold a plain pointer to it
    // as backend. The renderer then goes before the window it draws with, and SDL shuts down after
    // both.
    m_Scene.reset();
    m_Renderer.reset();
    m_Window.reset();
    if (m_VideoStarted)
        SDL_Quit();
    g_Headless = false;
    AudioMixer::SetDeviceEnabled(m_PreviousAudioDevice);
    // Released while the folder is still locked, so this store is gone before another copy can
    // take the folder.
    m_Preferences.reset();
#ifndef HOPPING_WEB
    // Closing the descriptor drops the lock. A negative value means that no lock was obtained, in
    // which case the run went on without one.
    if (m_DataFolderLock >= 0)
        ::close(m_DataFolderLock);
#endif
    PreferencesStore::SetCurrent(m_PreviousPreferences);
    ResourceStore::SetCurrent(m_PreviousResources);
    m_Resources.reset();
    if (!m_TemporaryDataFolder.empty()) {
        // The error code overload reports failure without throwing, which matters in a destructor;
        // a folder that cannot be removed is left behind.
        std::error_code ec;
        std::filesystem::remove_all(m_TemporaryDataFolder, ec);
    }
    m_Registries.reset();
    g_Current = m_Previous;
}

// ---- recordings and replays -------------------------------------------------------------------------------

bool Engine::StartRecording(const std::string& path, unsigned long long seed,
                            const std::map<std::string, std::string>& gameFacts, std::string& error) {
    // Kept in a local until Open() succeeds, so a failure leaves m_Recorder as it was and the run
    // unobserved.
    auto recorder = std::make_unique<ReplayRecorder>();
    const std::string version = m_Config.version ? m_Config.version() : std::string();
    if (!recorder->Open(path, version, seed, m_Scene->GetScreen().Width(), m_Scene->GetScreen().Height(),
                        gameFacts, *m_Preferences, error))
        return false;
    m_Recorder = std::move(recorder);
    // The observer goes through m_Recorder on every input event, so it may be installed only once
    // that is set. Finish() takes it out again.
    Input::Of(*m_Scene).SetObserver([this](const InputEvent& e) { m_Recorder->Event(e); });
    return true;
}

bool Engine::StartReplay(const Replay& replay, std::string& error) {
    const std::string version = m_Config.version ? m_Config.version() : std::string();
    // Checked before anything is changed, so a refused replay leaves the preferences, the screen
    // and the input untouched.
    if (replay.version != version) {
        error = "was recorded by version \"" + replay.version + "\"; this is version \"" + version + "\"";
        return false;
    }
    // A copy, so the caller's replay need not outlive this call. From here on its presence also
    // switches HandleEvent(), UpdateScreenSize() and RunFrame() to replay behaviour.
    m_Replay = std::make_unique<Replay>(replay);
    m_ReplayNext = 0;
    // Everything in the store is erased and replaced by the recorded values, then flushed. With a
    // data folder given in the options, this overwrites the profile kept there; otherwise the
    // constructor has made a temporary one.
    m_Preferences->DeleteAll();
    for (const auto& [key, value] : replay.prefs) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            m_Preferences->SetInt(key, *n);
        else
            m_Preferences->SetString(key, std::get<std::string>(value));
    }
    m_Preferences->Flush();
    m_Scene->GetScreen().SetSize(replay.width, replay.height);
    Input::Of(*m_Scene).SetScriptOnly(true);
    const long long frames = replay.FramesToRun();
    // The limit is only ever lowered. With 600 recorded frames, no limit (-1) becomes 600 and 1000
    // becomes 600, but 100 stays 100.
    if (m_Options.frames < 0 || m_Options.frames > frames)
        m_Options.frames = frames;
    return true;
}

// The length of engine frame `frame`, about to run, with its recorded screen size, pause and input put in
// place. Its input is due at the scene's next frame, which is this one unless the game holds it still.
float Engine::NextReplayFrame(long long frame) {
    // Only frames with something to tell have an entry; the others run at the ordinary length.
    // With entries for frames 3 and 7, frames 1 and 2 match nothing, frame 3 uses the first entry
    // and moves m_ReplayNext on, and the second then waits for frame 7. Entries must be in
    // ascending order, since one whose number has passed would never match and would hold back
    // those after it.
    const std::vector<ReplayFrame>& frames = m_Replay->frames;
    if (m_ReplayNext >= frames.size() || frames[m_ReplayNext].frame != frame)
        return kFrameSeconds;
    const ReplayFrame& f = frames[m_ReplayNext++];
    // A width of zero or less leaves the screen size as it is.
    if (f.width > 0)
        m_Scene->GetScreen().SetSize(f.width, f.height);
    // Pause and resume are sent back to back: the game gets both notices, but no time passes
    // between them and the engine's own m_Paused is not touched.
    if (f.pausedBefore) {
        m_Scene->SendAppPaused(true);
        m_Scene->SendAppPaused(false);
    }
    ScriptedInput& script = Input::Of(*m_Scene).Script();
    for (const InputEvent& e : f.events)
        script.AtFrame(m_Scene->GetClock().frameCount + 1, e);
    // A negative length stands for an ordinary frame.
    return f.micros >= 0 ? ReplayFrameSeconds(f.micros) : kFrameSeconds;
}

// A second copy on the same folder would load the profile, let the first one play on, and then save its own
// stale copy over the first one's progress. The browser build has one page per storage and no lock.
void Engine::LockDataFolder() {
#ifndef HOPPING_WEB
    const std::string folder = Device::DataFolder();
    OutsideFile file = OutsideFile::Open(folder + "/instance.lock", O_RDWR | O_CREAT);
    // Failing to open the file is logged and the run goes on without a lock; only a lock held
    // elsewhere ends the program.
    if (!file.IsOpen()) {
        LogError("the data folder \"" + folder + "\" cannot be locked: its instance.lock " + file.Error());
        return;
    }
    // LOCK_NB makes the call return at once instead of waiting for the holder. The lock belongs to
    // the opened file, not to the process, so a second engine in this same process needs a folder
    // of its own too.
    if (::flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            std::fprintf(stderr, "%s: the data folder \"%s\" is in use by another running copy of the game\n",
                         m_Config.application.c_str(), folder.c_str());
            // std::exit does not unwind the stack, so neither the half-built engine nor its
            // callers are destroyed on this path.
            std::exit(2);
        }
        LogError("the data folder \"" + folder + "\" cannot be locked: " + std::strerror(errno));
        return;
    }
    // The descriptor must stay open for as long as the lock is wanted, so it is taken from the
    // local object and closed by the destructor.
    m_DataFolderLock = file.Release();
#endif
}

// ---- the window -------------------------------------------------------------------------------------------

bool Engine::OpenWindow() {
    // A touch must not also arrive as a mouse click; the input module reads fingers itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A displayless driver named in the environment was asked for on purpose and is used like a
    // display; one that SDL fell back to by itself means headless.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cout << "No display available (" << SDL_GetError() << "): running headless" << std::endl;
        return false;
    }
    // Set as soon as SDL runs, so that the destructor calls SDL_Quit even when the steps below
    // give up on a window.
    m_VideoStarted = true;
    if (DriverIsDisplayless() && !driverChosen) {
        std::cout << "No display available: running headless" << std::endl;
        // Shuts down video only. Events stay initialised, which is why RunFrame() still polls them
        // in a headless run, and EnsureOffscreenRenderer() can start video again later.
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
        // The window stays open and the function still succeeds: the game runs on with input and
        // real time, only without a backend to draw.
        m_Renderer.reset();
    }
    // Writes the current setting back unchanged, now that video has started, so that a choice made
    // before the window existed is passed on again.
    Device::SetSleepTimeout(Device::SleepTimeout());
    UpdateScreenSize();
    return true;
}

bool Engine::EnsureOffscreenRenderer() {
    if (m_Renderer)
        return true;
    // Also true after a fallback to headless, where SDL was started but its video part was shut
    // down again.
    if (!m_VideoStarted || !SDL_WasInit(SDL_INIT_VIDEO)) {
        // Override priority makes this hint win over a driver named in the environment.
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
    // A replay keeps the recorded screen, whatever the window it is watched in.
    if (!m_Window || m_Headless || m_Replay)
        return;
    // The drawable size is in pixels and can be larger than the window's size on a high-density
    // display.
    int w = 0, h = 0;
    m_Window->DrawableSize(w, h);
    m_Scene->GetScreen().SetSize(w, h);
}

void Engine::SetPaused(bool paused) {
    // The game is told about changes only. Losing focus and then being minimised sends one pause,
    // not two.
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    if (paused)
        m_PausedSinceFrame = true;
    m_Scene->SendAppPaused(paused);
    // The time spent paused is not played: the first frame after a resume is an ordinary one.
    if (!paused) {
        m_LastCounter = SDL_GetPerformanceCounter();
        m_Driver.Reset();
    }
}

void Engine::SetHidden(bool hidden) {
    m_Hidden = hidden;
    // Each of the three causes is enough to pause, and all must be gone to resume. A page shown
    // again while its focus is still lost stays paused.
    SetPaused(!m_Focused || m_Minimised || m_Hidden);
}

void Engine::HandleEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    // A replay plays its recorded input and pauses only: the window may just be closed.
    if (m_Replay) {
        if (e.type == SDL_QUIT)
            m_Scene->RequestQuit(0);
        return;
    }
    // Input gets each event before the engine acts on it, including the F11 press handled below.
    Input::Of(*m_Scene).HandleSdlEvent(&e);
    switch (e.type) {
    case SDL_QUIT:
        m_Scene->RequestQuit(0);
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, so holding F11 down toggles once rather than flickering between
        // the modes.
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
        // Worked out once after the inner switch, from flags that keep their values between
        // events, so the order in which focus and minimise events arrive does not matter.
        SetPaused(!m_Focused || m_Minimised || m_Hidden);
        break;
    default:
        break;
    }
}

bool Engine::Capture(const std::string& path) {
    if (!EnsureOffscreenRenderer())
        return false;
    RenderWorld& world = RenderWorld::Of(*m_Scene);
    // Rebuilds the draw list at the scene's screen size without stepping the game, so taking a
    // picture neither counts as a frame nor advances time.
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
    // The whole list is taken first, so a request made while these are written waits for the next
    // round. A capture that fails is not tried again.
    auto requests = std::move(m_ScreenshotRequests);
    m_ScreenshotRequests.clear();
    for (const std::string& path : requests)
        Capture(path);
}

// ---- the loop ---------------------------------------------------------------------------------------------

void Engine::Start() {
    // RunFrame() calls this each time, so repeated calls have to do nothing.
    if (m_Started)
        return;
    m_Started = true;
    // A window that cannot be opened turns the run headless instead of ending it.
    if (!m_Headless && !OpenWindow())
        m_Headless = true;
    g_Headless = m_Headless;
    if (!m_Headless && m_Renderer)
        RenderWorld::Of(*m_Scene).SetBackend(m_Renderer.get());
    // The handler only queues the path; true means accepted, not written. The file is made by
    // TakeScreenshotRequests() after a frame has run.
    Device::SetScreenshotHandler([this](const std::string& path) {
        m_ScreenshotRequests.push_back(path);
        return true;
    });
    m_LastCounter = SDL_GetPerformanceCounter();
}

bool Engine::RunFrame() {
    Start();
    // A negative limit never ends the run, while a limit of 0 ends it before the first frame.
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
            // With a null event SDL leaves what arrived in the queue, so the next call's poll loop
            // still handles it. The wait keeps a paused game from spinning.
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            // Moved on during the pause so that the time is not later counted as frames due. No
            // frame is counted either, so a pause does not use up the frame limit.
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
    const Uint64 now = SDL_GetPerformanceCounter();
    // Read before the frame runs, so a recording notes the size the frame began with.
    const int width = m_Scene->GetScreen().Width(), height = m_Scene->GetScreen().Height();
    // Recordings count the engine's frames: a frame the game holds still (a hit pause) is one as well. A
    // pause is written with the first frame run after it, which may come a few calls later.
    auto ended = [&](float seconds) {
        // Counted up first, so recorded frames are numbered from 1, matching the m_Frames + 1 that
        // a replay looks up.
        ++m_Frames;
        const bool pausedBefore = std::exchange(m_PausedSinceFrame, false);
        if (m_Recorder)
            m_Recorder->EndFrame(static_cast<int>(m_Frames), seconds, kFrameSeconds, width, height,
                                 pausedBefore);
    };
    if (m_Headless || m_Replay) {
        // The virtual clock: one frame of 1/60 s per call, as fast as the machine goes; a replay runs each
        // recorded frame with its recorded length.
        const float delta = m_Replay ? NextReplayFrame(m_Frames + 1) : kFrameSeconds;
        m_Driver.Step(*m_Scene, delta);
        ended(delta);
        // After the step, so the picture shows the frame just run.
        TakeScreenshotRequests();
        if (!m_Headless && m_Window) {
            m_Window->Swap();
#ifndef HOPPING_WEB
            // A watched replay takes each frame's recorded time, at its speed.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // At speed 2 a frame of 16.67 ms gets 8.33 ms; if 3 ms are already spent, 5.33 ms
            // remain and the delay is 5 whole milliseconds.
            const double wait = delta / m_Options.replaySpeed - spent;
            if (wait > 0.001)
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
#endif
        }
        m_LastCounter = SDL_GetPerformanceCounter();
        return !done();
    }
    // Real time: the frames due since the last call, drawn once (see FrameDriver).
    const double real = static_cast<double>(now - m_LastCounter) / freq;
    // Uses the reading taken above, not a fresh one, so the time this call spends running and
    // drawing counts towards the next call.
    m_LastCounter = now;
    // The third argument is what is left of the frame limit: with a limit of 100 and 98 frames run
    // it is 2, and -1 stands for no limit. The callback counts and records each frame separately,
    // though a call may run several.
    const int ran = m_Driver.RunFor(*m_Scene, real, m_Options.frames >= 0 ? m_Options.frames - m_Frames : -1,
                                    [&] { ended(kFrameSeconds); });
    // When no frame was due nothing new was drawn, so there is nothing to show.
    if (ran > 0) {
        TakeScreenshotRequests();
        if (m_Window)
            m_Window->Swap();
    }
#ifndef HOPPING_WEB // the browser calls back at the display's rate; natively the loop sleeps until a frame is
                    // due
    const double wait = m_Driver.UntilDue() - static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    // The time spent since the call began is already taken off: 10.5 ms until due with 4 ms spent
    // gives 6.5 ms, a delay of 6. Rounding down wakes the loop slightly early, never late by
    // design of the sum.
    if (wait > 0.001)
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
#endif
    return !done();
}

void Engine::SetFrameLimit(long long frames) {
    // Compared with the total run since the engine was made, not since this call: a limit of 50
    // set after 60 frames ends the loop at once.
    m_Options.frames = frames;
}

int Engine::Finish() {
    // Not asking for a screenshot counts as success, so only a capture that was wanted and failed
    // affects the exit code.
    const bool shot = m_Options.screenshot.empty() || Capture(m_Options.screenshot);
    if (m_Options.glStats) {
        GlRenderer::LiveObjects live;
        if (m_Renderer) {
            // Unused objects are dropped before the count is read, so they do not appear in the
            // printed line.
            m_Renderer->EvictUnused();
            live = m_Renderer->Live();
        }
        std::cout << "gl-objects textures=" << live.textures << " buffers=" << live.buffers << std::endl;
    }
    if (m_Options.frameStats)
        std::cout << FrameStatsLine(m_Driver.Stats()) << std::endl;
    m_Preferences->Flush();
    bool recorded = true;
    if (m_Recorder) {
        // Closed with the total of frames run, and only then is the observer removed, which frees
        // input from its link to this engine.
        recorded = m_Recorder->Close(m_Frames);
        Input::Of(*m_Scene).SetObserver(nullptr);
        if (!recorded)
            std::fprintf(stderr, "%s: the recording \"%s\" is incomplete: it could not be written\n",
                         m_Config.application.c_str(), m_Options.record.c_str());
    }
    // The game's own non-zero code takes precedence: 3 stays 3 even when the screenshot failed,
    // while 0 becomes 1.
    const int code = m_Scene->QuitExitCode();
    // A screenshot or a recording asked for on the command line that could not be written fails the run.
    return code == 0 && (!shot || !recorded) ? 1 : code;
}

int Engine::Run(const std::function<void(Scene&)>& buildScene) {
    // Started before the scene is built, so the builder already finds the real screen size and
    // knows whether the run is headless.
    Start();
    if (buildScene)
        buildScene(*m_Scene);
    // Restarts the measurement, so the time taken to build the scene is not played back as frames
    // due.
    m_LastCounter = SDL_GetPerformanceCounter();
#ifdef HOPPING_WEB
    RunInBrowser(*this);
#endif
    while (RunFrame()) {
    }
    return Finish();
}

} // namespace engine
