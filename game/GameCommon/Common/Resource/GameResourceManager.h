#pragma once
// The game's one entry for loading packaged assets by resource path: it drops file extensions, refuses
// project-tree paths, reports failed loads in the engine's log, and offers loaders with fixed folders.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"

namespace engine {
class AudioClip;
class Sprite;
} // namespace engine

class GameResourceManager {
  public:
    static inline const std::string rolesTemplatesPath = "Roles";
    static inline const std::string skillIconsPath = "Shared/UI/Sprites/Icons/SkillIcons";
    static inline const std::string itemIconsPath = "Shared/UI/Sprites/ItemIcon";
    static inline const std::string otherIconsPath = "Shared/UI/Sprites/OtherIcon";
    static inline const std::string fontPath = "Font";
    static inline const std::string uiSoundPath = "Shared/UI/Sound";
    static inline const std::string battleSceneSoundPath = "B_Battle/Battle/SceneSound";
    static inline const std::string battleEffectPath = "Scene/Battle/特效";
    static inline const std::string rankIconsPath = "Shared/UI/Sprites/RankIcons";
    static inline const std::string petIconsPath = "Icons/PetIcons";
    static inline const std::string propIconsPath = "Icons/PropIcons";
    static inline const std::string goodsIconsPath = "Icons/GoodsIcons";
    static inline const std::string skinIconsPath = "Icons/SkinIcons";
    static inline const std::string itemDirPath = "B_Battle/Battle/Ball";
    static inline const std::string hitFX = "B_Battle/Battle/Effects/tongyongbaodian";
    static inline const std::string tipsInfo = "Scene/Common/UI/TipsInfo.prefab";
    static inline const std::string scaleTips = "Scene/Common/UI/ScaleTips.prefab";
    static inline const std::string sceneLoadingAnimPath = "UI/Prefabs/Common/NormalSceneLoadingAnim.prefab";
    static inline const std::string mainSceneUIChangeAnimPath =
        "UI/Prefabs/Common/MainSceneUIChangeAnim.prefab";
    static inline const std::string blackSceneLoadingAnimPath =
        "UI/Prefabs/Common/BlackSceneLoadingAnimPath.prefab";
    static inline const std::string fakeLoadingAnimPath = "UI/Prefabs/Common/FakeSceneLoadingAnim";
    static inline const std::string audioSourceTemPath = "Shared/Prefabs/AudioSource.prefab";
    static inline const std::string homeSceneMusic = "Music/pw_home_01";
    static inline const std::string battleSceneMusic = "Music/pw_battle_01";

    // The path as the resource store wants it: the last element's extension removed everywhere it occurs.
    // Returns false for pooled loads and project-tree paths (containing "Assets"), which load nothing.
    static bool NormalisePath(std::string_view resPath, bool usePool, std::string& out);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view resPath, bool usePool = false, bool clear = false) {
        (void)clear;
        std::string path;
        if (!NormalisePath(resPath, usePool, path))
            return nullptr;
        engine::ResourceStore* store = engine::ResourceStore::Current();
        std::shared_ptr<T> asset = store ? store->Load<T>(path) : nullptr;
        if (!asset)
            engine::LogError("Load failed  filePath: " + path);
        return asset;
    }

    // A template, with or without ".prefab".
    static std::shared_ptr<engine::Template> LoadTemplate(std::string_view assetPath);
    // The component C on the root of a template (to clone with Scene::CloneComponent), or null.
    template <class C> static C* LoadTemplate(std::string_view assetPath) {
        auto t = LoadTemplate(assetPath);
        return t ? t->Root()->GetExact<C>() : nullptr;
    }

    static std::shared_ptr<engine::AudioClip> LoadUIAudio(std::string_view audioName);
    static std::shared_ptr<engine::AudioClip> LoadBattleSceneAudio(std::string_view audioName);
    static std::shared_ptr<engine::AudioClip> LoadPetSceneAudio(int petId, std::string_view audioName);
    static std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view path);

    static std::string GetRoleTemplatePath(int roleId);

    static std::shared_ptr<engine::Sprite> LoadRoleIcon(int roleId);
    static std::shared_ptr<engine::Sprite> LoadRoleSkinIcon(int skinId);
    static std::shared_ptr<engine::Sprite> LoadSkillIcon(int skillId);
    static std::shared_ptr<engine::Sprite> LoadPropIcon(int propId);
    static std::shared_ptr<engine::Sprite> LoadGoodsIcon(std::string_view goodsId);
    static std::shared_ptr<engine::Sprite> LoadOtherIcon(std::string_view spriteName);
    static std::shared_ptr<engine::Sprite> LoadRankIcon(int rank);

    // Joins a folder and a name with "/"; a name that is itself absolute replaces the folder.
    static std::string Join(std::string_view folder, std::string_view name);
    // Drops the extension of the last path element (the folder part stays).
    static std::string DropLastExtension(std::string_view path);

  private:
    static std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view audiosDir,
                                                        std::string_view audioName);
    static std::shared_ptr<engine::Sprite> LoadSprite(std::string_view folderPath,
                                                      std::string_view spriteName);
};
