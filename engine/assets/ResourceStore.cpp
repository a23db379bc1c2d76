/*
 * Finds and loads assets by kind and path. A request tries the live cache, then the remembered
 * failures, the kind's built-in providers and last a file under the root. The cache holds weak
 * references, so an asset lives only as long as someone else keeps it. The kinds table and the
 * current store are plain global pointers, and the table must be installed before anything can
 * load.
 */
#include "engine/assets/ResourceStore.h"

#include <new>

#include "engine/assets/Template.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Neither pointer owns its target: whoever installs one keeps the object alive until it is
// replaced or cleared.
ResourceStore* g_Current = nullptr;
AssetKinds* g_Kinds = nullptr;

const AssetKinds::Kind* FindKind(std::string_view kind) {
    if (!g_Kinds) {
        LogError("resource store: no asset kinds are assembled (loading a " + std::string(kind) + ")");
        return nullptr;
    }
    return g_Kinds->Find(kind);
}

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    return ReadOutsideFile(file, out);
}

// Resource paths are relative and stay inside the root: no "..", no absolute paths, no empty path.
bool SafeRelative(std::string_view resPath) {
    if (resPath.empty() || resPath.front() == '/' || resPath.front() == '\\')
        return false;
    std::filesystem::path p{std::string(resPath)};
    // Compares whole path components, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}
} // namespace

void RegisterAssetsModule(AssetKinds& kinds) {
    // The order of the extensions is their priority, because Locate takes the first file that
    // exists: "x.bytes" hides "x.txt".
    kinds.Add(TextAsset::kAssetKind, {".bytes", ".txt", ".json"},
              [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
                  auto t = std::make_shared<TextAsset>();
                  if (!ReadFile(file, t->text))
                      return nullptr;
                  return t;
              });
    kinds.Add(Template::kAssetKind, {".prefab"},
              [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
                  std::string text;
                  if (!ReadFile(file, text)) {
                      LogError("template \"" + resPath + "\": cannot read " + file.string());
                      return nullptr;
                  }
                  return Template::Parse(text, resPath + ".prefab", ResourceStore::Current());
              });
}

void AssetKinds::Add(const std::string& kind, std::vector<std::string> extensions, AssetLoader loader) {
    // Creates the entry or reuses the one AddBuiltin made, so the two can be called in either
    // order; a second Add replaces the loader and extensions but keeps the providers.
    Kind& k = m_Kinds[kind];
    k.extensions = std::move(extensions);
    k.loader = std::move(loader);
}

void AssetKinds::AddBuiltin(const std::string& kind, BuiltinAssets provider) {
    m_Kinds[kind].builtins.push_back(std::move(provider));
}

const AssetKinds::Kind* AssetKinds::Find(std::string_view kind) const {
    auto it = m_Kinds.find(kind);
    return it == m_Kinds.end() ? nullptr : &it->second;
}

AssetKinds* AssetKinds::Current() {
    return g_Kinds;
}

void AssetKinds::SetCurrent(AssetKinds* kinds) {
    g_Kinds = kinds;
}

ResourceStore::ResourceStore(std::filesystem::path root) : m_Root(std::move(root)) {}

void ResourceStore::SetRoot(std::filesystem::path root) {
    m_Root = std::move(root);
    // Cache keys do not contain the root, so entries from the old folder would otherwise answer
    // for the new one.
    m_Cache.clear();
    m_Failed.clear();
}

ResourceStore* ResourceStore::Current() {
    return g_Current;
}
void ResourceStore::SetCurrent(ResourceStore* store) {
    g_Current = store;
}

std::filesystem::path ResourceStore::Locate(std::string_view kind, std::string_view resPath) const {
    const AssetKinds::Kind* k = g_Kinds ? g_Kinds->Find(kind) : nullptr;
    if (!k || !SafeRelative(resPath))
        return {};
    std::filesystem::path base = m_Root / std::filesystem::path(std::string(resPath));
    std::error_code ec;
    for (const std::string& ext : k->extensions) {
        std::filesystem::path f = base;
        // Appends to the file name instead of replacing an extension: "icon.v2" becomes
        // "icon.v2.json".
        f += ext;
        if (std::filesystem::is_regular_file(f, ec))
            return f;
    }
    return {};
}

std::shared_ptr<Asset> ResourceStore::Load(std::string_view kind, std::string_view resPath) {
    const AssetKinds::Kind* k = FindKind(kind);
    if (!k) {
        // With no table installed, FindKind has already logged the problem.
        if (g_Kinds)
            LogError("resource store: unknown asset kind \"" + std::string(kind) + "\"");
        return nullptr;
    }
    // The line break keeps kind and path apart, so "ab" + "c" and "a" + "bc" get different keys.
    std::string key = std::string(kind) + "\n" + std::string(resPath);
    // An entry whose asset has been released fails to lock; the load then goes on and overwrites
    // it.
    if (auto it = m_Cache.find(key); it != m_Cache.end())
        if (auto live = it->second.lock())
            return live;
    if (m_Failed.count(key))
        return nullptr;
    // Built-in assets win over files and are not cached here, so the provider is asked on each
    // request.
    for (const Builtin& b : k->builtins)
        if (std::shared_ptr<Asset> a = b(std::string(resPath))) {
            a->assetPath = std::string(resPath);
            return a;
        }
    if (!k->loader)
        return nullptr;
    std::filesystem::path file = Locate(kind, resPath);
    if (file.empty())
        return nullptr;
    ResourceStore* prev = g_Current;
    g_Current = this; // nested loads (templates inside templates) read from this store
    std::shared_ptr<Asset> a;
    try {
        a = k->loader(file, std::string(resPath));
    } catch (const std::bad_alloc&) {
        // Running out of memory is not recorded in m_Failed, so a later request tries again.
        g_Current = prev;
        ReportOutOfMemory("loading " + std::string(kind) + " \"" + std::string(resPath) + "\"");
        return nullptr;
    }
    g_Current = prev;
    if (!a) {
        m_Failed.insert(key);
        return nullptr;
    }
    a->assetPath = std::string(resPath);
    m_Cache[key] = a;
    return a;
}

std::shared_ptr<Template> ResourceStore::LoadTemplate(std::string_view resPath) {
    return Load<Template>(resPath);
}

} // namespace engine
