#pragma once
// Version and build information: the app's version string as a number and back, the build number and its
// release stage from the packaged build file ("buildNumber": a label, a colon, the number whose last digit is
// the stage), and new build numbers from the current date for a build tool. Failures log one error line and
// answer a fixed fallback.
#include <optional>
#include <string>
#include <string_view>

#include "GameCommon/SceneCommon/GameApp/BuildType.h"

class AppBuildInfo {
  public:
    static constexpr const char* appBuildFile = "buildNumber.txt";

    // "1.2.3" gives 1002003 (three digits per part, the last part has weight 1).
    static int appVersion();
    // 1002003 gives "1.02.003".
    static std::string ParseAppVersion(std::string_view appVersionStr);
    static int buildNumber();
    static std::string appVersionString();
    // The build number without its stage digit, followed by the stage suffix (".Alpha", ".Beta", ".RC",
    // none).
    static std::string appBuildString();
    static std::string GetVersionDesc();
    // A build number for now: year without century, month, day, hour (two digits each), then the stage.
    static int GetBuild(BuildType type);
    static std::string GetBuildStrWithoutBuildType(BuildType type);
    static bool IsAlpha();

  private:
    static std::optional<std::string> LoadBuildFile();
    static std::string GetBuildString(std::string_view buildNumStr);
    static std::string ParseBuildTypeStr(std::string_view buildTypeStr);
    static std::string GetBuildTypeStr();
    static BuildType GetBuildType();
};
