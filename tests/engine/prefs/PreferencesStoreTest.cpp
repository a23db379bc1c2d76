/*
 * Checks that a key-value store kept in a JSON file survives restarts, failed writes and damaged
 * files. A test changes a store, lets a flush, a frame, an app pause or the destructor write it,
 * and opens a second store on the same folder to see what is really on disk. Damage is planted as
 * raw bytes before a store opens, and a captured log shows whether it complained and how often.
 * The fault hook, the written hook and the current store are static, shared by all tests in the
 * process, so they are cleared after use.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/ChildProcess.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Gives each test an empty folder named after the process and the test, so that tests running side
// by side do not meet. No store is created here, because when a store opens and closes is part of
// what is tested.
struct PreferencesStoreTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterized tests contain '/', which would turn one folder name into nested
        // folders.
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = fs::temp_directory_path() / ("hopping-prefs-" + std::to_string(::getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }
    // The hooks may refer to locals of the test body, which are gone by now. Clearing them keeps a
    // store in a later test from calling into them.
    void TearDown() override {
        PreferencesStore::SetFaultHook({});
        PreferencesStore::SetWrittenHook({});
        fs::remove_all(dir);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the caller opens a store on it.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};
} // namespace

TEST_F(PreferencesStoreTest, ValuesSurviveARestart) {
    const struct {
        const char* key;
        int32_t value;
    } ints[] = {{"zero", 0}, {"one", 1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"neg", -42}};
    const struct {
        const char* key;
        const char* value;
    } strings[] = {{"empty", ""},
                   {"json", "{\"id\":0,\"levelStars\":[0,0]}"},
                   {"utf8", "读取本地数据：场景3"},
                   {"controls", "line\nbreak\ttab \"quoted\" back\\slash"}};
    {
        PreferencesStore store(dir);
        for (auto& c : ints)
            store.SetInt(c.key, c.value);
        for (auto& c : strings)
            store.SetString(c.key, c.value);
        // Set and deleted before the flush, this key must leave no trace: nine keys are expected
        // below, five integers and four strings.
        store.SetInt("gone", 5);
        store.DeleteKey("gone");
        EXPECT_TRUE(store.Flush());
    }
    PreferencesStore again(dir);
    // The fallbacks 7 and "x" are not among the stored values, so a lost key cannot pass for one
    // that was read.
    for (auto& c : ints) {
        EXPECT_TRUE(again.HasKey(c.key)) << c.key;
        EXPECT_EQ(again.GetInt(c.key, 7), c.value) << c.key;
    }
    for (auto& c : strings)
        EXPECT_EQ(again.GetString(c.key, "x"), c.value) << c.key;
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.Keys().size(), std::size(ints) + std::size(strings));
}

// Values are not converted between kinds: asking for text as an integer, or the reverse, gives the
// caller's default. Setting a key with the other kind replaces its value, so "n" then stops being
// readable as an integer.
TEST_F(PreferencesStoreTest, MissingKeysAndOtherKindsReadAsTheDefault) {
    PreferencesStore store(dir);
    store.SetInt("n", 3);
    store.SetString("s", "text");
    EXPECT_EQ(store.GetInt("absent", 9), 9);
    EXPECT_EQ(store.GetString("absent", "d"), "d");
    EXPECT_EQ(store.GetInt("s", 9), 9);
    EXPECT_EQ(store.GetString("n", "d"), "d");
    store.SetString("n", "now text");
    EXPECT_EQ(store.GetString("n"), "now text");
    EXPECT_EQ(store.GetInt("n", -1), -1);
}

TEST_F(PreferencesStoreTest, FirstRunStartsEmptyAndWritesNothingUntilAChange) {
    LogCapture log;
    {
        // Two levels of folder are missing. Opening and closing an unchanged store must not create
        // them, while the destructor of the changed store below must create both. A missing file
        // is an ordinary first run, so nothing is logged.
        PreferencesStore store(dir / "not" / "yet");
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_FALSE(store.HasPendingChanges());
    }
    EXPECT_FALSE(fs::exists(dir / "not"));
    {
        PreferencesStore store(dir / "not" / "yet");
        store.SetInt("a", 1);
    }
    EXPECT_TRUE(fs::exists(dir / "not" / "yet" / "prefs.json"));
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(PreferencesStoreTest, ChangeIsOnDiskByTheEndOfItsFrame) {
    AssembledScene scene;
    PreferencesStore store(dir);
    // Runs one frame with nothing to save. After the change the file is still missing, which shows
    // that SetInt does not write by itself; the next frame does, without a Flush call.
    scene.Frame(1.f / 60.f);
    store.SetInt("level", 4);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_FALSE(fs::exists(file));
    scene.Frame(1.f / 60.f);
    EXPECT_FALSE(store.HasPendingChanges());
    // A fresh store has to read the file, so the answer cannot come from the first store's memory.
    EXPECT_EQ(PreferencesStore(dir).GetInt("level"), 4);
}

TEST_F(PreferencesStoreTest, AppPauseWritesPendingChanges) {
    AssembledScene scene;
    PreferencesStore store(dir);
    store.SetString("LocalUserData", "{}");
    // No frame is run here: the pause must write by itself, since a paused app may not get another
    // frame.
    scene.SendAppPaused(true);
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(PreferencesStore(dir).GetString("LocalUserData"), "{}");
}

// Setting an equal value and deleting an absent key are not changes and must leave nothing
// pending. DeleteAll on a filled store is one, and the file must load as empty afterwards.
TEST_F(PreferencesStoreTest, UnchangedValuesCauseNoWrite) {
    PreferencesStore store(dir);
    store.SetInt("a", 1);
    store.SetString("b", "x");
    ASSERT_TRUE(store.Flush());
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.DeleteKey("absent");
    EXPECT_FALSE(store.HasPendingChanges());
    store.DeleteAll();
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(PreferencesStore(dir).Keys().empty());
}

// The browser build copies the file to the browser's storage after each write: the hook must see every
// write that replaced the file, with the file complete, and nothing else.
TEST_F(PreferencesStoreTest, WrittenHookSeesEveryCompletedWriteOnly) {
    // Declared before the store and so destroyed after it: a write from the store's destructor
    // would still find the vector that the hook refers to.
    std::vector<std::string> seen;
    // Reads the file while the hook runs, so a call made before the new file is in place would
    // record the old text.
    PreferencesStore::SetWrittenHook([&](const fs::path& f) { seen.push_back(Read(f)); });
    PreferencesStore store(dir);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(seen.empty()) << "nothing pending, nothing written";
    store.SetInt("coin", 5);
    ASSERT_TRUE(store.Flush());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"coin\": 5"), std::string::npos) << seen[0];

    // A fault hook that returns false makes that step fail. Failing the rename means the new text
    // does not take the place of the old file.
    PreferencesStore::SetFaultHook([](PrefsWriteStep s) { return s != PrefsWriteStep::Rename; });
    store.SetInt("coin", 6);
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(seen.size(), 1u) << "a failed write is not reported as written";
    PreferencesStore::SetFaultHook({});
    // The failed change stayed pending, so this flush writes 6 without another SetInt.
    ASSERT_TRUE(store.Flush());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("\"coin\": 6"), std::string::npos) << seen[1];

    PreferencesStore memoryOnly;
    memoryOnly.SetInt("x", 1);
    EXPECT_TRUE(memoryOnly.Flush());
    EXPECT_EQ(seen.size(), 2u) << "a memory-only store writes no file";
}

TEST_F(PreferencesStoreTest, InterruptedWriteLeavesThePreviousFileIntact) {
    for (PrefsWriteStep failing :
         {PrefsWriteStep::Open, PrefsWriteStep::Write, PrefsWriteStep::Sync, PrefsWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        fs::remove_all(dir);
        {
            // Its destructor writes the version that has to outlive the failures below.
            PreferencesStore store(dir);
            store.SetInt("coin", 10);
            store.SetString("name", "before");
        }
        const std::string before = Read(file);
        ASSERT_FALSE(before.empty());

        LogCapture log;
        PreferencesStore::SetFaultHook([&](PrefsWriteStep s) { return s != failing; });
        PreferencesStore store(dir);
        store.SetInt("coin", 20);
        store.SetString("name", "after");
        EXPECT_FALSE(store.Flush());
        // A second change while the fault lasts. The later write must carry 30 and not 20, and
        // failing twice in a row must log only one error.
        store.SetInt("coin", 30);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(Read(file), before);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
        EXPECT_TRUE(store.HasPendingChanges());
        {
            // This reader has no changes, so it does not try to write while the fault hook is
            // still set.
            PreferencesStore reader(dir);
            EXPECT_EQ(reader.GetInt("coin"), 10);
            EXPECT_EQ(reader.GetString("name"), "before");
        }

        // Once the fault is gone the pending change is written in full.
        PreferencesStore::SetFaultHook({});
        EXPECT_TRUE(store.Flush());
        PreferencesStore reader(dir);
        EXPECT_EQ(reader.GetInt("coin"), 30);
        EXPECT_EQ(reader.GetString("name"), "after");
    }
}

TEST_F(PreferencesStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // In these cases nothing can be rescued and the whole file is moved. The stray byte between
    // two values is outside any string, so it cannot be blamed on one key, unlike the bytes in the
    // UTF-8 test further down. The last text is 1,048,585 bytes long, 9 more than 1 << 20.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated object", "{\"coin\": 1"},
        {"empty file", ""},
        {"binary junk", "\x01\x02\xff\xfe"},
        {"array", "[1, 2]"},
        {"bare string", "\"text\""},
        {"not text between the values", "{\"a\": 1, \xff \"b\": 2}"},
        {"over 1 MB", "{\"a\": \"" + std::string(1 << 20, 'x') + "\"}"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(c.text);
        LogCapture log;
        {
            PreferencesStore store(dir);
            EXPECT_TRUE(store.Keys().empty());
            EXPECT_TRUE(store.CanPersist());
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
            EXPECT_TRUE(log.Contains("prefs.json.corrupt")) << log.All();
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(Read(dir / "prefs.json.corrupt"), c.text);
            // Saved when the block ends. It must go into a new prefs.json and leave the set-aside
            // copy as it was.
            store.SetInt("fresh", 1);
        }
        EXPECT_EQ(Read(dir / "prefs.json.corrupt"), c.text);
        EXPECT_EQ(PreferencesStore(dir).GetInt("fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    }
}

TEST_F(PreferencesStoreTest, AMistypedValueDropsThatKeyAloneAndTheFileIsCopiedAside) {
    // "1.0" is refused although its value is whole: a number written with a fraction is not taken
    // as an integer.
    const struct {
        const char* what;
        const char* value;
    } cases[] = {
        {"fraction", "1.0"}, {"boolean", "true"}, {"nested", "{\"b\": 1}"},
        {"null", "null"},    {"array", "[1]"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The odd entry stands between two good ones, so reading must carry on after it as well as
        // keep what came before.
        const std::string text = std::string(R"({"coin": 120, "odd": )") + c.value + R"(, "name": "ann"})";
        Write(text);
        LogCapture log;
        {
            PreferencesStore store(dir);
            EXPECT_EQ(store.GetInt("coin"), 120);
            EXPECT_EQ(store.GetString("name"), "ann");
            EXPECT_FALSE(store.HasKey("odd"));
            EXPECT_TRUE(store.CanPersist());
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
            EXPECT_TRUE(log.Contains("\"odd\"")) << log.All();
            EXPECT_TRUE(log.Contains("prefs.json.corrupt")) << log.All();
            EXPECT_EQ(Read(dir / "prefs.json.corrupt"), text);
        }
        // The file is rewritten without the key, so later launches neither complain nor copy again.
        PreferencesStore again(dir);
        EXPECT_EQ(again.GetInt("coin"), 120);
        EXPECT_EQ(again.Keys().size(), 2u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt.2"));
        EXPECT_EQ(Read(dir / "prefs.json.corrupt"), text);
    }
}

TEST_F(PreferencesStoreTest, TextThatIsNotUtf8DropsItsKeyAlone) {
    // Each entry is bad in its own way: \xe4\xb8 is two bytes of a three-byte sequence, \xc0\xaf a
    // two-byte form of '/', and \xed\xa0\x80 the surrogate U+D800. In the last one an escaped
    // quote comes first, which must not be taken for the end of the string. The first literal is
    // split because a hex escape would otherwise swallow the "b" that follows.
    const struct {
        const char* what;
        std::string entry; // the one damaged entry
    } cases[] = {
        {"stray byte in a value", "\"odd\": \"a\xff"
                                  "b\""},
        {"stray byte in a key", "\"o\xfe\": \"text\""},
        {"sequence cut short", "\"odd\": \"\xe4\xb8\""},
        {"overlong form", "\"odd\": \"\xc0\xaf\""},
        {"surrogate", "\"odd\": \"\xed\xa0\x80\""},
        {"inside a nested value", "\"odd\": [\"\x80\"]"},
        {"after an escape", "\"odd\": \"\\\"\xff\""},
    };
    // In a raw string the backslashes stay, so this is the escaped form as it stands in the file;
    // the store must return it with plain quotes.
    const std::string profile = R"({\"coin\":120,\"level\":3})";
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string text =
            R"({"LocalUserData": ")" + profile + "\", " + c.entry + R"(, "name": "日本"})";
        Write(text);
        LogCapture log;
        {
            PreferencesStore store(dir);
            EXPECT_EQ(store.GetString("LocalUserData"), R"({"coin":120,"level":3})");
            EXPECT_EQ(store.GetString("name"), "日本");
            EXPECT_EQ(store.Keys().size(), 2u);
            EXPECT_TRUE(store.CanPersist());
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
            EXPECT_TRUE(log.Contains("not valid UTF-8")) << log.All();
            EXPECT_EQ(Read(dir / "prefs.json.corrupt"), text);
        }
        EXPECT_EQ(PreferencesStore(dir).Keys().size(), 2u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    }
}

TEST_F(PreferencesStoreTest, AHugeFileIsMovedAsideWithoutBeingRead) {
    // Sparse: 8 GB long, next to nothing on disk.
    { std::ofstream(file, std::ios::binary) << "{\"coin\": 1}"; }
    // That is 8,589,934,592 bytes; the ull suffix makes the shift 64 bits wide, as the result does
    // not fit an int.
    fs::resize_file(file, 8ull << 30);
    LogCapture log;
    PreferencesStore store(dir);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    EXPECT_TRUE(log.Contains("larger than 1 MB")) << log.All();
    // The copy has the full length, so the file was moved whole and not shortened to what the
    // store would accept.
    EXPECT_EQ(fs::file_size(dir / "prefs.json.corrupt"), 8ull << 30);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PreferencesStoreTest, ASaveOverTheFileSizeLimitFailsAndKeepsThePreviousFile) {
    {
        PreferencesStore store(dir);
        store.SetInt("coin", 10);
    }
    const std::string before = Read(file);
    // The limit of 4096 bytes is set for a child process, so that the test itself can still write.
    // The value of 65,536 characters cannot fit under it.
    const ChildEnd end = RunInChild(
        [&] {
            // By default this signal ends the process when a write passes the limit. The child
            // gets to its return only if the store keeps the signal from doing so and sees the
            // write fail as an error.
            std::signal(SIGXFSZ, SIG_DFL); // as a freshly started game has it
            LogCapture log;
            PreferencesStore store(dir);
            store.SetString("name", std::string(64 * 1024, 'x'));
            return !store.Flush() && log.Contains("cannot save") && log.Contains("File too large");
        },
        4096);
    EXPECT_TRUE(end.Succeeded()) << "code " << end.code << " signal " << end.signal;
    EXPECT_EQ(Read(file), before);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PreferencesStoreTest, ASaveNeverWritesThroughWhatHoldsTheTemporaryName) {
    const fs::path temp = dir / "prefs.json.tmp";
    const fs::path outside = dir / "elsewhere.txt";
    // Each case puts something else under the temporary file's name before the first save. Opening
    // that name as it stands would overwrite the link's target, create the file behind the
    // dangling link, or fail on the folder.
    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"link to another file",
         [&] {
             std::ofstream(outside) << "keep me";
             fs::create_symlink(outside, temp);
         }},
        {"dangling link", [&] { fs::create_symlink(dir / "created-through-link", temp); }},
        {"stale folder", [&] { fs::create_directories(temp / "inner"); }},
        {"stale partial file", [&] { std::ofstream(temp) << "{\"coin\": "; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.plant();
        LogCapture log;
        // Saves three times with a new store each, since a save must also work after an earlier
        // one has dealt with what was planted.
        for (int coin : {1, 2, 3}) {
            PreferencesStore store(dir);
            store.SetInt("coin", coin);
            EXPECT_TRUE(store.Flush());
            // symlink_status does not follow links, so this fails if the planted link itself was
            // renamed to prefs.json.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_EQ(PreferencesStore(dir).GetInt("coin"), coin);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
        // Present only in the first case, because the folder is emptied before each one.
        if (fs::exists(outside)) {
            EXPECT_EQ(Read(outside), "keep me");
        }
        EXPECT_FALSE(fs::exists(dir / "created-through-link"));
        // Nothing but the planted folder and the save itself remain.
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "prefs.json" || name == "elsewhere.txt" ||
                        (name == "prefs.json.tmp" && fs::is_directory(e.path())))
                << name;
        }
    }
}

// Opening a store is enough to move a damaged file aside. That frees the name prefs.json for the
// second damaged text, whose copy gets the suffix .2 because .corrupt is taken.
TEST_F(PreferencesStoreTest, EarlierDamagedCopiesAreNeverOverwritten) {
    LogCapture log;
    Write("first damage");
    { PreferencesStore store(dir); }
    Write("second damage");
    { PreferencesStore store(dir); }
    EXPECT_EQ(Read(dir / "prefs.json.corrupt"), "first damage");
    EXPECT_EQ(Read(dir / "prefs.json.corrupt.2"), "second damage");
}

TEST_F(PreferencesStoreTest, FolderInPlaceOfTheFileIsMovedAside) {
    // This makes prefs.json itself a folder with something in it. It must be moved with its
    // content, after which the name is free for a normal save.
    fs::create_directories(file / "inner");
    LogCapture log;
    PreferencesStore store(dir);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    EXPECT_TRUE(fs::is_directory(dir / "prefs.json.corrupt" / "inner"));
    store.SetInt("a", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferencesStore(dir).GetInt("a"), 2);
}

TEST_F(PreferencesStoreTest, IntegersBeyond32BitsAreClampedOnLoad) {
    // "huge" is 2^64 - 1, which fits only an unsigned 64-bit integer: read as signed it would
    // become -1 and pass for a small value, so it must be clamped from its unsigned form. Clamping
    // is not treated as damage, and nothing is logged.
    Write(R"({"big": 99999999999, "small": -99999999999, "huge": 18446744073709551615, "ok": -5})");
    LogCapture log;
    PreferencesStore store(dir);
    EXPECT_EQ(store.GetInt("big"), INT32_MAX);
    EXPECT_EQ(store.GetInt("small"), INT32_MIN);
    EXPECT_EQ(store.GetInt("huge"), INT32_MAX);
    EXPECT_EQ(store.GetInt("ok"), -5);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// The installed store is the current one; with none installed (never, or after it is gone) asking for it is
// an error, never a memory-only store standing in unnoticed. A run meant to go without a file installs a
// memory-only store of its own.
TEST_F(PreferencesStoreTest, CurrentIsTheInstalledStoreAndNoneIsAnError) {
    // Starts from a known state, as the current store is shared by the whole process.
    PreferencesStore::SetCurrent(nullptr);
    auto expectNone = [] {
        LogCapture log;
        EXPECT_THROW(PreferencesStore::Current(), std::logic_error);
        EXPECT_TRUE(log.Contains("no preferences store is installed")) << log.All();
        EXPECT_EQ(PreferencesStore::Installed(), nullptr);
    };
    expectNone();
    {
        PreferencesStore store(dir);
        PreferencesStore::SetCurrent(&store);
        EXPECT_EQ(&PreferencesStore::Current(), &store);
    }
    // The store was destroyed without a SetCurrent(nullptr), so its destructor must have removed
    // it as the current one; otherwise the pointer would dangle.
    expectNone();
    PreferencesStore memory;
    PreferencesStore::SetCurrent(&memory);
    // An empty path is how a memory-only store shows that it has no file.
    EXPECT_TRUE(PreferencesStore::Current().File().empty());
    PreferencesStore::SetCurrent(nullptr);
}
