/*
 * Builds short sound effects and one music loop from code and turns them into 16-bit mono WAV
 * bytes. Each recipe creates a Track of fixed length, adds notes and noise bursts at times in
 * seconds, may apply echo or reverb, and calls Finish last. Catalogue pairs a folder and a name
 * with each recipe, and Render runs one recipe and hands its samples and rate to EncodeWav. The
 * recipes share no state, so clips can be rendered in any order.
 */
#include "tools/SoundSynth/SoundSynthesis.h"

namespace synth {

namespace {

// ---- the clips --------------------------------------------------------------------------------------------

Track UiClick() {
    // The length is fixed before anything is added; the longest layer here ends at 0.08 s, inside
    // the 0.09 s track.
    Track t(kEffectRate, 0.09);
    t.Add(Note{0, 0.06, 2200, 1400, 0.8f, Wave::Sine, 0.001, 0.016, 0.01});
    t.Add(Note{0, 0.08, 1100, 0, 0.3f, Wave::Sine, 0.001, 0.025, 0.02});
    t.Add(Burst{0, 0.006, 0.35f, 0.0005, 0.002, 7000, 1500, 11});
    t.Finish(0.7f);
    return t;
}

Track ButtonClick() {
    Track t(kEffectRate, 0.16);
    t.Add(Note{0, 0.12, 880, 660, 0.7f, Wave::Triangle, 0.002, 0.035, 0.03});
    t.Add(Note{0, 0.08, 1320, 0, 0.25f, Wave::Sine, 0.001, 0.025, 0.02});
    t.Add(Note{0, 0.09, 190, 120, 0.45f, Wave::Sine, 0.002, 0.03, 0.02});
    t.Add(Burst{0, 0.008, 0.3f, 0.0005, 0.003, 6000, 1200, 12});
    t.Finish(0.75f);
    return t;
}

// The second note is five semitones above the first. Both are over by 0.20 s, which leaves 0.15 s
// of the track for the echo.
Track SoftTick() {
    Track t(kEffectRate, 0.35);
    t.Add(Note{0, 0.12, MidiToHz(91), 0, 0.6f, Wave::Sine, 0.001, 0.04, 0.03});
    t.Add(Note{0.06, 0.14, MidiToHz(96), 0, 0.5f, Wave::Sine, 0.001, 0.045, 0.03});
    t.Echo(0.09, 0.3f, 0.45f);
    t.Finish(0.6f);
    return t;
}

// A C major arpeggio over two octaves. Starts are 0.045 s apart and the level drops from 0.5 to
// 0.3, so the last note sounds from 0.225 to 0.385 s.
Track GrowUi() {
    Track t(kEffectRate, 0.55);
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i)
        t.Add(Note{0.045 * i, 0.16, MidiToHz(notes[i]), 0, 0.5f - 0.04f * i, Wave::Triangle, 0.003, 0.06,
                   0.04});
    t.Echo(0.07, 0.25f, 0.35f);
    t.Finish(0.65f);
    return t;
}

// The first note lasts 0.075 s but the second enters at 0.07 s, so the two overlap slightly
// instead of leaving a gap. Note 100 is a faint octave above note 88.
Track Coin() {
    Track t(kEffectRate, 0.6);
    t.Add(Note{0, 0.075, MidiToHz(83), 0, 0.5f, Wave::SoftSquare, 0.002, 0, 0.01});
    t.Add(Note{0.07, 0.45, MidiToHz(88), 0, 0.5f, Wave::SoftSquare, 0.002, 0.12, 0.1});
    t.Add(Note{0.07, 0.45, MidiToHz(100), 0, 0.08f, Wave::Sine, 0.002, 0.08, 0.1});
    t.Reverb(0.2f, 0.6f, 0.55f);
    t.Finish(0.55f);
    return t;
}

// A star landing in its slot: a quick upward flick and a bright bell; played a step higher for each star.
Track StarPop() {
    Track t(kEffectRate, 0.42);
    t.Add(Note{0, 0.09, MidiToHz(84), MidiToHz(91), 0.45f, Wave::Triangle, 0.002, 0.04, 0.02});
    t.Add(Note{0.04, 0.32, MidiToHz(96), 0, 0.3f, Wave::Sine, 0.002, 0.09, 0.08});
    t.Add(Note{0.04, 0.28, MidiToHz(103), 0, 0.08f, Wave::Sine, 0.002, 0.06, 0.08});
    t.Add(Burst{0, 0.02, 0.12f, 0.001, 0.006, 9000, 3000, 71});
    t.Echo(0.06, 0.2f, 0.3f);
    t.Finish(0.6f);
    return t;
}

// A coin reaching the counter: a short bright blip, light enough to repeat quickly.
Track CoinTick() {
    Track t(kEffectRate, 0.16);
    t.Add(Note{0, 0.05, MidiToHz(95), 0, 0.45f, Wave::SoftSquare, 0.001, 0.015, 0.01});
    t.Add(Note{0.03, 0.12, MidiToHz(100), 0, 0.35f, Wave::Sine, 0.001, 0.035, 0.03});
    t.Finish(0.5f);
    return t;
}

// The sweep climbs two octaves, 220 to 880 Hz, while four sparkles enter from 0.2 s at 0.12 s
// steps; the last ends at 0.76 s.
Track PowerUp() {
    Track t(kEffectRate, 0.85);
    t.Add(Note{0, 0.62, 220, 880, 0.5f, Wave::Triangle, 0.02, 0, 0.15, 9, 0.3});
    const int sparkle[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        t.Add(Note{0.2 + 0.12 * i, 0.2, MidiToHz(sparkle[i]), 0, 0.22f, Wave::Sine, 0.002, 0.06, 0.08});
    t.Echo(0.11, 0.25f, 0.3f);
    t.Finish(0.6f);
    return t;
}

// An A major chord whose notes enter 0.02 s apart, with a quieter tone an octave above its top
// note.
Track Shield() {
    Track t(kEffectRate, 1.25);
    const int chord[] = {69, 73, 76, 81};
    for (int i = 0; i < 4; ++i)
        t.Add(Note{0.02 * i, 1.05, MidiToHz(chord[i]), 0, 0.22f, Wave::Sine, 0.15, 0, 0.6, 6, 0.08});
    t.Add(Note{0.1, 0.95, MidiToHz(93), 0, 0.1f, Wave::Sine, 0.2, 0, 0.5, 11, 0.25});
    t.Reverb(0.35f, 1.f, 0.7f);
    t.Finish(0.55f);
    return t;
}

// Three rising notes lead to the held top C at 0.36 s, which is 3 * 0.12. The chord and bass share
// that start, so a change to the spacing must move them too.
Track Win() {
    Track t(kEffectRate, 2.3);
    const int rise[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        t.Add(Note{0.12 * i, 0.4, MidiToHz(rise[i]), 0, 0.45f, Wave::Triangle, 0.004, 0.2, 0.1});
    t.Add(Note{0.36, 1.3, MidiToHz(84), 0, 0.45f, Wave::Triangle, 0.006, 0.8, 0.5, 5.5, 0.12});
    for (int n : {72, 76, 79})
        t.Add(Note{0.36, 1.5, MidiToHz(n), 0, 0.16f, Wave::Sine, 0.05, 0, 0.8});
    t.Add(Note{0.36, 1.4, MidiToHz(48), 0, 0.25f, Wave::Sine, 0.01, 0.7, 0.5});
    t.Add(Note{0.5, 0.35, MidiToHz(91), 0, 0.15f, Wave::Sine, 0.002, 0.1, 0.1});
    t.Add(Note{0.62, 0.45, MidiToHz(96), 0, 0.13f, Wave::Sine, 0.002, 0.14, 0.15});
    t.Reverb(0.3f, 1.1f, 0.72f);
    t.Finish(0.7f);
    return t;
}

// Falls by semitones every 0.3 s to a held note at 0.9 s (3 * 0.3). Each of the first three lasts
// 0.34 s and so runs into the next.
Track Lose() {
    Track t(kEffectRate, 1.9);
    const int fall[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        t.Add(Note{0.3 * i, 0.34, MidiToHz(fall[i]), 0, 0.45f, Wave::Triangle, 0.01, 0.3, 0.08});
    t.Add(Note{0.9, 0.85, MidiToHz(64), 0, 0.45f, Wave::Triangle, 0.01, 0.6, 0.35, 4.5, 0.15});
    t.Add(Note{0.9, 0.9, MidiToHz(48), 0, 0.22f, Wave::Sine, 0.02, 0.5, 0.4});
    t.Reverb(0.3f, 1.f, 0.65f);
    t.Finish(0.6f);
    return t;
}

// Four bubbles at uneven times, each gliding upward and each pitched higher than the one before:
// the first goes from 140 to 330 Hz, the last from 215 to 450 Hz.
Track Swamp() {
    Track t(kEffectRate, 0.75);
    const double at[] = {0, 0.13, 0.29, 0.45};
    const float amp[] = {0.55f, 0.4f, 0.5f, 0.3f};
    for (int i = 0; i < 4; ++i)
        t.Add(Note{at[i], 0.09, 140.0 + 25 * i, 330.0 + 40 * i, amp[i], Wave::Sine, 0.006, 0.04, 0.02});
    t.Add(Burst{0, 0.6, 0.25f, 0.05, 0.25, 320, 60, 21});
    t.Reverb(0.2f, 0.7f, 0.5f);
    t.Finish(0.6f);
    return t;
}

Track Sand() {
    Track t(kEffectRate, 0.45);
    t.Add(Burst{0, 0.35, 0.6f, 0.015, 0.1, 5000, 800, 31});
    t.Add(Burst{0.08, 0.25, 0.35f, 0.01, 0.07, 3500, 1200, 32});
    t.Finish(0.5f);
    return t;
}

// A noise splash followed by three droplets that get higher and quieter, from 600 to 1400 Hz at
// 0.35 down to 840 to 1800 Hz at 0.21.
Track Water() {
    Track t(kEffectRate, 0.85);
    t.Add(Burst{0, 0.4, 0.6f, 0.004, 0.12, 7000, 900, 41});
    const double at[] = {0.07, 0.2, 0.34};
    for (int i = 0; i < 3; ++i)
        t.Add(Note{at[i], 0.06, 600.0 + 120 * i, 1400.0 + 200 * i, 0.35f - 0.07f * i, Wave::Sine, 0.002,
                   0.025, 0.01});
    t.Reverb(0.3f, 0.8f, 0.6f);
    t.Finish(0.6f);
    return t;
}

Track Blocks() {
    Track t(kEffectRate, 0.5);
    t.Add(Note{0, 0.3, 120, 45, 1.f, Wave::Sine, 0.002, 0.09, 0.05});
    t.Add(Burst{0, 0.15, 0.8f, 0.001, 0.045, 3500, 200, 51});
    t.Add(Note{0, 0.1, 420, 0, 0.3f, Wave::Triangle, 0.001, 0.03, 0.02});
    // The constant seed gives the same scatter on every run. Each pass draws the time first and
    // the level second from this one sequence, so swapping or adding draws changes the later
    // fragments.
    Noise scatter(52);
    for (int i = 0; i < 7; ++i) {
        const double at = 0.03 + 0.22 * scatter.Unit();
        const float amp = 0.18f + 0.2f * scatter.Unit();
        t.Add(Burst{at, 0.05, amp, 0.0005, 0.012, 6500, 1500, 60u + static_cast<uint32_t>(i)});
    }
    t.Reverb(0.15f, 0.6f, 0.45f);
    t.Finish(0.85f);
    return t;
}

// The upper layer runs at exactly twice the lower one's frequency at both ends, so the two rise as
// one sound.
Track Jump() {
    Track t(kEffectRate, 0.3);
    t.Add(Note{0, 0.22, 260, 720, 0.6f, Wave::Sine, 0.005, 0.1, 0.05});
    t.Add(Note{0, 0.2, 520, 1440, 0.12f, Wave::Triangle, 0.005, 0.08, 0.05});
    t.Finish(0.6f);
    return t;
}

// A calm loop in C major: eight bars of C, Am, F, G at 76 beats a minute, a soft pad, a walking bass, a
// quiet arpeggio and a slow melody. The track wraps, so the loop point is seamless.
Track BattleMusic() {
    // Seconds per beat, about 0.789; 32 beats make a loop of about 25.3 s.
    const double beat = 60.0 / 76.0;
    Track t(kMusicRate, 32 * beat, true);
    struct Chord {
        int root;
        int tones[4];
    };
    // Each root is the low note the bass is built on; the four tones serve both the pad and the
    // arpeggio.
    const Chord chords[4] = {
        {36, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 64}}};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar % 4];
        const double at = bar * 4 * beat;
        // Each pad tone is two voices 4 cents below and above pitch, which beat slowly against
        // each other. They last 0.4 s longer than the bar to blend into the next chord; in the
        // last bar that excess depends on the track wrapping.
        for (int tone : c.tones)
            for (double cents : {-4.0, 4.0})
                t.Add(Note{at, 4 * beat + 0.4, MidiToHz(tone + cents / 100), 0, 0.045f, Wave::Triangle, 0.7,
                           0, 0.9});
        // The bass plays the root an octave up, then the fifth above it: 48 and 55 in the C bar.
        t.Add(Note{at, 2 * beat, MidiToHz(c.root + 12), 0, 0.2f, Wave::Sine, 0.02, 1.5, 0.35});
        t.Add(Note{at + 2 * beat, 2 * beat, MidiToHz(c.root + 19), 0, 0.16f, Wave::Sine, 0.02, 1.5, 0.35});
        // Eight half-beat steps an octave above the pad. In the C bar they are 72, 76, 79, 83, 79,
        // 76, 79, 76.
        for (int i = 0; i < 8; ++i)
            t.Add(Note{at + i * beat / 2, 0.9, MidiToHz(c.tones[arpeggio[i]] + 12), 0, 0.05f, Wave::Sine,
                       0.004, 0.28, 0.3});
    }
    struct Tune {
        double beat, beats;
        int note;
    };
    // Start and length are in beats from the top of the loop. Notes follow on without gaps except
    // for a rest at beat 15 and the last half beat.
    const Tune melody[] = {
        {0, 2, 76},     {2, 1, 79},  {3, 1, 81},  {4, 2, 79},    {6, 2, 76},  {8, 1.5, 81},
        {9.5, 0.5, 79}, {10, 1, 77}, {11, 1, 76}, {12, 3, 74},   {16, 1, 76}, {17, 1, 79},
        {18, 2, 84},    {20, 1, 83}, {21, 1, 81}, {22, 2, 76},   {24, 1, 77}, {25, 1, 81},
        {26, 1, 79},    {27, 1, 77}, {28, 2, 74}, {30, 1.5, 71},
    };
    for (const Tune& m : melody) {
        const double length = m.beats * beat;
        t.Add(Note{m.beat * beat, length, MidiToHz(m.note), 0, 0.13f, Wave::Triangle, 0.04, 0, 0.3, 5, 0.08});
        t.Add(Note{m.beat * beat, length, MidiToHz(m.note + 12), 0, 0.025f, Wave::Sine, 0.04, 0, 0.3});
    }
    t.Reverb(0.3f, 1.3f, 0.75f);
    t.Finish(0.5f);
    return t;
}

} // namespace

// Holds the recipe functions themselves, so listing the clips synthesises nothing.
std::vector<Clip> Catalogue() {
    const std::string ui = "Shared/UI/Sound", battle = "B_Battle/Battle/SceneSound";
    return {
        {ui, "sound_click_ui", UiClick},
        {ui, "sound_button_click_ui", ButtonClick},
        {ui, "sfx_button_030", SoftTick},
        {ui, "sound_grow_ui", GrowUi},
        {ui, "sound_coin", Coin},
        {ui, "sound_star_pop", StarPop},
        {ui, "sound_coin_tick", CoinTick},
        {ui, "power_up", PowerUp},
        {ui, "MUS_SYS_shield", Shield},
        {battle, "me_win", Win},
        {battle, "me_lose", Lose},
        {battle, "sound_swamp", Swamp},
        {battle, "sound_sand", Sand},
        {battle, "sound_water", Water},
        {battle, "sound_blocks", Blocks},
        {battle, "sound_jump", Jump},
        {"Music", "pw_battle_01", BattleMusic},
    };
}

// Writes the 44-byte header and then the samples, low byte first whatever the machine's byte
// order. Empty input gives a header alone.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int rate) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(s[i]));
    };
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is uncompressed PCM, and the next 1 is the channel count. The later values follow
    // from mono 16-bit samples: 2 bytes a frame, so rate * 2 bytes a second.
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (int16_t s : pcm)
        u16(static_cast<uint16_t>(s));
    return out;
}

// The rate is read from the track because the music and the effects use different rate constants;
// a mismatched header would change pitch and speed.
std::vector<uint8_t> Render(const Clip& clip) {
    Track t = clip.make();
    return EncodeWav(t.ToPcm(), t.Rate());
}

} // namespace synth
