// The audio loaders of GameResourceManager.
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "engine/audio/AudioClip.h"

// Tries the endings in order and returns the first clip that loads. Each miss is already logged by
// Load; the final error names the last candidate, the ".mp3" one.
std::shared_ptr<engine::AudioClip> GameResourceManager::LoadAudio(std::string_view path) {
    std::string p(path);
    // The test sees dots in folders too, but DropLastExtension cuts only the last element, so
    // "v1.2/click" passes unchanged.
    if (p.find('.') != std::string::npos)
        p = DropLastExtension(p);
    std::string candidate;
    for (const char* ext : {".wav", ".wma", ".mp3"}) {
        candidate = p + ext;
        if (auto clip = Load<engine::AudioClip>(candidate))
            return clip;
    }
    engine::LogError("LoadAudio failed! path:" + candidate);
    return nullptr;
}

std::shared_ptr<engine::AudioClip> GameResourceManager::LoadAudio(std::string_view audiosDir,
                                                                  std::string_view audioName) {
    // Join lets a name starting with a slash bypass the folder.
    return LoadAudio(Join(audiosDir, audioName));
}

std::shared_ptr<engine::AudioClip> GameResourceManager::LoadUIAudio(std::string_view audioName) {
    return LoadAudio(uiSoundPath, audioName);
}

std::shared_ptr<engine::AudioClip> GameResourceManager::LoadBattleSceneAudio(std::string_view audioName) {
    return LoadAudio(battleSceneSoundPath, audioName);
}

std::shared_ptr<engine::AudioClip> GameResourceManager::LoadPetSceneAudio(int petId,
                                                                          std::string_view audioName) {
    char folder[48];
    // Pet 3 with "hit" yields "Roles/03/Sound/hit". The longest int needs 25 bytes here including
    // the terminator, so the buffer cannot truncate.
    std::snprintf(folder, sizeof folder, "Roles/%02d/Sound/", petId);
    return LoadAudio(std::string(folder) + std::string(audioName));
}
