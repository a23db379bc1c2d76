#pragma once
// The gameplay's calls out of the battle: battle sounds (a hook that the audio manager connects), the
// heavy-impact haptic (when vibration is on), and the analytics and social-network events of a level's start
// and end.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

class BattleServices {
  public:
    using SoundHook = std::function<void(std::string_view audio, engine::Vec3 position)>;
    // Where "play battle sound X at position" goes; empty plays nothing.
    static SoundHook& playBattleSound();
    static void PlayBattleSound(std::string_view audio, engine::Vec3 position);

    // The heavy-impact haptic, unless the player has switched vibration off.
    static void HeavyImpactHaptic();
    static void AnalyticsGameStarted(const std::string& levelLabel);
    static void AnalyticsGameFinished(bool completed, float score, const std::string& levelLabel);
    // Tells the social-network SDK that the app was activated, initialising it first when needed.
    static void SocialActivateApp();
    static void SocialLogAppEvent(const std::string& name);

    // The primary pointer (mouse or first touch) as the input module sees it this frame, in screen pixels.
    static bool PointerWentDown();
    static bool PointerWentUp();
    static bool PointerHeld();
    static engine::Vec2 PointerPosition();
};
