#pragma once
// Shared by the sound-file fuzz targets: a clip that decodes has a channel count and rate in range and whole
// frames, and its last sample can be read.
#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

inline int CheckDecodedClip(const uint8_t* data, size_t size, const char* name) {
    auto clip = engine::AudioClip::FromMemory(data, size, name);
    if (!clip)
        return 0;
    FUZZ_REQUIRE(clip->Channels() >= 1 && clip->Channels() <= 8);
    FUZZ_REQUIRE(clip->SampleRate() > 0);
    FUZZ_REQUIRE(clip->Samples().size() % static_cast<size_t>(clip->Channels()) == 0);
    if (clip->FrameCount() > 0)
        clip->Sample(clip->FrameCount() - 1, clip->Channels());
    return 0;
}
