// WAV files: a clip that decodes has a channel count and rate in range and whole frames.
#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = engine::AudioClip::FromMemory(data, size, "fuzz.wav");
    if (!clip)
        return 0;
    FUZZ_REQUIRE(clip->Channels() >= 1 && clip->Channels() <= 8);
    FUZZ_REQUIRE(clip->SampleRate() > 0);
    FUZZ_REQUIRE(clip->Samples().size() % static_cast<size_t>(clip->Channels()) == 0);
    if (clip->FrameCount() > 0)
        clip->Sample(clip->FrameCount() - 1, clip->Channels());
    return 0;
}
