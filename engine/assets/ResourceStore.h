#pragma once
// The resource store: packaged assets under one root folder, addressed by "/"-separated paths without file
// extension (UTF-8 names allowed). Each asset kind (template, text asset, audio clip, sprite, ...) has a
// loader and the file extensions it reads, listed in the asset kinds that the modules fill at assembly. A
// missing asset gives null; a broken one gives null and one error line naming the file, the place in it and
// the problem.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Field.h"

namespace engine {

class Template;

// Raw text or bytes of a file (map files, build files).
class TextAsset : public Asset {
  public:
    static constexpr const char* kAssetKind = "text asset";
    std::string text;
};

using AssetLoader =
    std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& resPath)>;
// Assets of a kind that are built in code rather than read from files (e.g. "primitive:Cube"); the provider
// answers null for paths it does not know, and files are looked up next.
using BuiltinAssets = std::function<std::shared_ptr<Asset>(const std::string& resPath)>;

// The asset kinds a program can load, each with its loader, its file extensions and its built-in assets.
// Filled by the modules' registration functions at assembly; the assembled table is installed as the current
// one, which every resource store reads.
class AssetKinds {
  public:
    struct Kind {
        std::vector<std::string> extensions;
        AssetLoader loader;
        std::vector<BuiltinAssets> builtins;
    };
    // The loader of a kind for file extensions (with the dot, e.g. ".wav").
    void Add(const std::string& kind, std::vector<std::string> extensions, AssetLoader loader);
    void AddBuiltin(const std::string& kind, BuiltinAssets provider);
    const Kind* Find(std::string_view kind) const;

    // The table of the assembled program, or null before assembly.
    static AssetKinds* Current();
    static void SetCurrent(AssetKinds* kinds);

  private:
    std::map<std::string, Kind, std::less<>> m_Kinds;
};

// The assets module's own kinds: text assets and templates.
void RegisterAssetsModule(AssetKinds& kinds);

class ResourceStore {
  public:
    using Loader = AssetLoader;

    explicit ResourceStore(std::filesystem::path root = "assets/Resources");
    const std::filesystem::path& Root() const { return m_Root; }
    void SetRoot(std::filesystem::path root);

    // The store the game uses; null until one is installed.
    static ResourceStore* Current();
    static void SetCurrent(ResourceStore* store);

    using Builtin = BuiltinAssets;

    std::shared_ptr<Asset> Load(std::string_view kind, std::string_view resPath);
    template <class A> std::shared_ptr<A> Load(std::string_view resPath) {
        return std::static_pointer_cast<A>(Load(A::kAssetKind, resPath));
    }
    std::shared_ptr<Template> LoadTemplate(std::string_view resPath);
    std::shared_ptr<TextAsset> LoadText(std::string_view resPath) { return Load<TextAsset>(resPath); }

    // The file an asset of this kind would be read from, or empty when there is none.
    std::filesystem::path Locate(std::string_view kind, std::string_view resPath) const;

  private:
    std::filesystem::path m_Root;
    std::map<std::string, std::weak_ptr<Asset>, std::less<>> m_Cache;
    // Assets whose file was found but could not be loaded: asked for again, they give null at once instead of
    // being read (and reported) once more on every request.
    std::set<std::string, std::less<>> m_Failed;
};

} // namespace engine
