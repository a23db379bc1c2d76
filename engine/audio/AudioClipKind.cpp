// Makes audio clips loadable from the resource store (".wav" and ".ogg" files).
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"

namespace {
[[maybe_unused]] const bool s_Registered = [] {
    engine::ResourceStore::RegisterKind(engine::AudioClip::kAssetKind, {".wav", ".ogg"},
                                        [](const std::filesystem::path& file, const std::string&) {
                                            return std::static_pointer_cast<engine::Asset>(
                                                engine::AudioClip::LoadFile(file));
                                        });
    return true;
}();
} // namespace
