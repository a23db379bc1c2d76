#pragma once
// The game's sound effects and battle music, synthesised from a few voices (sine, triangle and soft square
// tones with envelopes, filtered noise bursts) and effects (echo, a small reverb). Everything is
// deterministic: the same build always produces the same samples, so the committed files can be checked
// against a fresh rendering. Engine-free: the builder tool and the tests link only this library.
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

// ---- catalogue and file format ----------------------------------------------------------------------------

struct Clip {
    std::string folder; // resource folder
    std::string name;   // file name without extension
    std::function<Track()> make;
    std::string Path() const { return folder + "/" + name + ".wav"; }
};

// Every clip of the game, in a fixed order.
std::vector<Clip> Catalogue();
// A canonical 16-bit mono PCM WAV file.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int rate);
// The clip rendered to WAV bytes.
std::vector<uint8_t> Render(const Clip& clip);

} // namespace synth
