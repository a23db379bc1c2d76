/*
 * Checks the synthesised sounds in three ways, each driven by the catalogue of clips. The first
 * test renders each clip afresh and compares the bytes with the file in the assets folder. The
 * second loads those same files through the engine's own loader and checks channels, rate, length
 * and how the samples start and end. The third goes from a fixed list of clip names back to the
 * catalogue, without touching any file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tools/SoundSynth/SoundSynthesis.h"

namespace {

std::string CommittedPath(const synth::Clip& clip) {
    return std::string(HOPPING_SOURCE_DIR) + "/assets/Resources/" + clip.Path();
}

// A file that can't be opened gives an empty vector rather than an error, so callers must check
// the size before they index into it.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Rebuilding the sounds must give the committed files; otherwise run SoundSynth and commit its output.
TEST(SoundSynthTest, CommittedSoundsMatchAFreshRendering) {
    for (const synth::Clip& clip : synth::Catalogue()) {
        SCOPED_TRACE(clip.Path());
        const std::vector<uint8_t> fresh = synth::Render(clip);
        const std::vector<uint8_t> committed = ReadFile(CommittedPath(clip));
        // Ends the test at once on a mismatch, since the loop below indexes both buffers by the
        // size of the fresh one.
        ASSERT_EQ(committed.size(), fresh.size());
        ASSERT_TRUE(std::equal(fresh.begin(), fresh.begin() + 44, committed.begin()));
        // One step of rounding is allowed, for maths libraries that differ in the last bit.
        int worst = 0;
        // The first 44 bytes had to match exactly; from there on, each pair of bytes is one
        // sample, low byte first.
        for (size_t i = 44; i + 1 < fresh.size(); i += 2) {
            // The cast brings the sign back: bytes FF FF join to 65535 and become -1, one step
            // from 0 instead of 65535.
            int a = static_cast<int16_t>(fresh[i] | (fresh[i + 1] << 8));
            int b = static_cast<int16_t>(committed[i] | (committed[i + 1] << 8));
            worst = std::max(worst, std::abs(a - b));
        }
        EXPECT_LE(worst, 1);
    }
}

TEST(SoundSynthTest, CommittedSoundsLoadAsShortClipsAndAMusicLoop) {
    for (const synth::Clip& clip : synth::Catalogue()) {
        SCOPED_TRACE(clip.Path());
        engine::LogCapture log;
        auto loaded = engine::AudioClip::LoadFile(CommittedPath(clip));
        ASSERT_TRUE(loaded) << log.All();
        EXPECT_EQ(loaded->Channels(), 1);
        const bool music = clip.folder == "Music";
        EXPECT_EQ(loaded->SampleRate(), music ? synth::kMusicRate : synth::kEffectRate);
        if (music) {
            EXPECT_GE(loaded->Length(), 20.0);
            EXPECT_LE(loaded->Length(), 40.0);
            // A seamless loop: the jump from the last sample to the first is like any other step.
            const auto& s = loaded->Samples();
            // The limit comes from the clip itself: if its widest step between neighbours is 900,
            // a jump of 900 at the seam passes and 901 fails.
            int widest = 0;
            for (size_t i = 1; i < s.size(); ++i)
                widest = std::max(widest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), widest);
        } else {
            EXPECT_GT(loaded->Length(), 0.05);
            EXPECT_LT(loaded->Length(), 3.0);
            // Starting and ending on silence keeps an effect from clicking when it begins or
            // stops.
            EXPECT_EQ(loaded->Samples().front(), 0);
            EXPECT_EQ(loaded->Samples().back(), 0);
        }
    }
}

TEST(SoundSynthTest, EveryGameClipNameHasASound) {
    // Clips played from the UI folder or the battle folder, and the battle music.
    const char* paths[] = {
        "Shared/UI/Sound/sound_click_ui",
        "Shared/UI/Sound/sound_button_click_ui",
        "Shared/UI/Sound/sfx_button_030",
        "Shared/UI/Sound/sound_grow_ui",
        "Shared/UI/Sound/sound_coin",
        "Shared/UI/Sound/sound_star_pop",
        "Shared/UI/Sound/sound_coin_tick",
        "Shared/UI/Sound/power_up",
        "Shared/UI/Sound/MUS_SYS_shield",
        "B_Battle/Battle/SceneSound/me_win",
        "B_Battle/Battle/SceneSound/me_lose",
        "B_Battle/Battle/SceneSound/sound_swamp",
        "B_Battle/Battle/SceneSound/sound_sand",
        "B_Battle/Battle/SceneSound/sound_water",
        "B_Battle/Battle/SceneSound/sound_blocks",
        "B_Battle/Battle/SceneSound/sound_jump",
        "Music/pw_battle_01",
    };
    const auto catalogue = synth::Catalogue();
    for (const char* path : paths) {
        auto found = std::count_if(catalogue.begin(), catalogue.end(),
                                   [&](const synth::Clip& c) { return c.folder + "/" + c.name == path; });
        // Exactly one: 0 means the name is missing, 2 that two entries share it.
        EXPECT_EQ(found, 1) << path;
    }
}
