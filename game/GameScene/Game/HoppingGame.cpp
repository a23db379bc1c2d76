/*
 * Builds the game singleton and its player profile. CreateInScene attaches the configuration and
 * the game to an inactive object and then activates it; OnCreate makes sure of a configuration
 * before the base class creation runs. InitGameData fills a fresh HoppingGameData from the stored
 * record or from a new one, and NewBattleController makes the battle controller through the type
 * registry.
 */
#include "GameScene/Game/HoppingGame.h"

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameScene/Game/HoppingGameData.h"
#include "GameScene/Game/HoppingLocalUserData.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferencesStore.h"

HOP_REGISTER(HoppingGame)

HoppingGame* HoppingGame::CreateInScene(engine::Scene& scene) {
    engine::SceneObject* object = scene.CreateObject("Game");
    object->SetActive(false); // creation waits until the configuration is in place
    auto* config = object->Add<HoppingDataConfig>();
    auto* game = object->Add<HoppingGame>();
    game->m_DataConfig = config;
    object->SetActive(true);
    return game;
}

void HoppingGame::OnCreate() {
    // Without a configuration set in the scene, the defaults apply.
    if (!m_DataConfig) {
        m_DataConfig = Get<HoppingDataConfig>();
        if (!m_DataConfig)
            m_DataConfig = Owner()->Add<HoppingDataConfig>();
    }
    // Comes last, so that dataConfig() has something to return once the base class takes over.
    Game::OnCreate();
}

void HoppingGame::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_DataConfig", m_DataConfig);
}

std::unique_ptr<GameData> HoppingGame::InitGameData() {
    auto gameData = std::make_unique<HoppingGameData>();
    engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
    HoppingLocalUserData record;
    bool firstLaunch = true;
    if (prefs.HasKey(LocalUserDataKey)) {
        // A record stored as a number is kept as its digits, so that the backup below does not lose it.
        std::string text = prefs.IsString(LocalUserDataKey) ? prefs.GetString(LocalUserDataKey)
                                                            : std::to_string(prefs.GetInt(LocalUserDataKey));
        GameDebug::Log("读取本地数据：" + text);
        std::string error;
        if (record.FromJson(text, error)) {
            firstLaunch = false;
        } else {
            // Keep the damaged record for inspection and start as on a first launch.
            std::string backupKey = LocalUserDataBackupKey;
            // Finds a free key so that an earlier backup is not overwritten: with
            // LocalUserData_Backup taken, the next is LocalUserData_Backup2, then
            // LocalUserData_Backup3.
            for (int n = 2; prefs.HasKey(backupKey); ++n)
                backupKey = LocalUserDataBackupKey + std::to_string(n);
            // Has to happen before the firstLaunch branch below, which writes the new profile over
            // the damaged text.
            prefs.SetString(backupKey, text);
            GameDebug::LogError("LocalUserData cannot be read (" + error + "); kept under " + backupKey +
                                ", starting a new profile");
            // A failed FromJson may have filled some fields already, so the record starts over.
            record = HoppingLocalUserData();
        }
    }
    if (firstLaunch) {
        record.InitTestData();
        prefs.SetString(LocalUserDataKey, record.ToJson());
    }
    gameData->user()->Init(record);
    return gameData;
}

engine::Component* HoppingGame::NewBattleController() {
    // Looked up by registered name, so this file needs no header of the controller. A type without
    // a create function counts as absent too.
    const engine::TypeInfo* type = engine::TypeRegistry::Find("HoppingBattleController");
    if (!type || !type->create) {
        GameDebug::LogError("NewBattleController: HoppingBattleController is not part of this build");
        return nullptr;
    }
    engine::SceneObject* object = GetScene().CreateObject("BattleController");
    return object->AddByType(*type);
}
