#pragma once
// One row of the build-channel list kept for the build tool.
#include <string>

class BuildChannelItem {
  public:
    static constexpr int rowCount = 9;

    std::string title;
    std::string channel;
    std::string bundleId;
    std::string defineSymbols;
    bool debug = false;
    std::string keystoreName;
    std::string keystorePassword;
    std::string keystoreAliasPass;
    std::string sdkDirName;
    std::string appName;

    bool selected() const { return m_Selected; }
    void selected(bool value) { m_Selected = value; }

  private:
    bool m_Selected = false;
};
