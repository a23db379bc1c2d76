/*
 * Turns version and build texts into numbers and display strings. The version side packs dotted
 * parts into one integer and formats such an integer again. The build side takes the text after
 * the first colon and treats its last character as the release stage. Most build queries load the
 * packaged text resource, while GetBuildType reads a file under the data folder. Nothing is cached
 * here, so each query reads its source again.
 */
#include "GameCommon/SceneCommon/GameApp/AppBuildInfo.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "engine/core/FileAccess.h"

namespace {
// The resource name has no extension; appBuildFile, with its extension, serves the log lines and
// the path on disk.
constexpr const char* kBuildFileResource = "buildNumber";
constexpr int kFallbackBuild = 1906170;

// The result is a view into the caller's text and is valid only as long as that text. The casts
// are needed because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The text after the first colon, or nothing when there is no colon.
std::optional<std::string_view> AfterColon(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return text.substr(colon + 1);
}

// A whole decimal integer (optional sign, surrounding white space allowed).
std::optional<int> ParseInt(std::string_view s) {
    // std::from_chars accepts a minus sign but neither a plus sign nor leading white space, so
    // those are removed first.
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Empty text, leftover characters as in "12a" and values outside int all give no result.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
} // namespace

std::optional<std::string> AppBuildInfo::LoadBuildFile() {
    std::shared_ptr<engine::TextAsset> asset =
        GameResourceManager::Load<engine::TextAsset>(kBuildFileResource);
    if (!asset)
        return std::nullopt;
    return asset->text;
}

std::string AppBuildInfo::appVersionString() {
    return DeviceFacts::Current().AppVersion();
}

std::string AppBuildInfo::GetVersionDesc() {
    return "ver:" + appVersionString();
}

int AppBuildInfo::appVersion() {
    const std::string version = appVersionString();
    if (version.empty()) {
        GameDebug::LogError("版本为空");
        return 0;
    }
    std::string kept;
    int dots = 0;
    for (char c : version) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            kept += c;
        } else if (c == '.') {
            if (++dots == 3) {
                GameDebug::LogError("版本格式错误: " + version);
                break;
            }
            kept += c;
        }
    }
    std::vector<std::string_view> parts;
    std::string_view rest = kept;
    for (size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1))
        parts.push_back(rest.substr(0, dot));
    parts.push_back(rest);

    int result = 0;
    int weight = 1;
    // Parts are weighted from the right: "1.2.3" gives 3 + 2 * 1000 + 1 * 1000000. A shorter
    // version therefore moves down, and "1.2" gives 1002. An empty part adds nothing but still
    // uses up its weight, so "1..3" gives 1000003.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it, weight *= 1000) {
        if (it->empty())
            continue;
        // Three digits at most keep a part below its neighbour's weight and the sum within int.
        // They also make the ParseInt below certain to succeed, since only digits are left in a
        // part.
        if (it->size() > 3) {
            GameDebug::LogError("版本格式错误: " + version);
            return 0;
        }
        result += *ParseInt(*it) * weight;
    }
    return result;
}

std::string AppBuildInfo::ParseAppVersion(std::string_view appVersionStr) {
    std::optional<int> n = ParseInt(appVersionStr);
    if (!n) {
        GameDebug::LogError("version parse error,appVersionStr:" + std::string(appVersionStr));
        return "";
    }
    char buf[48];
    // 12034005 splits into 12, 34005 / 1000 = 34 and 5, which prints as "12.34.005".
    std::snprintf(buf, sizeof buf, "%d.%02d.%03d", *n / 1000000, (*n % 1000000) / 1000, *n % 1000);
    return buf;
}

int AppBuildInfo::buildNumber() {
    std::optional<std::string> text = LoadBuildFile();
    if (!text) {
        GameDebug::LogError(std::string("appBuild文件读取失败,path:") + appBuildFile);
        return 0;
    }
    std::optional<std::string_view> part = AfterColon(*text);
    // A missing colon and an unreadable number end in the same error branch. The stage digit stays
    // in the result: "build:19061703" gives 19061703.
    std::optional<int> n = part ? ParseInt(*part) : std::nullopt;
    if (!n) {
        GameDebug::LogError("解析版本号出错,版本号：" + std::string(part ? Trim(*part) : Trim(*text)) +
                            " is not a build number");
        return 0;
    }
    return *n;
}

std::string AppBuildInfo::appBuildString() {
    std::optional<std::string> text = LoadBuildFile();
    if (!text) {
        GameDebug::LogError(std::string("加载buildNumber配置失败，路径:") + appBuildFile);
        // This text has no colon, so GetBuildString answers kFallbackBuild without a stage suffix.
        text = "0";
    }
    return GetBuildString(*text);
}

std::string AppBuildInfo::GetBuildString(std::string_view buildNumStr) {
    std::optional<std::string_view> part = AfterColon(buildNumStr);
    std::string_view s = part ? Trim(*part) : std::string_view();
    if (s.empty()) {
        GameDebug::LogError("解析版本号出错,版本号：" + std::string(part ? *part : buildNumStr) +
                            (part ? " has no build number" : " has no colon"));
        return std::to_string(kFallbackBuild);
    }
    // "build:19061701" splits into "1906170" and "1" and gives "1906170.Beta". The text is not
    // empty at this point, so size() - 1 cannot wrap.
    return std::string(Trim(s.substr(0, s.size() - 1))) + ParseBuildTypeStr(s.substr(s.size() - 1));
}

std::string AppBuildInfo::ParseBuildTypeStr(std::string_view code) {
    if (code == "0")
        return ".Alpha";
    if (code == "1")
        return ".Beta";
    if (code == "2")
        return ".RC";
    if (code == "3")
        return "";
    // An unknown code, including the empty one GetBuildTypeStr can pass, counts as Alpha.
    GameDebug::LogError("未定义的buildType,value:" + std::string(code));
    return ".Alpha";
}

std::string AppBuildInfo::GetBuildTypeStr() {
    std::optional<std::string> text = LoadBuildFile();
    if (!text) {
        GameDebug::LogError(std::string("加载buildNumber配置失败，路径:") + appBuildFile);
        text = "";
    }
    std::optional<std::string_view> part = AfterColon(*text);
    std::string_view s = part ? Trim(*part) : std::string_view();
    // Empty text is passed on unchanged, because size() - 1 would wrap and substr would throw.
    return ParseBuildTypeStr(s.empty() ? s : s.substr(s.size() - 1));
}

int AppBuildInfo::GetBuild(BuildType type) {
    const LocalDateTime now = DeviceFacts::Current().LocalNow();
    std::string year = std::to_string(now.year);
    // Year 2031, month 4, day 9, hour 7 and RC give "31", "04", "09", "07" and "2", so 310409072.
    // Nine digits fit in int.
    std::string text = (year.size() > 2 ? year.substr(2) : year) + TwoDigits(now.month) + TwoDigits(now.day) +
                       TwoDigits(now.hour) + std::to_string(static_cast<int>(type));
    std::optional<int> n = ParseInt(text);
    if (!n) {
        GameDebug::LogError("build号获取出错," + text + " is not a number");
        return kFallbackBuild;
    }
    return *n;
}

std::string AppBuildInfo::GetBuildStrWithoutBuildType(BuildType type) {
    std::string s = std::to_string(GetBuild(type));
    // Drops the stage digit; std::to_string gives at least one character, so there is one to
    // remove.
    s.pop_back();
    return s;
}

BuildType AppBuildInfo::GetBuildType() {
    const std::filesystem::path path = DeviceFacts::Current().DataFolder() / "Resources" / appBuildFile;
    std::string content;
    if (!engine::ReadOutsideFile(path, content)) {
        GameDebug::LogError("file no exist,file:" + path.string());
        return BuildType::Alpha;
    }
    std::optional<std::string_view> part = AfterColon(content);
    // A trailing line break is not part of the number.
    std::string_view s = part ? Trim(*part) : std::string_view();
    if (!s.empty()) {
        char c = s.back();
        // The range check keeps the cast on a declared enumerator; any other character falls
        // through to the error line and Alpha.
        if (c >= '0' && c <= '3')
            return static_cast<BuildType>(c - '0');
    }
    GameDebug::LogError("parse error,buildNum:" + std::string(part ? *part : std::string_view()));
    return BuildType::Alpha;
}

bool AppBuildInfo::IsAlpha() {
    return GetBuildType() == BuildType::Alpha;
}
