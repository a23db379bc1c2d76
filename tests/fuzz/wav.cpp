// WAV files: a clip that decodes has a channel count and rate in range and whole frames.
#include "tests/fuzz/ClipFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return CheckDecodedClip(data, size, "fuzz.wav");
}
