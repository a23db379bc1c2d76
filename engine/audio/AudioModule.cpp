/*
 * Registers the audio components, the AudioSource methods that can be called by name, and the
 * loader for clip files.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioModule(TypeRegistry& types, AssetKinds& kinds) {
    types.Add<AudioListener>();
    types.Add<AudioSource>();
    types.AddMethod<AudioSource>("Play", &AudioSource::Play);
    types.AddMethod<AudioSource>("Stop", &AudioSource::Stop);
    types.AddMethod<AudioSource>("Pause", &AudioSource::Pause);

    // Clips are read from ".wav" and ".ogg" files.
    kinds.Add(AudioClip::kAssetKind, {".wav", ".ogg"},
              [](const std::filesystem::path& file, const std::string&) {
                  // LoadFile has already logged any failure, and its null passes through the cast
                  // unchanged.
                  return std::static_pointer_cast<Asset>(AudioClip::LoadFile(file));
              });
}

} // namespace engine
