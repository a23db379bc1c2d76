/*
 * Mixes the voices of a scene into float samples for an SDL device, or only moves their positions
 * when there is none. With a device, its thread enters through DeviceCallback and Mix pulls the
 * samples; without one, OnInput calls Advance each time it runs. Both paths share the voice list,
 * which is touched only under m_Mutex, and both end one-shot voices through WrapPosition. A voice
 * that has ended stays in the list, marked finished, until Stop removes it.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared by all mixers and read again in OnInput, so a mixer built before it was turned on can
// still open a device later. Turning it off does not close an open device.
bool g_DeviceEnabled = false;
constexpr double kReopenInterval = 2.0; // real seconds between attempts to get a device back
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrames = 1024;

// Wraps a looping position back into [0, frames); false when a one-shot voice has run past its end.
bool WrapPosition(double& position, double frames, bool loop) {
    if (position < frames)
        return true;
    // An empty clip ends even when looping, which also keeps zero out of the fmod below.
    if (!loop || frames <= 0) {
        // Pinned to the end, so Position reports the clip's length for a finished voice.
        position = frames;
        return false;
    }
    // One step may cross several loops: position 250 in a clip of 100 frames becomes 50.
    position = std::fmod(position, frames);
    return true;
}
} // namespace

void AudioMixer::SetDeviceEnabled(bool enabled) {
    g_DeviceEnabled = enabled;
}
bool AudioMixer::DeviceEnabled() {
    return g_DeviceEnabled;
}

AudioMixer::AudioMixer(AudioOutput output) : m_OutputSilent(output == AudioOutput::Silent) {
    if (!m_OutputSilent && g_DeviceEnabled && !OpenDevice())
        m_NextReopen = kReopenInterval;
}

AudioMixer::~AudioMixer() {
    // The device must close first: its callback uses this object, and the subsystem has to outlive
    // the device.
    CloseDevice();
    if (m_SubsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::OpenDevice() {
    if (m_SubsystemFailed)
        return false;
    if (!m_SubsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogWarning(std::string("No audio output (") + SDL_GetError() + "); sound plays silently");
            m_SubsystemFailed = true; // retrying cannot help
            return false;
        }
        m_SubsystemStarted = true;
    }
    // Only rate and channel count may differ from this request, so the callback can rely on float
    // samples.
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = kDeviceChannels;
    want.samples = kDeviceFrames;
    want.callback = &AudioMixer::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev == 0) {
        // m_Silent holds back the warning on repeated attempts until a device opens again.
        if (!m_Silent)
            LogWarning(std::string("No audio device (") + SDL_GetError() + "); sound plays silently");
        m_Silent = true;
        return false;
    }
    if (m_Silent)
        LogInfo("Audio device opened");
    m_Silent = false;
    // SDL opens a device paused, so these values are in place before the unpause below lets the
    // callback read them.
    m_DeviceRate = have.freq;
    m_DeviceChannels = have.channels;
    m_Device = dev;
    SDL_PauseAudioDevice(dev, m_AppPaused ? 1 : 0);
    return true;
}

void AudioMixer::CloseDevice() {
    if (m_Device == 0)
        return;
    // Not under m_Mutex: closing waits for the device thread, which may be waiting for the mutex.
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
}

void AudioMixer::DeviceCallback(void* self, uint8_t* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(self);
    int channels = std::max(1, mixer->m_DeviceChannels);
    // The length is in bytes: 8192 bytes of stereo floats are 8192 / 8 = 1024 frames.
    int frames = length / static_cast<int>(sizeof(float) * static_cast<size_t>(channels));
    mixer->Mix(reinterpret_cast<float*>(stream), frames, channels, mixer->m_DeviceRate);
}

// The caller must hold m_Mutex for as long as it uses the pointer, since adding or erasing a voice
// can invalidate it.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) {
    for (Voice& v : m_Voices)
        if (v.id == id)
            return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) const {
    for (const Voice& v : m_Voices)
        if (v.id == id)
            return &v;
    return nullptr;
}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip)
        return 0;
    std::lock_guard lock(m_Mutex);
    Voice v;
    v.id = m_NextId++;
    // Skips 0 when the counter wraps, because 0 means no voice.
    if (m_NextId == 0)
        m_NextId = 1;
    v.clip = std::move(clip);
    v.settings = settings;
    m_Voices.push_back(std::move(v));
    return m_Voices.back().id;
}

void AudioMixer::Stop(VoiceId id) {
    std::shared_ptr<const AudioClip> release; // the last reference may go outside the lock
    // Locals are destroyed in reverse order, so the mutex is released before the clip reference
    // and freeing samples does not hold up Mix.
    std::lock_guard lock(m_Mutex);
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(), [&](const Voice& v) { return v.id == id; });
    if (it == m_Voices.end())
        return;
    release = std::move(it->clip);
    m_Voices.erase(it);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = FindLocked(id))
        v->paused = paused;
}

void AudioMixer::Update(VoiceId id, const VoiceSettings& settings) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = FindLocked(id))
        v->settings = settings;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = FindLocked(id);
    return v && !v->paused && !v->finished;
}

bool AudioMixer::IsPaused(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = FindLocked(id);
    return v && v->paused && !v->finished;
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = FindLocked(id);
    return v ? v->position / v->clip->SampleRate() : 0.0;
}

// Counts paused and finished voices too.
size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Voices.size();
}

void AudioMixer::Mix(float* out, int frames, int channels, int rate) {
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.f);
    if (frames <= 0 || channels <= 0 || rate <= 0)
        return;
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices) {
        if (v.paused || v.finished)
            continue;
        const AudioClip& clip = *v.clip;
        const double length = static_cast<double>(clip.FrameCount());
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves 0.5
        // each time.
        const double step = std::max(0.f, v.settings.pitch) * clip.SampleRate() / rate;
        const float volume = v.settings.volume > 0 ? std::min(v.settings.volume, 1.f) : 0.f;
        const size_t last = clip.FrameCount() ? clip.FrameCount() - 1 : 0;
        for (int i = 0; i < frames; ++i) {
            if (!WrapPosition(v.position, length, v.settings.loop)) {
                v.finished = true;
                break;
            }
            size_t index = static_cast<size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(index));
            // Samples between two frames are blended linearly, so position 10.25 takes three
            // quarters of frame 10 and one quarter of frame 11. At the last frame a loop blends
            // into frame 0 and a one-shot into silence.
            size_t next = index < last ? index + 1 : 0;
            bool hasNext = index < last || v.settings.loop;
            for (int c = 0; c < channels; ++c) {
                float a = clip.Sample(index, c);
                float b = hasNext ? clip.Sample(next, c) : 0.f;
                out[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] +=
                    volume * (a + (b - a) * frac);
            }
            v.position += step;
        }
        // Catches a voice whose last step crossed the end, so it counts as finished now and not
        // one block later.
        if (!v.finished && !WrapPosition(v.position, length, v.settings.loop))
            v.finished = true;
    }
    // Limits the finished sum, not each voice, because only the total shows whether full scale is
    // exceeded.
    for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(channels); ++i)
        out[i] = SoftLimit(out[i]);
}

float AudioMixer::SoftLimit(float x) {
    // Below the knee the sum passes unchanged; above it, it bends smoothly towards full scale and never
    // reaches it, so overlapping sounds (a jingle under its rewards) are squeezed instead of cut flat.
    constexpr float knee = 0.8f;
    const float magnitude = std::fabs(x);
    // The negated test also catches NaN, which becomes silence.
    if (!(magnitude > knee))
        return std::isnan(x) ? 0.f : x;
    // The slope at the knee is 1, so the curve joins without a corner: 1.0 gives 0.8 + 0.2 *
    // tanh(1), about 0.952. The cap below is needed because tanh rounds to 1 for large input.
    const float bent = knee + (1.f - knee) * std::tanh((magnitude - knee) / (1.f - knee));
    return std::copysign(std::min(bent, 0.999f), x);
}

void AudioMixer::Advance(double seconds) {
    if (!(seconds > 0))
        return;
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices) {
        if (v.paused || v.finished)
            continue;
        // One second of a 44100 Hz clip at pitch 0.5 moves 22050 frames.
        v.position += seconds * v.clip->SampleRate() * std::max(0.f, v.settings.pitch);
        if (!WrapPosition(v.position, static_cast<double>(v.clip->FrameCount()), v.settings.loop))
            v.finished = true;
    }
}

void AudioMixer::OnInput(Scene& scene) {
    const Clock& clock = scene.GetClock();
    // A paused device reports a different status, so pausing the app is not taken for a loss.
    if (m_Device != 0 && SDL_GetAudioDeviceStatus(m_Device) == SDL_AUDIO_STOPPED) {
        CloseDevice();
        LogWarning("Audio device lost; sound plays silently until a device can be opened again");
        m_Silent = true;
        m_NextReopen = clock.realNow + kReopenInterval;
    }
    // OpenDevice comes last in the chain, so it runs only when an attempt is due, and only a
    // failed attempt sets the next time.
    if (m_Device == 0 && !m_OutputSilent && g_DeviceEnabled && !m_SubsystemFailed &&
        clock.realNow >= m_NextReopen && !OpenDevice())
        m_NextReopen = clock.realNow + kReopenInterval;
    // Without a device the voices move on with the frame clock, so they end when they would have been heard.
    if (m_Device == 0 && !m_AppPaused)
        Advance(clock.unscaledDelta);
}

void AudioMixer::OnAppPaused(Scene&, bool paused) {
    // Kept even without a device, so that one opened during the pause starts paused.
    m_AppPaused = paused;
    if (m_Device != 0)
        SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
}

} // namespace engine
