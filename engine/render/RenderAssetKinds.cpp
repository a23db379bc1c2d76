// Makes materials (".mat" JSON files) and meshes ("primitive:Cube", "primitive:Sphere", ...) loadable from
// the resource store.
#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
// The lambda is called once during static initialisation, and its two registrations are what
// matter. The bool only gives them a place to run before main, and nothing reads it.
[[maybe_unused]] const bool s_Registered = [] {
    ResourceStore::RegisterKind(
        Material::kAssetKind, {".mat"},
        [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
            std::string text, error;
            if (!ReadOutsideFile(file, text, &error)) {
                LogError("material \"" + resPath + ".mat\": the file " + error);
                return nullptr;
            }
            // Json::parse throws on malformed text. Catching it here turns a bad file into a log
            // line and a null result, the same outcome as an unreadable file.
            Json j;
            try {
                j = Json::parse(text);
            } catch (const Json::exception& e) {
                LogError("material \"" + resPath + ".mat\": not valid JSON (" + e.what() + ")");
                return nullptr;
            }
            // A null result comes with its reason in `error`, which is logged below. The null is
            // then returned, so one return serves both success and failure.
            auto m = Material::FromJson(j, error);
            if (!m)
                LogError("material \"" + resPath + ".mat\": " + error);
            return m;
        });
    ResourceStore::RegisterBuiltin(Mesh::kAssetKind,
                                   [](const std::string& resPath) -> std::shared_ptr<Asset> {
                                       // Names must match whole and in exact case:
                                       // "primitive:Cube" gives the cube, while "primitive:cube"
                                       // matches no row and falls through to the null below, with
                                       // no log line from here.
                                       static const std::pair<const char*, PrimitiveKind> kinds[] = {
                                           {"primitive:Cube", PrimitiveKind::Cube},
                                           {"primitive:Sphere", PrimitiveKind::Sphere},
                                           {"primitive:Capsule", PrimitiveKind::Capsule},
                                           {"primitive:Cylinder", PrimitiveKind::Cylinder},
                                           {"primitive:Quad", PrimitiveKind::Quad}};
                                       for (auto& [name, kind] : kinds)
                                           if (resPath == name)
                                               return Mesh::Primitive(kind);
                                       return nullptr;
                                   });
    return true;
}();
} // namespace
} // namespace engine
