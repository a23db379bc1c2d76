// Makes sprites (PNG image files, with an optional ".sprite.json" sidecar) loadable from the resource store.
#include "engine/assets/ResourceStore.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {
[[maybe_unused]] const bool s_Registered = [] {
    ResourceStore::RegisterKind(
        Sprite::kAssetKind, {".png"},
        [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
            auto s = Sprite::Load(file.string());
            if (s)
                s->assetPath = resPath;
            return s;
        });
    return true;
}();
} // namespace
} // namespace engine
