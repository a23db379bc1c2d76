/*
 * Holds extensionless template paths as inline static strings, so many sources can include it and
 * still share one object per path; GameResourceManager::LoadTemplate accepts them as they are,
 * since it supplies the ".prefab" ending itself.
 */
#pragma once
// Resource paths of the game's screen templates.
#include <string>

class DisplayDefine {
  public:
    static inline const std::string ResultPanel = "B_UI/Prefabs/Result/ResultSceneUI";
    static inline const std::string BattlePanel = "B_UI/Prefabs/Battle/BattleMainUI";
    static inline const std::string MapListPanel = "B_UI/Prefabs/Battle/MapListPanel";
    static inline const std::string SettingPanel = "B_UI/Prefabs/Common/SettingUI";
    static inline const std::string NoticePanel = "UI/Prefabs/Common/UI/NoticePanel";
    static inline const std::string uiLoading = "UI/Prefabs/Common/UILoading";
    static inline const std::string LaunchPanel = "UI/Prefabs/Launch/LaunchPanel";
};
