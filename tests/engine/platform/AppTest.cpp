#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/AppHooks.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

namespace {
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
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24))
        return false;
    if (b[1] != 'P' || b[2] != 'N' || b[3] != 'G')
        return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

class PauseRecorder : public Component {
    HOP_COMPONENT(PauseRecorder, Component)
  public:
    static std::vector<bool>* s_Seen;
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

TEST(AppTest, HeadlessRunsFramesHooksQuitAndScreenshot) {
    const std::string dir = TempDir("headless");
    AppOptions o;
    o.headless = true;
    o.frames = 12;
    o.width = 90;
    o.height = 160;
    o.dataDir = dir;
    o.screenshot = dir + "/shot.png";
    int begins = 0, quits = 0;
    int h1 = AddFrameBeginHook([&](Scene&) { ++begins; });
    int h2 = AddQuitHandler([&] { ++quits; });
    bool requested = false;
    int code = RunApp(o, [&](Scene& scene) {
        BuildCubes(scene);
        EXPECT_EQ(scene.GetClock().fixedStep, 1.f / 60.f);
        EXPECT_TRUE(AppIsHeadless());
        requested = Device::RequestScreenshot(dir + "/asked.png");
    });
    RemoveFrameBeginHook(h1);
    RemoveQuitHandler(h2);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(begins, 12);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Device::DataFolder(), dir);
    EXPECT_TRUE(requested);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(dir + "/shot.png", w, h));
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    ASSERT_TRUE(PngSize(dir + "/asked.png", w, h));
    EXPECT_EQ(w, 90);
    Device::SetDataFolder("");
}

TEST(AppTest, QuitRequestEndsTheLoopWithItsCode) {
    AppOptions o;
    o.headless = true;
    Scene* seen = nullptr;
    int code = RunApp(o, [&](Scene& scene) {
        seen = &scene;
        scene.CreateObject("q")->Add<PauseRecorder>()->quitAtFrame = 5;
    });
    EXPECT_EQ(code, 3);
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(QuitRequested()); // the next app starts afresh
}

TEST(AppTest, WindowFocusPausesAndResumes) {
    // An offscreen window stands in for a real one; lost focus arrives as an SDL event.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<bool> seen;
    PauseRecorder::s_Seen = &seen;
    int sent = 0;
    int l = AddSdlEventListener([&](const void* p) {
        const SDL_Event& e = *static_cast<const SDL_Event*>(p);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SDL_Event back{};
            back.type = SDL_WINDOWEVENT;
            back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&back);
        }
    });
    int h = AddFrameBeginHook([&](Scene&) {
        if (sent++ == 2) {
            SDL_Event lost{};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&lost);
        }
    });
    AppOptions o;
    o.frames = 6;
    o.width = 64;
    o.height = 64;
    App app(o);
    int code = app.Run([](Scene& scene) { scene.CreateObject("p")->Add<PauseRecorder>(); });
    RemoveSdlEventListener(l);
    RemoveFrameBeginHook(h);
    PauseRecorder::s_Seen = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(app.Headless());
    EXPECT_EQ(app.FramesRun(), 6);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
