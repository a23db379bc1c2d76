#pragma once
// A listener told about the two audio switches of the settings (the audio manager is one).

class IAudioSetting {
  public:
    virtual ~IAudioSetting() = default;
    virtual void SetMusic(bool musicOn) = 0;
    virtual void SetSound(bool soundOn) = 0;
};
