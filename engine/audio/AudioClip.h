#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Field.h"

namespace engine {

// Decoded sound data held in memory: interleaved 16-bit samples with their channel count and sample rate.
// Clips load from WAV (PCM 8/16/24/32-bit or 32-bit float) and Ogg Vorbis, recognised by content.
class AudioClip : public Asset {
  public:
    static constexpr const char* kAssetKind = "audio clip";

    // Loads a clip from a file; on failure returns null and logs one line naming the file and the reason.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // Decodes a clip from bytes held in memory; `name` is used in the error line.
    static std::shared_ptr<AudioClip> FromMemory(const void* data, size_t size, const std::string& name);
    // Builds a clip from interleaved samples (channels 1-8, a positive rate); null when the shape is invalid.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate);

    int Channels() const { return m_Channels; }
    int SampleRate() const { return m_SampleRate; }
    size_t FrameCount() const { return m_Channels ? m_Samples.size() / static_cast<size_t>(m_Channels) : 0; }
    // Duration in seconds at normal pitch.
    double Length() const { return m_SampleRate ? static_cast<double>(FrameCount()) / m_SampleRate : 0.0; }
    const std::vector<int16_t>& Samples() const { return m_Samples; }
    // One sample of channel `channel` (clamped to the clip's channels) in [-1, 1].
    float Sample(size_t frame, int channel) const {
        if (channel >= m_Channels)
            channel = m_Channels - 1;
        return m_Samples[frame * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel)] *
               (1.f / 32768.f);
    }

  private:
    std::vector<int16_t> m_Samples;
    int m_Channels = 0;
    int m_SampleRate = 0;
};

} // namespace engine
