#pragma once
// The game's sound effects and battle music, synthesised from a few voices (sine, triangle and soft square
// tones with envelopes, filtered noise bursts) and effects (echo, a small reverb). Everything is
// deterministic: the same build always produces the same samples, so the committed files can be checked
// against a fresh rendering. Engine-free, so both the builder tool and the tests include it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

enum class Wave { Sine, Triangle, SoftSquare };

inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One tone: a pitched voice with an attack, then an exponential decay (or a held level when decay is 0),
// and a release that fades it out over its last `release` seconds.
struct Note {
    double start = 0;    // seconds
    double length = 0.1; // seconds, release included
    double hz = 440;
    double hzEnd = 0; // glide target (0: no glide), reached at the end of the note
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double decay = 0; // time constant of the decay after the attack; 0 holds the level
    double release = 0.01;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
};

// A noise burst, band-limited by a one-pole low-pass (lowHz) and high-pass (highHz).
struct Burst {
    double start = 0;
    double length = 0.05;
    float amp = 0.5f;
    double attack = 0.001;
    double decay = 0.02;
    double lowHz = 8000; // 0: no low-pass
    double highHz = 0;   // 0: no high-pass
    uint32_t seed = 1;
};

// Small deterministic generator for noise and scattering.
class Noise {
  public:
    explicit Noise(uint32_t seed) : m_State(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    // Uniform in [-1, 1).
    float Bipolar() { return static_cast<float>(Next() >> 8) / 8388608.f - 1.f; }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.f; }

  private:
    uint32_t m_State;
};

// A mono buffer that voices are added into and effects run over. A wrapping track treats its end as joined
// to its start, so what sounds past the end is heard at the beginning: that makes seamless loops.
class Track {
  public:
    Track(int rate, double seconds, bool wrap = false)
        : m_Rate(rate), m_Data(static_cast<size_t>(std::lround(seconds * rate)), 0.f), m_Wrap(wrap) {}

    int Rate() const { return m_Rate; }
    double Seconds() const { return static_cast<double>(m_Data.size()) / m_Rate; }
    const std::vector<float>& Data() const { return m_Data; }

    void Add(const Note& n) {
        const size_t count = static_cast<size_t>(std::lround(n.length * m_Rate));
        const long first = std::lround(n.start * m_Rate);
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / m_Rate;
            double hz = n.hz;
            if (n.hzEnd > 0)
                hz = n.hz * std::pow(n.hzEnd / n.hz, t / n.length);
            if (n.vibratoHz > 0)
                hz *= std::pow(2.0, n.vibratoSemitones / 12.0 * std::sin(kTwoPi * n.vibratoHz * t));
            phase += hz / m_Rate;
            phase -= std::floor(phase);
            Put(first + static_cast<long>(i),
                n.amp * Envelope(t, n.length, n.attack, n.decay, n.release) * Shape(n.wave, phase));
        }
    }

    void Add(const Burst& b) {
        Noise noise(b.seed);
        const size_t count = static_cast<size_t>(std::lround(b.length * m_Rate));
        const long first = std::lround(b.start * m_Rate);
        const float low = b.lowHz > 0 ? OnePole(b.lowHz) : 1.f;
        const float high = b.highHz > 0 ? OnePole(b.highHz) : 0.f;
        float lowState = 0, highState = 0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / m_Rate;
            lowState += low * (noise.Bipolar() - lowState);
            highState += high * (lowState - highState);
            const float v = b.highHz > 0 ? lowState - highState : lowState;
            Put(first + static_cast<long>(i), b.amp * Envelope(t, b.length, b.attack, b.decay, 0.004) * v);
        }
    }

    // Feedback delay: each repeat `feedback` times quieter, mixed in at `mix`.
    void Echo(double delaySeconds, float feedback, float mix) {
        const size_t d = static_cast<size_t>(std::lround(delaySeconds * m_Rate));
        if (d == 0 || d >= m_Data.size())
            return;
        std::vector<float> wet(m_Data.size(), 0.f);
        for (size_t i = d; i < m_Data.size(); ++i)
            wet[i] = m_Data[i - d] + feedback * wet[i - d];
        for (size_t i = 0; i < m_Data.size(); ++i)
            m_Data[i] += mix * wet[i];
    }

    // A small room: parallel feedback combs into two all-passes. `size` scales the room (1 = about 40 ms
    // combs), `feedback` sets how long the tail rings. A wrapping track is run twice around so the tail of
    // the end flows into the start.
    void Reverb(float mix, float size, float feedback) {
        const double combs[4] = {0.0297, 0.0371, 0.0411, 0.0437};
        const double passes[2] = {0.0050, 0.0017};
        const size_t n = m_Data.size();
        const size_t total = m_Wrap ? 2 * n : n;
        std::vector<float> in(total), wet(total, 0.f);
        for (size_t i = 0; i < total; ++i)
            in[i] = m_Data[i % n];
        for (double c : combs) {
            const size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(c * size * m_Rate)));
            std::vector<float> line(total, 0.f);
            float damp = 0;
            for (size_t i = 0; i < total; ++i) {
                const float delayed = i >= d ? line[i - d] : 0.f;
                damp += 0.4f * (delayed - damp); // darker repeats, like soft walls
                line[i] = in[i] + feedback * damp;
                wet[i] += 0.25f * delayed;
            }
        }
        for (double p : passes) {
            const size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(p * m_Rate)));
            std::vector<float> out(total, 0.f);
            for (size_t i = 0; i < total; ++i) {
                const float back = i >= d ? out[i - d] : 0.f;
                const float fwd = i >= d ? wet[i - d] : 0.f;
                out[i] = -0.7f * wet[i] + fwd + 0.7f * back;
            }
            wet.swap(out);
        }
        const size_t offset = total - n;
        for (size_t i = 0; i < n; ++i)
            m_Data[i] += mix * wet[offset + i];
    }

    // Scales to the given peak, fading the last few milliseconds of a one-shot sound to silence.
    void Finish(float peak) {
        if (!m_Wrap) {
            const size_t fade = std::min(m_Data.size(), static_cast<size_t>(m_Rate / 100));
            for (size_t i = 0; i < fade; ++i)
                m_Data[m_Data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
        float max = 0;
        for (float v : m_Data)
            max = std::max(max, std::fabs(v));
        if (max > 0)
            for (float& v : m_Data)
                v *= peak / max;
    }

    std::vector<int16_t> ToPcm() const {
        std::vector<int16_t> pcm(m_Data.size());
        for (size_t i = 0; i < m_Data.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(m_Data[i], -1.f, 1.f) * 32767.f));
        return pcm;
    }

  private:
    static float Envelope(double t, double length, double attack, double decay, double release) {
        double e = t < attack ? t / attack : (decay > 0 ? std::exp(-(t - attack) / decay) : 1.0);
        const double left = length - t;
        if (release > 0 && left < release)
            e *= std::max(0.0, left / release);
        return static_cast<float>(e);
    }
    static float Shape(Wave w, double phase) {
        switch (w) {
        case Wave::Triangle:
            return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
        case Wave::SoftSquare:
            return static_cast<float>(std::tanh(2.5 * std::sin(kTwoPi * phase)) / std::tanh(2.5));
        default:
            return static_cast<float>(std::sin(kTwoPi * phase));
        }
    }
    float OnePole(double hz) const {
        return static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(hz, 0.45 * m_Rate) / m_Rate));
    }
    void Put(long index, float v) {
        const long n = static_cast<long>(m_Data.size());
        if (n == 0)
            return;
        if (m_Wrap)
            index = ((index % n) + n) % n;
        if (index >= 0 && index < n)
            m_Data[static_cast<size_t>(index)] += v;
    }

    int m_Rate;
    std::vector<float> m_Data;
    bool m_Wrap;
};

// ---- the clips --------------------------------------------------------------------------------------------

inline Track UiClick() {
    Track t(kEffectRate, 0.09);
    t.Add(Note{0, 0.06, 2200, 1400, 0.8f, Wave::Sine, 0.001, 0.016, 0.01});
    t.Add(Note{0, 0.08, 1100, 0, 0.3f, Wave::Sine, 0.001, 0.025, 0.02});
    t.Add(Burst{0, 0.006, 0.35f, 0.0005, 0.002, 7000, 1500, 11});
    t.Finish(0.7f);
    return t;
}

inline Track ButtonClick() {
    Track t(kEffectRate, 0.16);
    t.Add(Note{0, 0.12, 880, 660, 0.7f, Wave::Triangle, 0.002, 0.035, 0.03});
    t.Add(Note{0, 0.08, 1320, 0, 0.25f, Wave::Sine, 0.001, 0.025, 0.02});
    t.Add(Note{0, 0.09, 190, 120, 0.45f, Wave::Sine, 0.002, 0.03, 0.02});
    t.Add(Burst{0, 0.008, 0.3f, 0.0005, 0.003, 6000, 1200, 12});
    t.Finish(0.75f);
    return t;
}

inline Track SoftTick() {
    Track t(kEffectRate, 0.35);
    t.Add(Note{0, 0.12, MidiToHz(91), 0, 0.6f, Wave::Sine, 0.001, 0.04, 0.03});
    t.Add(Note{0.06, 0.14, MidiToHz(96), 0, 0.5f, Wave::Sine, 0.001, 0.045, 0.03});
    t.Echo(0.09, 0.3f, 0.45f);
    t.Finish(0.6f);
    return t;
}

inline Track GrowUi() {
    Track t(kEffectRate, 0.55);
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i)
        t.Add(Note{0.045 * i, 0.16, MidiToHz(notes[i]), 0, 0.5f - 0.04f * i, Wave::Triangle, 0.003, 0.06,
                   0.04});
    t.Echo(0.07, 0.25f, 0.35f);
    t.Finish(0.65f);
    return t;
}

inline Track Coin() {
    Track t(kEffectRate, 0.6);
    t.Add(Note{0, 0.075, MidiToHz(83), 0, 0.5f, Wave::SoftSquare, 0.002, 0, 0.01});
    t.Add(Note{0.07, 0.45, MidiToHz(88), 0, 0.5f, Wave::SoftSquare, 0.002, 0.12, 0.1});
    t.Add(Note{0.07, 0.45, MidiToHz(100), 0, 0.08f, Wave::Sine, 0.002, 0.08, 0.1});
    t.Reverb(0.2f, 0.6f, 0.55f);
    t.Finish(0.55f);
    return t;
}

inline Track PowerUp() {
    Track t(kEffectRate, 0.85);
    t.Add(Note{0, 0.62, 220, 880, 0.5f, Wave::Triangle, 0.02, 0, 0.15, 9, 0.3});
    const int sparkle[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        t.Add(Note{0.2 + 0.12 * i, 0.2, MidiToHz(sparkle[i]), 0, 0.22f, Wave::Sine, 0.002, 0.06, 0.08});
    t.Echo(0.11, 0.25f, 0.3f);
    t.Finish(0.6f);
    return t;
}

inline Track Shield() {
    Track t(kEffectRate, 1.25);
    const int chord[] = {69, 73, 76, 81};
    for (int i = 0; i < 4; ++i)
        t.Add(Note{0.02 * i, 1.05, MidiToHz(chord[i]), 0, 0.22f, Wave::Sine, 0.15, 0, 0.6, 6, 0.08});
    t.Add(Note{0.1, 0.95, MidiToHz(93), 0, 0.1f, Wave::Sine, 0.2, 0, 0.5, 11, 0.25});
    t.Reverb(0.35f, 1.f, 0.7f);
    t.Finish(0.55f);
    return t;
}

inline Track Win() {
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

inline Track Lose() {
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

inline Track Swamp() {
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

inline Track Sand() {
    Track t(kEffectRate, 0.45);
    t.Add(Burst{0, 0.35, 0.6f, 0.015, 0.1, 5000, 800, 31});
    t.Add(Burst{0.08, 0.25, 0.35f, 0.01, 0.07, 3500, 1200, 32});
    t.Finish(0.5f);
    return t;
}

inline Track Water() {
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

inline Track Blocks() {
    Track t(kEffectRate, 0.5);
    t.Add(Note{0, 0.3, 120, 45, 1.f, Wave::Sine, 0.002, 0.09, 0.05});
    t.Add(Burst{0, 0.15, 0.8f, 0.001, 0.045, 3500, 200, 51});
    t.Add(Note{0, 0.1, 420, 0, 0.3f, Wave::Triangle, 0.001, 0.03, 0.02});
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

inline Track Jump() {
    Track t(kEffectRate, 0.3);
    t.Add(Note{0, 0.22, 260, 720, 0.6f, Wave::Sine, 0.005, 0.1, 0.05});
    t.Add(Note{0, 0.2, 520, 1440, 0.12f, Wave::Triangle, 0.005, 0.08, 0.05});
    t.Finish(0.6f);
    return t;
}

// A calm loop in C major: eight bars of C, Am, F, G at 76 beats a minute, a soft pad, a walking bass, a
// quiet arpeggio and a slow melody. The track wraps, so the loop point is seamless.
inline Track BattleMusic() {
    const double beat = 60.0 / 76.0;
    Track t(kMusicRate, 32 * beat, true);
    struct Chord {
        int root;
        int tones[4];
    };
    const Chord chords[4] = {
        {36, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 64}}};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar % 4];
        const double at = bar * 4 * beat;
        for (int tone : c.tones)
            for (double cents : {-4.0, 4.0})
                t.Add(Note{at, 4 * beat + 0.4, MidiToHz(tone + cents / 100), 0, 0.045f, Wave::Triangle, 0.7,
                           0, 0.9});
        t.Add(Note{at, 2 * beat, MidiToHz(c.root + 12), 0, 0.2f, Wave::Sine, 0.02, 1.5, 0.35});
        t.Add(Note{at + 2 * beat, 2 * beat, MidiToHz(c.root + 19), 0, 0.16f, Wave::Sine, 0.02, 1.5, 0.35});
        for (int i = 0; i < 8; ++i)
            t.Add(Note{at + i * beat / 2, 0.9, MidiToHz(c.tones[arpeggio[i]] + 12), 0, 0.05f, Wave::Sine,
                       0.004, 0.28, 0.3});
    }
    struct Tune {
        double beat, beats;
        int note;
    };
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

// ---- catalogue and file format ----------------------------------------------------------------------------

struct Clip {
    std::string folder; // resource folder
    std::string name;   // file name without extension
    std::function<Track()> make;
    std::string Path() const { return folder + "/" + name + ".wav"; }
};

inline std::vector<Clip> Catalogue() {
    const std::string ui = "Shared/UI/Sound", battle = "B_Battle/Battle/SceneSound";
    return {
        {ui, "sound_click_ui", UiClick},
        {ui, "sound_button_click_ui", ButtonClick},
        {ui, "sfx_button_030", SoftTick},
        {ui, "sound_grow_ui", GrowUi},
        {ui, "sound_coin", Coin},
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

// A canonical 16-bit mono PCM WAV file.
inline std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int rate) {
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
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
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

inline std::vector<uint8_t> Render(const Clip& clip) {
    Track t = clip.make();
    return EncodeWav(t.ToPcm(), t.Rate());
}

} // namespace synth
