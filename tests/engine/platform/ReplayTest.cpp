/*
 * Checks that a play session recorded as lines of JSON can be parsed and run again frame for
 * frame. The earlier tests work on text: a recorder or a literal supplies it, and the parser's
 * result or its reason for refusing is compared. The later ones drive a whole Engine, recording in
 * one instance and replaying in a second with its own data folder, while a small component notes
 * what the scene's frames saw. The data folder and the component's pointers are static and outlive
 * an engine, so a test that sets them in this process resets them before it ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/Replay.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/ChildProcess.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The process id keeps test processes running at the same time apart, and the name keeps the tests
// of one process apart. Whatever is already under the path is deleted, so a test must ask for its
// folder once, before it writes anything there.
fs::path TempDir(const std::string& name) {
    auto p = fs::temp_directory_path() / ("hopping-replay-test-" + std::to_string(getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Binary mode gives the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up in the caller's comparison and not here.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An accepted first line, without its line break: callers add the break, since a header without
// one counts as cut and is refused. The version test below relies on the version "v1" and on the
// preference "a".
const char* kHeader =
    R"({"replay":1,"version":"v1","seed":7,"size":[540,960],"game":{"level":"3"},"prefs":{"a":1,"b":"x"}})";

// Positions are compared with ==, without a tolerance, because a replay has to hand back the very
// floats that were recorded. All fields are compared whatever the kind, so those an event does not
// use must come back unchanged too.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.pointerId == b.pointerId && a.position.x == b.position.x &&
           a.position.y == b.position.y && a.key == b.key;
}
} // namespace

// Goes from recorder to file to parser. Four frames are ended, but only 2 and 3 hold something to
// keep, so the file has four lines: the header, two frames and the end.
TEST(ReplayTest, WhatIsRecordedReadsBackTheSame) {
    const fs::path dir = TempDir("round");
    PreferencesStore prefs; // memory only
    prefs.SetInt("coins", -12);
    // Quotes and a non-ASCII letter in a value: JSON text stored inside JSON must be escaped on
    // the way out and come back byte for byte.
    prefs.SetString("user", "{\"level\":4} é");
    ReplayRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.Open((dir / "r.replay").string(), "1.0 build 5", 42, 540, 960,
                         {{"level", "4"}, {"date", "2030-02-03"}}, prefs, error))
        << error;
    const float fixed = 1.f / 60.f;
    // 1/3 has no exact short decimal, so it shows whether positions are written with enough
    // digits. The same event also carries a pointer id of its own.
    const std::vector<InputEvent> events = {
        InputEvent::Down({270.25f, 384.f}), InputEvent::Move({1.f / 3.f, -0.5f}, 2),
        InputEvent::Up({270.25f, 384.f}), InputEvent::KeyPress(Key::Space), InputEvent::KeyRelease(Key::F12)};
    rec.EndFrame(1, fixed, fixed, 540, 960, false); // nothing to keep: no line
    for (const InputEvent& e : events)
        rec.Event(e);
    rec.EndFrame(2, fixed, fixed, 540, 960, false);
    // Built from whole microseconds (16712, or 0.016712 s), so the file can hold this length
    // exactly and the check after parsing can ask for equality. It differs from the fixed step,
    // which is why frame 3 must store it.
    const float windowed = ReplayFrameSeconds(16712);
    rec.EndFrame(3, windowed, fixed, 600, 900, true);
    rec.EndFrame(4, fixed, fixed, 600, 900, false); // the new size is kept: no line
    ASSERT_TRUE(rec.Close(9));
    EXPECT_FALSE(rec.Failed());

    const std::string text = Read(dir / "r.replay");
    EXPECT_EQ(text.find("{\"replay\":1,\"version\":\"1.0 build 5\",\"seed\":42,\"size\":[540,960]"), 0u)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    Replay r;
    ASSERT_TRUE(ParseReplay(text, r, error)) << error;
    EXPECT_EQ(r.version, "1.0 build 5");
    EXPECT_EQ(r.seed, 42u);
    EXPECT_EQ(r.width, 540);
    EXPECT_EQ(r.height, 960);
    EXPECT_EQ(r.game, (std::map<std::string, std::string>{{"level", "4"}, {"date", "2030-02-03"}}));
    ASSERT_EQ(r.prefs.size(), 2u);
    EXPECT_EQ(std::get<int32_t>(r.prefs.at("coins")), -12);
    EXPECT_EQ(std::get<std::string>(r.prefs.at("user")), "{\"level\":4} é");
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].frame, 2);
    // -1 means that the line gave no length, as frame 2 ran at the fixed step. It cannot be
    // mistaken for a real length, because the parser refuses negative ones.
    EXPECT_EQ(r.frames[0].micros, -1);
    ASSERT_EQ(r.frames[0].events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_TRUE(SameEvent(r.frames[0].events[i], events[i])) << i;
    EXPECT_EQ(r.frames[1].frame, 3);
    EXPECT_EQ(ReplayFrameSeconds(r.frames[1].micros), windowed);
    EXPECT_EQ(r.frames[1].width, 600);
    EXPECT_EQ(r.frames[1].height, 900);
    EXPECT_TRUE(r.frames[1].pausedBefore);
    EXPECT_EQ(r.endFrame, 9);
    EXPECT_FALSE(r.cut);
    // The end line decides how far a replay runs: to frame 9, although the last frame with a line
    // of its own is 3.
    EXPECT_EQ(r.FramesToRun(), 9);
}

TEST(ReplayTest, AFrameLengthIsKeptInWholeMicrosecondsThatRunTheSame) {
    // The first conversion may move a length by up to a microsecond; 1e-7 s is only a tenth of
    // one. After that the value must be stable.
    for (float s : {1.f / 60.f, 0.0167123f, 0.f, 0.3333333f, 2.5f, 1e-7f}) {
        const float run = ReplayFrameSeconds(ReplayMicros(s));
        EXPECT_NEAR(run, s, 1e-6f) << s;
        // What a windowed run runs is what its replay reads back and runs again.
        EXPECT_EQ(ReplayFrameSeconds(ReplayMicros(run)), run) << s;
    }
    // Lengths out of range are clamped: a negative one to 0, and a huge one to 60,000,000
    // microseconds, which is one minute.
    EXPECT_EQ(ReplayMicros(-1.f), 0);
    EXPECT_EQ(ReplayMicros(1e9f), 60'000'000);
}

// Keeps only the first bytes of one text, cut at different points. A line counts once its line
// break is there: the end line is 10 characters and a break, so losing 11 bytes leaves frame 9
// complete, while losing 12 takes that frame's break and the run falls back to frame 5. Without an
// end line the last complete frame line gives the length.
TEST(ReplayTest, ACutLastLineIsDroppedAndTheRestPlays) {
    const std::string whole = std::string(kHeader) + "\n" + R"({"f":5,"in":[["d",-1,1,2]]})" + "\n" +
                              R"({"f":9,"us":20000})" + "\n" + R"({"end":12})" + "\n";
    const struct {
        size_t keep;
        bool ok;
        long long frames;
    } cases[] = {
        {whole.size(), true, 12},       // whole: to the end line
        {whole.size() - 1, true, 9},    // cut inside the end line: to the last frame line
        {whole.size() - 11, true, 9},   // cut after the last frame line
        {whole.size() - 12, true, 5},   // cut just before the last frame line's break
        {whole.size() - 20, true, 5},   // cut inside the second frame line
        {strlen(kHeader) + 1, true, 0}, // the header alone
        {strlen(kHeader), false, 0},    // cut inside the header
        {3, false, 0},
    };
    for (const auto& c : cases) {
        Replay r;
        std::string error;
        EXPECT_EQ(ParseReplay(whole.substr(0, c.keep), r, error), c.ok) << c.keep << ": " << error;
        if (c.ok) {
            EXPECT_EQ(r.FramesToRun(), c.frames) << c.keep;
            // A text that stops exactly after a line break is not reported as cut, even with its
            // end line gone; the flag is for leftover bytes of an unfinished line.
            EXPECT_EQ(r.cut, c.keep != whole.size() && whole[c.keep - 1] != '\n') << c.keep;
        }
    }
}

TEST(ReplayTest, ADamagedFileIsRefusedWithItsReason) {
    const std::string h = std::string(kHeader) + "\n";
    const struct {
        std::string text;
        const char* error; // a part of the reason
    } cases[] = {
        {"", "is empty"},
        {"hello\n", "is not a replay"},
        {"[1,2]\n", "is not a replay"},
        {"{\"seed\":1}\n", "is not a replay"},
        {"{\"replay\":2,\"version\":\"v\"}\n", "replay format 2"},
        {"{\"replay\":1,\"seed\":1,\"size\":[1,1],\"prefs\":{}}\n", "line 1: no version"},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":-1,\"size\":[540,960],\"prefs\":{}}\n", "no seed"},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":1,\"size\":[540],\"prefs\":{}}\n", "screen size"},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":1,\"size\":[540,99999],\"prefs\":{}}\n", "screen size"},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":1,\"size\":[540,960]}\n", "no preferences"},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":1,\"size\":[540,960],\"prefs\":{\"a\":1.5}}\n", "\"a\""},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":1,\"size\":[540,960],\"prefs\":{\"a\":4294967296}}\n",
         "\"a\""},
        {"{\"replay\":1,\"version\":\"v\",\"seed\":1,\"size\":[540,960],\"game\":{\"level\":3},\"prefs\":{}}"
         "\n",
         "\"level\""},
        {h + "not json\n", "line 2: not a JSON object"},
        {h + "{\"in\":[]}\n", "line 2: no frame number"},
        {h + "{\"f\":0}\n", "no frame number"},
        {h + "{\"f\":4}\n{\"f\":4}\n", "line 3: frame 4 does not follow frame 4"},
        {h + "{\"f\":5}\n{\"f\":3}\n", "frame 3 does not follow frame 5"},
        {h + "{\"f\":1,\"us\":-5}\n", "frame length"},
        {h + "{\"f\":1,\"us\":1.5}\n", "frame length"},
        {h + "{\"f\":1,\"in\":{}}\n", "not a list of events"},
        {h + "{\"f\":1,\"in\":[[\"x\",-1,0,0]]}\n", "an event"},
        {h + "{\"f\":1,\"in\":[[\"d\",-2,0,0]]}\n", "an event"},
        {h + "{\"f\":1,\"in\":[[\"d\",64,0,0]]}\n", "an event"},
        {h + "{\"f\":1,\"in\":[[\"d\",-1,1e300,0]]}\n", "an event"},
        {h + "{\"f\":1,\"in\":[[\"d\",-1,0]]}\n", "an event"},
        {h + "{\"f\":1,\"in\":[[\"kd\",0]]}\n", "an event"},
        {h + "{\"f\":1,\"in\":[[\"ku\",999]]}\n", "an event"},
        {h + "{\"f\":1,\"size\":[0,0]}\n", "screen size"},
        {h + "{\"f\":1,\"pause\":1}\n", "\"pause\""},
        {h + "{\"f\":9}\n{\"end\":4}\n", "line 3: an end before the last frame"},
        {h + "{\"end\":4}\n{\"f\":9}\n", "line 3: a line after the end line"},
        {h + std::string(100000, '[') + "\n", "line 2: nested too deeply"},
    };
    for (const auto& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, r, error)) << c.text.substr(0, 120);
        // Matches only a part of the message, so the words around it may change; a line number is
        // checked where the case names one.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text.substr(0, 120) << " -> " << error;
    }
}

TEST(ReplayTest, InputShowsEveryAppliedEventAndPlaysOnlyTheScriptWhenAsked) {
    AssembledScene scene;
    Input& input = Input::Of(scene);
    std::vector<InputEvent> seen;
    input.SetObserver([&](const InputEvent& e) { seen.push_back(e); });
    input.Script().AtFrame(1, InputEvent::Down({1, 1}));
    input.Queue(InputEvent::Move({2, 2}));
    scene.Frame(1.f / 60.f);
    ASSERT_EQ(seen.size(), 2u); // scripted first, then queued: the order they were applied in
    EXPECT_TRUE(SameEvent(seen[0], InputEvent::Down({1, 1})));
    EXPECT_TRUE(SameEvent(seen[1], InputEvent::Move({2, 2})));

    // From here the queue is ignored. The dropped release must not reach the observer either, so
    // the list grows by one event and not by two.
    input.SetScriptOnly(true);
    input.Queue(InputEvent::Up({2, 2}));
    // The script counts scene frames from 1, so this entry has to be in place before the second
    // Frame call.
    input.Script().AtFrame(2, InputEvent::KeyPress(Key::A));
    scene.Frame(1.f / 60.f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(SameEvent(seen[2], InputEvent::KeyPress(Key::A)));
    EXPECT_TRUE(input.PointerHeld()); // the queued release was dropped
    EXPECT_TRUE(input.KeyWentDown(Key::A));
}

namespace {
// Notes what each frame saw: its number and length, the screen, the pointer and pauses.
class FrameNotes : public Component {
    HOP_COMPONENT(FrameNotes, Component)
  public:
    // Points to a vector owned by the running test. It is written through on frames and on pauses,
    // so it must be set before the component first runs and may be cleared only once the engine
    // runs no more frames.
    static std::vector<std::string>* s_Notes;
    static int s_HoldAt; // the scene frame that holds the next three (a hit pause)
    // Turns a frame into one string, so that two runs can be compared as lists. to_string prints
    // six decimals, which for the frame length means one microsecond, the unit a recording keeps.
    void OnFrame() override {
        const Input& in = Input::Current();
        const Clock& k = GetScene().GetClock();
        if (k.frameCount == s_HoldAt)
            GetScene().HoldFrames(3);
        std::string n = std::to_string(k.frameCount) + " " + std::to_string(k.unscaledDelta) + " " +
                        std::to_string(GetScene().GetScreen().Width()) + "x" +
                        std::to_string(GetScene().GetScreen().Height());
        if (in.PointerWentDown())
            n += " down";
        if (in.PointerWentUp())
            n += " up";
        if (in.PointerHeld())
            n += " held@" + std::to_string(in.PointerPosition().x) + "," +
                 std::to_string(in.PointerPosition().y);
        if (in.KeyWentDown(Key::Space))
            n += " space";
        s_Notes->push_back(n);
    }
    void OnAppPaused(bool paused) override { s_Notes->push_back(paused ? "paused" : "resumed"); }
};
std::vector<std::string>* FrameNotes::s_Notes = nullptr;
int FrameNotes::s_HoldAt = -1;
HOP_REGISTER(FrameNotes)

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}
} // namespace

// A run in a window (an offscreen one: real frame lengths, window events, a lost focus, frames held still by
// the game) is recorded, and its replay headless, in another data folder, sees the same frames: lengths,
// screen, input and pauses.
TEST(ReplayTest, AReplayRunsTheRecordedFramesWithTheirInputAndNoOther) {
    // The final 0 keeps a driver already chosen in the environment. This must happen before the
    // engine opens its window, as SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path dir = TempDir("engine");
    GameConfig config;
    config.version = [] { return std::string("test 1"); };
    std::vector<std::string> recorded, replayed;
    FrameNotes::s_HoldAt = 2;
    {
        AppOptions o;
        o.frames = 10;
        o.width = 64;
        o.height = 64;
        o.dataDir = (dir / "rec").string();
        Engine engine(o, config);
        engine.Start();
        ASSERT_FALSE(engine.Headless());
        engine.Preferences().SetInt("coins", 5);
        std::string error;
        ASSERT_TRUE(engine.StartRecording((dir / "run.replay").string(), 9, {{"level", "2"}}, error))
            << error;
        engine.Preferences().SetInt("coins", 6); // after the start: not in the recording
        FrameNotes::s_Notes = &recorded;
        engine.GetScene().CreateObject("notes")->Add<FrameNotes>();
        int calls = 0;
        // A call may run no frame (none due yet, or paused): each event is pushed once, at its frame.
        int pushed = 0;
        while (engine.RunFrame()) {
            // Read after the call, so an event pushed at f == 1 can reach the game in frame 2 at
            // the earliest.
            const long long f = engine.FramesRun();
            if (f == 1 && pushed == 0) {
                PushMouse(SDL_MOUSEBUTTONDOWN, 10, 4);
                ++pushed;
            }
            if (f == 2 && pushed == 1) {
                PushMouse(SDL_MOUSEMOTION, 30, 20);
                ++pushed;
            }
            // The focus events need two steps. The loss is pushed first, and the gain only after
            // the component has noted "paused"; pushed together, both could be handled in one
            // call. The frame count does not move during a pause, so pushed tells the steps apart.
            if (f == 3 && pushed == 2) {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                SDL_PushEvent(&e);
                ++pushed;
            } else if (f == 3 && pushed == 3 && recorded.back() == "paused") {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                SDL_PushEvent(&e);
                ++pushed;
            }
            if (f == 5 && pushed == 4) {
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_SPACE;
                SDL_PushEvent(&e);
                ++pushed;
            }
            // Calls can pass without running a frame, so a pause that did not end would loop for
            // ever; at 200 calls the test fails instead.
            ASSERT_LT(++calls, 200);
        }
        EXPECT_EQ(engine.Finish(), 0);
        FrameNotes::s_Notes = nullptr;
    }
    Device::SetDataFolder("");
    std::string error;
    Replay replay;
    ASSERT_TRUE(LoadReplay((dir / "run.replay").string(), replay, error)) << error;
    EXPECT_EQ(replay.endFrame, 10);
    EXPECT_EQ(replay.seed, 9u);
    EXPECT_EQ(replay.game.at("level"), "2");
    ASSERT_EQ(replay.prefs.count("coins"), 1u);
    EXPECT_EQ(std::get<int32_t>(replay.prefs.at("coins")), 5);
    {
        AppOptions o;
        o.headless = true;
        o.width = 32; // the recorded screen is used, whatever the options say
        o.height = 32;
        // Not the folder of the recorded run, whose store went on to 6: the 5 checked below can
        // only come from the replay.
        o.dataDir = (dir / "play").string();
        o.replay = (dir / "run.replay").string();
        Engine engine(o, config);
        engine.Start();
        ASSERT_TRUE(engine.StartReplay(replay, error)) << error;
        EXPECT_EQ(engine.Preferences().GetInt("coins"), 5);
        FrameNotes::s_Notes = &replayed;
        // Added at the same point as in the recorded run, after the start and before the first
        // frame; otherwise the two lists would begin at different frames.
        engine.GetScene().CreateObject("notes")->Add<FrameNotes>();
        // Input from elsewhere (the automatic player's path) is not played.
        Input::Of(engine.GetScene()).Queue(InputEvent::KeyPress(Key::Space));
        // The options set no frame count here. The loop ends when the replay reaches its recorded
        // end, frame 10.
        while (engine.RunFrame()) {
        }
        EXPECT_EQ(engine.Finish(), 0);
        FrameNotes::s_Notes = nullptr;
        EXPECT_EQ(engine.FramesRun(), 10);
        // The engine ran 10 frames, but scene frame 2 held the next three and held frames are not
        // counted by the scene's clock: 10 - 3 = 7.
        EXPECT_EQ(engine.GetScene().GetClock().frameCount, 7);
    }
    FrameNotes::s_HoldAt = -1;
    Device::SetDataFolder("");
    EXPECT_EQ(replayed, recorded);
    // Two runs that both saw nothing would compare equal as well, so the notes are joined and
    // searched for the press, for a pause followed directly by its resume, and for the key.
    const std::string all = [&] {
        std::string s;
        for (const std::string& n : recorded)
            s += n + "\n";
        return s;
    }();
    EXPECT_NE(all.find(" down"), std::string::npos) << all;
    EXPECT_NE(all.find("paused\nresumed\n"), std::string::npos) << all;
    EXPECT_NE(all.find(" space"), std::string::npos) << all;
}

// The recording's header carries the preference "a". The store must neither gain it nor lose its
// own "mine", which shows that the version is compared before any preference is replaced.
TEST(ReplayTest, AReplayOfAnotherVersionIsRefusedBeforeItTouchesTheStore) {
    const fs::path dir = TempDir("version");
    GameConfig config;
    config.version = [] { return std::string("test 2"); };
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(std::string(kHeader) + "\n", replay, error)) << error;
    AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    Engine engine(o, config);
    engine.Preferences().SetInt("mine", 1);
    engine.Start();
    EXPECT_FALSE(engine.StartReplay(replay, error));
    EXPECT_EQ(error, "was recorded by version \"v1\"; this is version \"test 2\"");
    EXPECT_FALSE(engine.Replaying());
    EXPECT_EQ(engine.Preferences().GetInt("mine"), 1);
    EXPECT_FALSE(engine.Preferences().HasKey("a"));
    engine.Finish();
    Device::SetDataFolder("");
}

TEST(ReplayTest, AReplayWithoutADataFolderPlaysInATemporaryOneRemovedAtTheEnd) {
    AppOptions o;
    o.headless = true;
    o.frames = 1;
    // Naming a replay and leaving dataDir unset is enough for the constructor to make a temporary
    // folder. The test does not load the named file.
    o.replay = "unused.replay";
    std::string folder;
    {
        Engine engine(o, GameConfig{});
        // Copied now because the folder is looked for again after the block, once the engine has
        // been destroyed.
        folder = Device::DataFolder();
        EXPECT_NE(folder.find("hopping-replay-"), std::string::npos) << folder;
        EXPECT_TRUE(fs::is_directory(folder));
        engine.Preferences().SetInt("x", 1);
        engine.Run(nullptr);
    }
    EXPECT_FALSE(fs::exists(folder));
    Device::SetDataFolder("");
}

// A recording that cannot be written to its end (here a file-size limit) stops with one line, fails the run,
// and what it kept still reads as a recording cut short.
TEST(ReplayTest, ARecordingThatCannotBeWrittenFailsTheRunAndKeepsWhatItWrote) {
    const fs::path dir = TempDir("limit");
    const fs::path file = dir / "run.replay";
    // The limit of 2000 bytes holds in the child process only. Each of the 200 frames has an event
    // and so needs a line; at about 28 bytes, the length of such a line in the cut test above,
    // that makes some 5,600 bytes, well past the limit.
    const ChildEnd end = RunInChild(
        [&] {
            AppOptions o;
            o.headless = true;
            o.frames = 200;
            o.dataDir = (dir / "data").string();
            o.record = file.string();
            GameConfig config;
            config.version = [] { return std::string("test 1"); };
            Engine engine(o, config);
            std::string error;
            if (!engine.StartRecording(file.string(), 1, {}, error))
                return false;
            for (int f = 1; f <= 200; ++f)
                Input::Of(engine.GetScene()).Script().AtFrame(f, InputEvent::Move({f * 1.5f, 2.f}));
            const int code = engine.Run(nullptr);
            return code == 1;
        },
        2000);
    EXPECT_TRUE(end.Succeeded()) << end.code << " " << end.signal;
    const std::string text = Read(file);
    EXPECT_LE(text.size(), 2000u);
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, r, error)) << error;
    // -1 means that no end line was read. Between 11 and 199 frames must be left, so the writing
    // stopped partway and the lines before that point are still usable.
    EXPECT_EQ(r.endFrame, -1);
    EXPECT_GT(r.frames.size(), 10u);
    EXPECT_LT(r.frames.size(), 200u);
}
