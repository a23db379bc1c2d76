/*
 * Checks how version text becomes a number and back, how the build number and its stage are read,
 * and how new build numbers are made from a date. The tests are tables of cases: a case sets its
 * input through the fixture's device, the resource folder or a project folder, calls AppBuildInfo,
 * and compares the result. A log capture opened inside the loop counts the lines of that case
 * alone, so a refused input must give both its fallback value and its error.
 */
#include "GameCommon/SceneCommon/GameApp/AppBuildInfo.h"
#include "game/AppCoreFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {
using AppBuildInfoTest = AppCoreFixture;

// Writes below the device's data folder, which is where IsAlpha looks. This is not the folder
// UseResources fills for buildNumber and appBuildString, so the two kinds of build file do not
// affect each other.
void WriteProjectBuildFile(const std::filesystem::path& dataFolder, const std::string& text) {
    std::filesystem::create_directories(dataFolder / "Resources");
    std::ofstream(dataFolder / "Resources" / "buildNumber.txt", std::ios::binary) << text;
}
} // namespace

// Parts are joined in base 1000: 2.10.7 gives 2 * 1000000 + 10 * 1000 + 7 = 2010007. A short
// version is not padded on the right, so 1.2 gives 1002 and not 1002000. An empty middle part
// keeps its place as zero. A fourth part is reported but the first three still count, while a part
// of four digits makes the whole result 0.
TEST_F(AppBuildInfoTest, VersionStringBecomesANumber) {
    const struct {
        const char* version;
        int number;
        const char* error;
    } cases[] = {
        {"2.10.7", 2010007, nullptr},
        {"1.2.3", 1002003, nullptr},
        {"1.2", 1002, nullptr},
        {"7", 7, nullptr},
        {"ver1.2.3-b", 1002003, nullptr},
        {"1..3", 1000003, nullptr},
        {"999.999.999", 999999999, nullptr},
        {"1.2.3.4", 1002003, "[MSG:版本格式错误: 1.2.3.4]\t"},
        {"1.2345.0", 0, "[MSG:版本格式错误: 1.2345.0]\t"},
        {"", 0, "[MSG:版本为空]\t"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.version);
        device.version = c.version;
        LogCapture log;
        EXPECT_EQ(AppBuildInfo::appVersion(), c.number);
        if (c.error) {
            ASSERT_EQ(log.lines.size(), 1u) << log.All();
            EXPECT_EQ(log.lines[0].text, c.error);
        } else {
            EXPECT_TRUE(log.lines.empty()) << log.All();
        }
    }
    device.version = "3.4.5";
    EXPECT_EQ(AppBuildInfo::appVersionString(), "3.4.5");
    EXPECT_EQ(AppBuildInfo::GetVersionDesc(), "ver:3.4.5");
}

// The last three digits form the last part and the three before them the middle one, padded to at
// least two digits: 2010007 splits into 2, 10 and 007, and 12345678 into 12, 345 and 678.
TEST_F(AppBuildInfoTest, VersionNumberBecomesText) {
    const struct {
        const char* number;
        const char* text;
    } cases[] = {{"2010007", "2.10.007"},
                 {"1002003", "1.02.003"},
                 {"0", "0.00.000"},
                 {"12345678", "12.345.678"},
                 {"abc", ""},
                 {"1.2", ""},
                 {"", ""}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.number);
        LogCapture log;
        EXPECT_EQ(AppBuildInfo::ParseAppVersion(c.number), c.text);
        // An empty expected text marks a refused number, which must log one line.
        EXPECT_EQ(log.lines.size(), *c.text ? 0u : 1u) << log.All();
        if (!*c.text) {
            EXPECT_TRUE(log.Contains(std::string("version parse error,appVersionStr:") + c.number));
        }
    }
}

// The last digit selects the stage: 0 Alpha, 1 Beta, 2 RC, 3 no suffix. Another character is an
// error and counts as Alpha. In a:b:c the text after the first colon is b:c; without its last
// character and with the Alpha suffix it becomes b:.Alpha. With no usable text the build string
// falls back to 1906170 while the number is 0.
TEST_F(AppBuildInfoTest, BuildFileGivesTheNumberAndTheStage) {
    const struct {
        const char* file; // null: no build file
        int number;
        const char* build;
        int errors;
    } cases[] = {
        {"buildNumber:1906170", 1906170, "190617.Alpha", 0},
        {"buildNumber:2006173\n", 2006173, "200617", 0},
        {"buildNumber: 2006171 ", 2006171, "200617.Beta", 0},
        {"buildNumber:2006172", 2006172, "200617.RC", 0},
        {"buildNumber:2006175", 2006175, "200617.Alpha", 1},
        {"a:b:c", 0, "b:.Alpha", 2},
        {"buildNumber:", 0, "1906170", 2},
        {"2006173", 0, "1906170", 2},
        {nullptr, 0, "1906170", 5}, // each load also reports the missing asset
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "missing");
        if (c.file)
            UseResources({{"buildNumber.txt", c.file}});
        else
            UseResources({});
        LogCapture log;
        EXPECT_EQ(AppBuildInfo::buildNumber(), c.number);
        EXPECT_EQ(AppBuildInfo::appBuildString(), c.build);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << log.All();
        // UseResources adds files without clearing the folder, so without this the last case would
        // still find the file of the case before it.
        std::filesystem::remove_all(tempDir / "Resources");
    }
}

TEST_F(AppBuildInfoTest, MissingBuildFileIsNamedInTheErrors) {
    UseResources({});
    LogCapture log;
    AppBuildInfo::buildNumber();
    AppBuildInfo::appBuildString();
    EXPECT_TRUE(log.Contains("[MSG:appBuild文件读取失败,path:buildNumber.txt]\t")) << log.All();
    EXPECT_TRUE(log.Contains("[MSG:加载buildNumber配置失败，路径:buildNumber.txt]\t")) << log.All();
    EXPECT_TRUE(log.Contains("Load failed  filePath: buildNumber")) << log.All();
}

// Does not call UseResources, so it reads the file in the source tree's own resources.
TEST_F(AppBuildInfoTest, PackagedBuildFileIsValid) {
    LogCapture log;
    EXPECT_GT(AppBuildInfo::buildNumber(), 0);
    EXPECT_FALSE(AppBuildInfo::appBuildString().empty());
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// The number is two-digit year, month, day and hour followed by the type digit; 17 June 2020 at 9
// with Release gives 20061709 and then 3. Minutes are dropped. For 2005 the leading zero of the
// year is lost in the number and in the text alike.
TEST_F(AppBuildInfoTest, NewBuildNumbersComeFromTheLocalDate) {
    const struct {
        LocalDateTime now;
        BuildType type;
        int build;
        const char* withoutType;
    } cases[] = {
        {{2020, 6, 17, 9, 0, 0}, BuildType::Alpha, 200617090, "20061709"},
        {{2020, 6, 17, 9, 0, 0}, BuildType::Release, 200617093, "20061709"},
        {{2031, 12, 1, 23, 59, 0}, BuildType::RC, 311201232, "31120123"},
        {{2005, 1, 2, 0, 0, 0}, BuildType::Beta, 50102001, "5010200"},
    };
    for (auto& c : cases) {
        device.now = c.now;
        EXPECT_EQ(AppBuildInfo::GetBuild(c.type), c.build);
        EXPECT_EQ(AppBuildInfo::GetBuildStrWithoutBuildType(c.type), c.withoutType);
    }
}

// A file that is missing or cannot be parsed counts as Alpha and logs one line.
TEST_F(AppBuildInfoTest, StageOfTheProjectBuildFile) {
    const struct {
        const char* file; // null: no file
        bool alpha;
        const char* error;
    } cases[] = {
        {"buildNumber:2006170", true, nullptr},
        {"buildNumber:2006171", false, nullptr},
        {"buildNumber:2006173\n", false, nullptr},
        {"buildNumber:200617x", true, "[MSG:parse error,buildNum:200617x]\t"},
        {"no colon", true, "[MSG:parse error,buildNum:]\t"},
        {nullptr, true, "file no exist,file:"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "missing");
        // Clears the file of the previous case, so that the null case really has none.
        std::filesystem::remove_all(device.dataFolder);
        if (c.file)
            WriteProjectBuildFile(device.dataFolder, c.file);
        LogCapture log;
        EXPECT_EQ(AppBuildInfo::IsAlpha(), c.alpha);
        if (c.error) {
            ASSERT_EQ(log.lines.size(), 1u) << log.All();
            EXPECT_NE(log.lines[0].text.find(c.error), std::string::npos) << log.lines[0].text;
        } else {
            EXPECT_TRUE(log.lines.empty()) << log.All();
        }
    }
}
