#pragma once
// Shared set-up of the application core tests: a preferences store in a fresh temporary folder, a fixed
// device date, the packaged resources (or a temporary resource folder) and a live scene for the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "GameCommon/SceneCommon/GameApp/Data/GameUser.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesStore.h"

class FakeDevice : public DeviceFacts {
  public:
    LocalDateTime now{2024, 3, 17, 9, 30, 0};
    std::string version = "1.2.3";
    std::filesystem::path dataFolder;
    LocalDateTime LocalNow() const override { return now; }
    std::string AppVersion() const override { return version; }
    std::filesystem::path DataFolder() const override { return dataFolder; }
};

struct AppCoreFixture : ::testing::Test {
    engine::LogCapture quiet; // keeps expected error lines off the test output; tests add their own
    std::filesystem::path tempDir;
    std::filesystem::path prefsDir;
    std::unique_ptr<engine::PreferencesStore> prefs;
    engine::ResourceStore resources{std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources"};
    FakeDevice device;
    std::unique_ptr<engine::AssembledScene> scene = std::make_unique<engine::AssembledScene>();

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        tempDir =
            std::filesystem::temp_directory_path() / ("hopping-appcore-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(tempDir);
        prefsDir = tempDir / "data";
        device.dataFolder = tempDir / "project";
        OpenPrefs();
        engine::ResourceStore::SetCurrent(&resources);
        DeviceFacts::SetCurrent(&device);
    }
    void TearDown() override {
        scene.reset();
        Game::SetEnterBattleHandler({});
        GameUser::onUpdateCoin.Clear();
        GameUser::onUpdateDiamond.Clear();
        engine::PreferencesStore::SetCurrent(nullptr);
        prefs.reset();
        engine::ResourceStore::SetCurrent(nullptr);
        DeviceFacts::SetCurrent(nullptr);
        std::filesystem::remove_all(tempDir);
    }

    // (Re)opens the preferences store from its folder, as a new launch of the app would.
    void OpenPrefs() {
        engine::PreferencesStore::SetCurrent(nullptr);
        prefs.reset();
        prefs = std::make_unique<engine::PreferencesStore>(prefsDir);
        engine::PreferencesStore::SetCurrent(prefs.get());
    }
    // Ends the running scene and its game and starts a new scene, keeping the preferences on disk.
    void Relaunch() {
        scene.reset();
        OpenPrefs();
        scene = std::make_unique<engine::AssembledScene>();
    }
    // Points the resource store at a temporary folder holding the given files (path -> text).
    void UseResources(std::initializer_list<std::pair<std::string, std::string>> files) {
        std::filesystem::path root = tempDir / "Resources";
        for (auto& [path, text] : files) {
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path, std::ios::binary) << text;
        }
        std::filesystem::create_directories(root);
        resources.SetRoot(root);
    }
    std::string StoredRecord() const { return prefs->GetString(Game::LocalUserDataKey); }
};

inline std::string Zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i ? ",0" : "0";
    return s;
}
