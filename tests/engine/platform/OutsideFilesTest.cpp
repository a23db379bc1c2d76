// Every file the engine reads or writes on behalf of the game is opened the same guarded way: never through a
// symbolic link planted under its name, only when it is a regular file, and never blocking on a named pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventLog.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "support/ChildProcess.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Reads by plain stream, which follows links, so it shows what a planted link's target really
// holds. A file that cannot be opened gives an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test an empty folder of its own, named by process id and test name so that test
// processes running at once do not meet.
struct OutsideFilesTest : ::testing::Test {
    fs::path dir;
    fs::path outside;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("hopping-outside-" + std::to_string(::getpid())) / info->name();
        // Leftovers must go first: creating a link or a pipe fails when its name is already taken.
        fs::remove_all(dir);
        fs::create_directories(dir);
        outside = dir / "outside.txt";
    }
    void TearDown() override {
        Device::SetDataFolder("");
        // Removes the folder of the whole process, one level above the test's own; the next SetUp
        // creates it again.
        fs::remove_all(dir.parent_path());
    }

    // The tests cast 0, 1 and 2 to these values and PlantName indexes its texts the same way, so
    // the order here and there must match.
    enum class Plant { LinkToFile, DanglingLink, Pipe };
    // Puts something other than a regular file under `name`; a link points at `outside`, which holds
    // `content`.
    void PlantAt(const fs::path& name, Plant plant, const std::string& content) {
        switch (plant) {
        case Plant::LinkToFile:
            std::ofstream(outside, std::ios::binary) << content;
            fs::create_symlink(outside, name);
            break;
        case Plant::DanglingLink:
            // The target is deliberately not created: if it exists afterwards, something wrote
            // through the link.
            fs::create_symlink(outside, name);
            break;
        case Plant::Pipe:
            // ASSERT_EQ needs a function returning void, and a failure leaves only PlantAt, not
            // the test that called it.
            ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
            break;
        }
    }
};

// The index is not checked; callers pass 0 to 2.
const char* PlantName(int p) {
    static const char* names[] = {"link to a file", "dangling link", "named pipe"};
    return names[p];
}
} // namespace

TEST_F(OutsideFilesTest, TheHelperRefusesLinksPipesAndFoldersForEveryUse) {
    const fs::path name = dir / "file";
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(PlantName(p));
        // Each round starts from an empty folder. The target left by the first round would
        // otherwise make the dangling link lead to a real file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        PlantAt(name, static_cast<Plant>(p), "keep");
        // Opening a pipe with nobody at its other end can block, so the calls run in a child,
        // whose outcome comes back as an exit code or a signal.
        const ChildEnd end = RunInChild([&] {
            std::string text, error;
            // The read must fail and also say why; the text is looked at only after the call has
            // had its chance to fill it.
            if (ReadOutsideFile(name, text, &error) || error.empty() || OutsideFileReadable(name))
                return false;
            if (AppendOutsideFile(name, "added", error) || WriteOutsideFile(name, "written", error))
                return false;
            return OutsideFile::Open(name, O_RDONLY).GetStatus() == OutsideFile::Status::NotRegular;
        });
        EXPECT_TRUE(end.Succeeded()) << "code " << end.code << " signal " << end.signal;
        // Unchanged content shows that neither the append nor the write reached the target through
        // the link. In the other rounds the target must not have come into being.
        if (static_cast<Plant>(p) == Plant::LinkToFile)
            EXPECT_EQ(Read(outside), "keep");
        else
            EXPECT_FALSE(fs::exists(outside));
    }
    fs::create_directories(dir / "folder");
    EXPECT_EQ(OutsideFile::Open(dir / "folder", O_RDONLY).GetStatus(), OutsideFile::Status::NotRegular);
    // A name with nothing under it is told apart from one that holds the wrong kind of file.
    EXPECT_EQ(OutsideFile::Open(dir / "none", O_RDONLY).GetStatus(), OutsideFile::Status::Missing);
}

TEST_F(OutsideFilesTest, TheHelperReadsWritesAndAppendsRegularFiles) {
    const fs::path name = dir / "file";
    std::string error, text;
    ASSERT_TRUE(WriteOutsideFile(name, "one\n", error)) << error;
    ASSERT_TRUE(AppendOutsideFile(name, "two\n", error)) << error;
    ASSERT_TRUE(ReadOutsideFile(name, text));
    EXPECT_EQ(text, "one\ntwo\n");
    OutsideFile file = OutsideFile::Open(name, O_RDONLY);
    // Two lines of four bytes each make 8, so the limit of 7 below is one byte too small and the
    // read is refused as too large.
    EXPECT_EQ(file.Size(), 8u);
    EXPECT_FALSE(file.ReadAll(text, 7));
    EXPECT_EQ(file.GetStatus(), OutsideFile::Status::TooLarge);
}

TEST_F(OutsideFilesTest, AWriteOverTheFileSizeLimitFailsInsteadOfKillingTheGame) {
    const fs::path name = dir / "big";
    std::string error;
    const ChildEnd end = RunInChild(
        [&] {
            // Restores the default action, as a fresh process has it.
            std::signal(SIGXFSZ, SIG_DFL);
            // 65536 bytes against a limit of 4096. By default the signal ends the process, so the
            // child succeeds only if the write survives it, reports failure and leaves no file
            // under the name.
            return !WriteOutsideFile(name, std::string(64 * 1024, 'x'), error) && !fs::exists(name);
        },
        4096);
    EXPECT_TRUE(end.Succeeded()) << "code " << end.code << " signal " << end.signal;
}

TEST_F(OutsideFilesTest, TheEnginesFilesAreNeverOpenedThroughALinkOrAPipe) {
    // Real font data is planted, so a font loaded through the link would be valid and a null
    // result means the link was refused, not that parsing failed.
    const std::string font = HOPPING_SOURCE_DIR "/assets/Fonts/DejaVuSans.ttf";
    const std::string image = HOPPING_SOURCE_DIR "/assets/Resources/UI/Sprites/Icons/Coin.png";
    const struct {
        const char* what;
        const char* file;    // the name in the folder that something is planted under
        std::string content; // what a planted link leads to
        std::function<bool(const fs::path& file)> use; // true when the use ignored what was planted
    } cases[] = {
        {"event log append", "events.jsonl", "",
         [&](const fs::path&) {
             Device::SetDataFolder(dir.string());
             EventLog::Append(Json{{"event", "x"}});
             return EventLog::ReadAll().empty();
         }},
        {"preferences load", "prefs.json", R"({"coin": 5})",
         [&](const fs::path&) { return PreferencesStore(dir).GetInt("coin") == 0; }},
        {"font", "font.ttf", Read(font),
         [&](const fs::path& f) { return Font::Load(f.string()) == nullptr; }},
        {"sprite sidecar", "sprite.png.sprite.json", R"({"pixelsPerUnit": 7})",
         [&](const fs::path&) {
             // The image is a regular file and must still load; only the sidecar beside it is
             // planted. A scale of 7 would mean the sidecar had been read through the link.
             fs::copy_file(image, dir / "sprite.png");
             auto s = Sprite::Load((dir / "sprite.png").string());
             return s && s->pixelsPerUnit != 7.f;
         }},
        {"text resource", "note.txt", "through the link",
         [&](const fs::path&) { return ResourceStore(dir).LoadText("note") == nullptr; }},
        {"screenshot", "shot.png", "keep",
         [&](const fs::path& f) {
             return !WritePng(f.string(), 1, 1, {1, 2, 3, 4});
         }},
    };
    for (auto& c : cases) {
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(std::string(c.what) + ", " + PlantName(p));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const fs::path planted = dir / c.file;
            PlantAt(planted, static_cast<Plant>(p), c.content);
            const ChildEnd end = RunInChild([&] {
                LogCapture log;
                return c.use(planted);
            });
            EXPECT_TRUE(end.Succeeded()) << "code " << end.code << " signal " << end.signal;
            // Checked in the parent, after the child has ended. For the event log the planted
            // content is empty, so a single line appended through the link would show.
            if (static_cast<Plant>(p) == Plant::LinkToFile)
                EXPECT_EQ(Read(outside), c.content);
            else
                EXPECT_FALSE(fs::exists(outside));
        }
    }
}
