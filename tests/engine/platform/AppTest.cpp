#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesFlushSystem.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/shapes/Primitives.h"
#include "engine/ui/UiEventSystem.h"
#include "support/ChildProcess.h"

using namespace engine;

namespace {
// The process id keeps test runs going on at the same time apart. The folder is wiped first, so a
// file found there later was written by this test, and two tests in one process need different
// names.
std::string TempDir(const char* name) {
    auto p =
        std::filesystem::temp_directory_path() / ("hopping-render-test-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// Width and height from a PNG file's header.
bool PngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then a 4-byte chunk length and the 4-byte chunk type,
    // which puts the width at byte 16 and the height at byte 20. These 24 bytes are enough; a
    // shorter file fails the read.
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24))
        return false;
    if (b[1] != 'P' || b[2] != 'N' || b[3] != 'G')
        return false;
    // PNG numbers have the highest byte first: a width of 320 is stored as 0, 0, 1, 64 and read
    // back as 256 + 64.
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

class PauseRecorder : public Component {
    HOP_COMPONENT(PauseRecorder, Component)
  public:
    // Shared by all instances and not owned. The vector it points to must outlive the frames that
    // may report a pause, and null turns recording off.
    static std::vector<bool>* s_Seen;
    // The count is raised before it is compared, so it starts at 1 and -1 is never met: by default
    // the component does not quit.
    int quitAtFrame = -1;
    int frames = 0;
    void OnAppPaused(bool paused) override {
        if (s_Seen)
            s_Seen->push_back(paused);
    }
    void OnFrame() override {
        if (++frames == quitAtFrame)
            RequestQuit(3);
    }
};
std::vector<bool>* PauseRecorder::s_Seen = nullptr;
HOP_REGISTER(PauseRecorder)

void BuildCubes(Scene& scene) {
    SceneObject* cam = scene.CreateObject("cam");
    cam->Add<Camera>();
    cam->GetTransform().SetPosition({0, 0, -5});
    CreatePrimitiveObject(scene, PrimitiveKind::Cube);
}
} // namespace

TEST(HeadlessRunnerTest, AdvancesTheVirtualClock) {
    HeadlessRunner run(320, 480);
    EXPECT_EQ(Device::ScreenWidth(), 320);
    EXPECT_EQ(Device::ScreenHeight(), 480);
    run.RunSeconds(1.0);
    EXPECT_EQ(run.FramesRun(), 60);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-4);
    EXPECT_NEAR(Time::Delta(), 1.0 / 60.0, 1e-6);
    run.RunFrames(3);
    EXPECT_EQ(run.FramesRun(), 63);
}

TEST(EngineTest, HeadlessRunsFramesQuitsAndTakesScreenshots) {
    const std::string dir = TempDir("headless");
    AppOptions o;
    o.headless = true;
    o.frames = 12;
    o.width = 90;
    o.height = 160;
    o.dataDir = dir;
    o.screenshot = dir + "/shot.png";
    bool requested = false;
    Engine engine(o, GameConfig{});
    // By the time this callback runs, the clock, screen size and preferences are expected to be
    // ready, so it can check them and queue work before the first frame.
    int code = engine.Run([&](Scene& scene) {
        BuildCubes(scene);
        EXPECT_EQ(scene.GetClock().fixedStep, 1.f / 60.f);
        EXPECT_EQ(scene.GetScreen().Width(), 90);
        EXPECT_TRUE(AppIsHeadless());
        EXPECT_EQ(&PreferencesStore::Current(), &engine.Preferences());
        engine.Preferences().SetInt("runs", 1);
        requested = Device::RequestScreenshot(dir + "/asked.png");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(engine.FramesRun(), 12);
    EXPECT_EQ(Device::DataFolder(), dir);
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.json")); // the engine's preferences store, written
    EXPECT_TRUE(requested);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(dir + "/shot.png", w, h));
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    ASSERT_TRUE(PngSize(dir + "/asked.png", w, h));
    EXPECT_EQ(w, 90);
    // The folder setting outlives the engine, so it is reset here to keep later tests out of this
    // one's directory.
    Device::SetDataFolder("");
}

TEST(EngineTest, QuitRequestEndsTheLoopWithItsCode) {
    AppOptions o;
    o.headless = true;
    o.dataDir = TempDir("quit");
    Scene* seen = nullptr;
    {
        Engine engine(o, GameConfig{});
        EXPECT_EQ(Engine::Current(), &engine);
        // No frame limit is set in the options, so the component's request in its fifth frame is
        // what must end the loop, and its code 3 becomes the result.
        int code = engine.Run([&](Scene& scene) {
            seen = &scene;
            scene.CreateObject("q")->Add<PauseRecorder>()->quitAtFrame = 5;
        });
        EXPECT_EQ(code, 3);
        EXPECT_EQ(engine.FramesRun(), 5);
    }
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(Engine::Current(), nullptr);
    Device::SetDataFolder("");
}

// A second copy on the same data folder stops before it reads the store, so it can never save a stale
// profile over the running copy's progress; the lock goes with its holder, however the holder ends.
TEST(EngineTest, OneDataFolderServesOneRunningCopy) {
    AppOptions o;
    o.headless = true;
    o.dataDir = TempDir("lock");
    {
        Engine first(o, GameConfig{});
        first.Preferences().SetInt("level", 8);
        EXPECT_EXIT(Engine second(o, GameConfig{}), ::testing::ExitedWithCode(2),
                    "data folder \"" + o.dataDir + "\" is in use by another running copy");
    }
    {
        Engine afterTheFirstEnded(o, GameConfig{});
        EXPECT_EQ(afterTheFirstEnded.Preferences().GetInt("level"), 8);
    }
    const ChildEnd killed = RunInChild([&] {
        Engine holder(o, GameConfig{});
        ::raise(SIGKILL); // ends without any clean-up
        return true;
    });
    EXPECT_EQ(killed.signal, SIGKILL);
    Engine afterAKill(o, GameConfig{});
    EXPECT_EQ(afterAKill.Preferences().GetInt("level"), 8);
    Device::SetDataFolder("");
}

// The engine, the headless runner and a scene of a test's own are assembled from the one table of systems:
// each has every system of the table, in its order. A system of a type the table does not hold runs after
// the listed ones.
TEST(EngineTest, EveryAssemblyCreatesTheTablesSystemsInItsOrder) {
    const std::vector<std::type_index> order = Engine::SystemOrder();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order, (std::vector<std::type_index>{typeid(Input), typeid(AudioMixer), typeid(PhysicsWorld),
                                                   typeid(UiEventSystem), typeid(PreferencesFlushSystem),
                                                   typeid(RenderWorld)}));
    auto typesOf = [](const Scene& scene) {
        std::vector<std::type_index> types;
        for (SceneSystem* s : scene.Systems())
            types.emplace_back(typeid(*s));
        return types;
    };
    AudioMixer::SetDeviceEnabled(true); // the runner's mixer is silent even where devices are on
    HeadlessRunner run(64, 64);
    AudioMixer::SetDeviceEnabled(false);
    EXPECT_EQ(typesOf(run.GetScene()), order);
    EXPECT_FALSE(run.GetScene().GetSystem<AudioMixer>()->HasDevice());
    AssembledScene own;
    EXPECT_EQ(typesOf(own), order);

    struct Extra : SceneSystem {};
    run.GetScene().AddSystem(std::make_unique<Extra>());
    std::vector<std::type_index> withExtra = order;
    withExtra.emplace_back(typeid(Extra));
    EXPECT_EQ(typesOf(run.GetScene()), withExtra);

    AppOptions o;
    o.headless = true;
    o.dataDir = TempDir("order");
    Engine engine(o, GameConfig{});
    EXPECT_EQ(typesOf(engine.GetScene()), order);
    Device::SetDataFolder("");
}

// Asking a scene that was not assembled for one of its systems is an error that names the system: one line
// and an exception, never a system made on the spot.
TEST(EngineTest, ASystemMissingFromASceneIsAnErrorNamingIt) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> ask;
    };
    const Case cases[] = {
        {"input", [](Scene& s) { Input::Of(s); }},
        {"physics world", [](Scene& s) { PhysicsWorld::Of(s); }},
        {"UI event system", [](Scene& s) { UiEventSystem::Of(s); }},
        {"render world", [](Scene& s) { RenderWorld::Of(s); }},
    };
    for (const Case& c : cases) {
        Scene bare;
        LogCapture log;
        EXPECT_THROW(c.ask(bare), std::logic_error) << c.name;
        EXPECT_TRUE(log.Contains(std::string("the scene has no ") + c.name + ": it was not assembled"))
            << log.All();
        EXPECT_TRUE(bare.Systems().empty()) << c.name;
    }
}

// Every phase of the frame visits the systems in the scene's system order, not in the order they were added.
TEST(EngineTest, EveryPhaseFollowsTheSystemOrder) {
    static std::vector<std::string> calls;
    struct Recorder : SceneSystem {
        std::string name;
        explicit Recorder(std::string n) : name(std::move(n)) {}
        void OnInput(Scene&) override { calls.push_back(name + ".input"); }
        void OnPhysicsStep(Scene&, float) override { calls.push_back(name + ".step"); }
        void OnUiEvents(Scene&) override { calls.push_back(name + ".ui"); }
        void OnAfterFrame(Scene&) override { calls.push_back(name + ".after"); }
        void OnEndOfFrame(Scene&) override { calls.push_back(name + ".end"); }
        void OnRender(Scene&) override { calls.push_back(name + ".render"); }
    };
    struct First : Recorder {
        First() : Recorder("first") {}
    };
    struct Second : Recorder {
        Second() : Recorder("second") {}
    };
    calls.clear();
    Scene scene;
    scene.GetClock().fixedStep = 1.f / 60.f;
    scene.AddSystem(std::make_unique<Second>());
    scene.SetSystemOrder({typeid(First), typeid(Second)});
    // A lookup answers with the first system of the class in that order, before and after one is added.
    auto firstName = [&] { return scene.GetSystem<Recorder>()->name; };
    EXPECT_EQ(scene.GetSystem<First>(), nullptr);
    EXPECT_EQ(firstName(), "second");
    scene.AddSystem(std::make_unique<First>());
    EXPECT_NE(scene.GetSystem<First>(), nullptr);
    EXPECT_EQ(firstName(), "first");
    scene.Frame(1.f / 60.f);
    const std::vector<std::string> expected = {
        "first.input", "second.input", "first.step", "second.step", "first.ui",     "second.ui",
        "first.after", "second.after", "first.end",  "second.end",  "first.render", "second.render"};
    EXPECT_EQ(calls, expected);
    scene.SetSystemOrder({typeid(Second), typeid(First)});
    EXPECT_EQ(firstName(), "second");
}

TEST(EngineTest, TheGameNamesItsLayers) {
    GameConfig config;
    config.layers = {{12, "Lava"}};
    Engine::ApplyLayers(config);
    EXPECT_EQ(Layers::NameToLayer("Lava"), 12);
    EXPECT_EQ(Layers::LayerToName(12), "Lava");
    EXPECT_EQ(Layers::NameToLayer("UI"), 5); // the engine's own
    // A cached lookup follows the table when a layer is renamed or removed.
    static const LayerByName lava("Lava");
    EXPECT_EQ(lava.Get(), 12);
    // The name moves from 12 to 13 and is then removed, so the same lookup object must answer 12,
    // 13 and -1 in turn. Clearing 13 also leaves no Lava in the shared table for later tests.
    Layers::SetName(12, "");
    Layers::SetName(13, "Lava");
    EXPECT_EQ(lava.Get(), 13);
    Layers::SetName(13, "");
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
    EXPECT_EQ(lava.Get(), -1);
}

// An engine turns the sound device on for its own lifetime only: the mixers made after it is gone (a headless
// run, a test) are as they were before it.
TEST(EngineTest, TheSoundDeviceSwitchIsRestoredWhenTheEngineEnds) {
    for (bool before : {false, true}) {
        for (bool headless : {false, true}) {
            AudioMixer::SetDeviceEnabled(before);
            {
                AppOptions o;
                o.headless = headless;
                o.dataDir = TempDir("device-switch");
                Engine engine(o, GameConfig{});
                EXPECT_EQ(AudioMixer::DeviceEnabled(), !headless);
            }
            EXPECT_EQ(AudioMixer::DeviceEnabled(), before)
                << "before " << before << ", headless " << headless;
            Device::SetDataFolder("");
        }
    }
    AudioMixer::SetDeviceEnabled(false);
}

TEST(EngineTest, WindowFocusPausesAndResumes) {
    // An offscreen window stands in for a real one; lost and regained focus arrive as SDL events.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<bool> seen;
    PauseRecorder::s_Seen = &seen;
    AppOptions o;
    o.frames = 6;
    o.width = 64;
    o.height = 64;
    o.dataDir = TempDir("focus");
    Engine engine(o, GameConfig{});
    engine.Start();
    engine.GetScene().CreateObject("p")->Add<PauseRecorder>();
    // SDL copies the event into its queue, so pushing a local variable is fine.
    auto send = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    // Counts turns of the loop, not engine frames, so the limit of 100 ends the test even if the
    // frame count stands still during a pause.
    int calls = 0;
    while (engine.RunFrame()) {
        ++calls;
        // After frame 2, focus loss is sent until a pause is recorded. One entry in seen then
        // leads to the focus gain, and with two entries neither branch sends more, leaving true,
        // false.
        if (engine.FramesRun() == 2 && seen.empty())
            send(SDL_WINDOWEVENT_FOCUS_LOST);
        else if (seen.size() == 1)
            send(SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_LT(calls, 100);
    }
    const int code = engine.Finish();
    PauseRecorder::s_Seen = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(engine.Headless());
    EXPECT_EQ(engine.FramesRun(), 6);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    Device::SetDataFolder("");
}

TEST(EngineTest, WindowEventsReachInputInWindowPixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppOptions o;
    o.width = 64;
    o.height = 64;
    o.dataDir = TempDir("events");
    Engine engine(o, GameConfig{});
    engine.Start();
    ASSERT_FALSE(engine.Headless());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 4;
    SDL_PushEvent(&e);
    // The event reaches the input service at the next frame that runs (a call may come before one is due).
    for (int calls = 0; engine.FramesRun() == 0; ++calls) {
        ASSERT_TRUE(engine.RunFrame());
        ASSERT_LT(calls, 100);
    }
    EXPECT_EQ(engine.FramesRun(), 1);
    const Input& input = Input::Of(engine.GetScene());
    EXPECT_TRUE(input.PointerWentDown());
    const Screen& screen = engine.GetScreen();
    // Bottom-left pixels of the drawable, whatever its scale to the window.
    EXPECT_NEAR(input.PointerPosition().y / static_cast<float>(screen.Height()), 1.f - 4.f / 64.f, 0.02f);
    EXPECT_NEAR(input.PointerPosition().x / static_cast<float>(screen.Width()), 10.f / 64.f, 0.02f);
    engine.Finish();
    Device::SetDataFolder("");
}
