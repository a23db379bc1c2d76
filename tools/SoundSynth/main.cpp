// Writes the game's sound effects and music as WAV files under the resource folder (default
// assets/Resources, or the folder given as the only argument).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/SoundSynth/SoundSynthesis.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [resource folder]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : "assets/Resources";
    for (const synth::Clip& clip : synth::Catalogue()) {
        const std::filesystem::path path = root / clip.Path();
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const synth::Track track = clip.make();
        const std::vector<uint8_t> bytes = synth::EncodeWav(track.ToPcm(), track.Rate());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%-45s %7.3f s %9zu bytes\n", clip.Path().c_str(), track.Seconds(), bytes.size());
    }
    return 0;
}
