#include "engine/assets/ResourceStore.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Kind {
    std::vector<std::string> extensions;
    ResourceStore::Loader loader;
    std::vector<ResourceStore::Builtin> builtins;
};
std::map<std::string, Kind, std::less<>>& Kinds() {
    static std::map<std::string, Kind, std::less<>> k;
    return k;
}
ResourceStore* g_Current = nullptr;

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Resource paths are relative and stay inside the root: no "..", no absolute paths, no empty path.
bool SafeRelative(std::string_view resPath) {
    if (resPath.empty() || resPath.front() == '/' || resPath.front() == '\\')
        return false;
    std::filesystem::path p{std::string(resPath)};
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}

[[maybe_unused]] const bool s_BuiltIn = [] {
    ResourceStore::RegisterKind(
        TextAsset::kAssetKind, {".bytes", ".txt", ".json"},
        [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
            auto t = std::make_shared<TextAsset>();
            if (!ReadFile(file, t->text))
                return nullptr;
            return t;
        });
    ResourceStore::RegisterKind(
        Template::kAssetKind, {".prefab"},
        [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
            std::string text;
            if (!ReadFile(file, text)) {
                LogError("template \"" + resPath + "\": cannot read " + file.string());
                return nullptr;
            }
            return Template::Parse(text, resPath + ".prefab", ResourceStore::Current());
        });
    return true;
}();
} // namespace

ResourceStore::ResourceStore(std::filesystem::path root) : m_Root(std::move(root)) {}

void ResourceStore::SetRoot(std::filesystem::path root) {
    m_Root = std::move(root);
    m_Cache.clear();
    m_Failed.clear();
}

ResourceStore* ResourceStore::Current() {
    return g_Current;
}
void ResourceStore::SetCurrent(ResourceStore* store) {
    g_Current = store;
}

void ResourceStore::RegisterKind(const std::string& kind, std::vector<std::string> extensions,
                                 Loader loader) {
    Kind& k = Kinds()[kind];
    k.extensions = std::move(extensions);
    k.loader = std::move(loader);
}

void ResourceStore::RegisterBuiltin(const std::string& kind, Builtin provider) {
    Kinds()[kind].builtins.push_back(std::move(provider));
}

std::filesystem::path ResourceStore::Locate(std::string_view kind, std::string_view resPath) const {
    auto it = Kinds().find(kind);
    if (it == Kinds().end() || !SafeRelative(resPath))
        return {};
    std::filesystem::path base = m_Root / std::filesystem::path(std::string(resPath));
    std::error_code ec;
    for (const std::string& ext : it->second.extensions) {
        std::filesystem::path f = base;
        f += ext;
        if (std::filesystem::is_regular_file(f, ec))
            return f;
    }
    return {};
}

std::shared_ptr<Asset> ResourceStore::Load(std::string_view kind, std::string_view resPath) {
    auto k = Kinds().find(kind);
    if (k == Kinds().end()) {
        LogError("resource store: unknown asset kind \"" + std::string(kind) + "\"");
        return nullptr;
    }
    std::string key = std::string(kind) + "\n" + std::string(resPath);
    if (auto it = m_Cache.find(key); it != m_Cache.end())
        if (auto live = it->second.lock())
            return live;
    if (m_Failed.count(key))
        return nullptr;
    for (const Builtin& b : k->second.builtins)
        if (std::shared_ptr<Asset> a = b(std::string(resPath))) {
            a->assetPath = std::string(resPath);
            return a;
        }
    if (!k->second.loader)
        return nullptr;
    std::filesystem::path file = Locate(kind, resPath);
    if (file.empty())
        return nullptr;
    ResourceStore* prev = g_Current;
    g_Current = this; // nested loads (templates inside templates) read from this store
    std::shared_ptr<Asset> a = k->second.loader(file, std::string(resPath));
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
