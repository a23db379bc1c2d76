#include "GameScene/Battle/Core/BattleServices.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#if __has_include("engine/platform/Haptics.h")
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SocialSdk.h"
#define HOP_HAS_PLATFORM 1
#endif

BattleServices::SoundHook& BattleServices::playBattleSound() {
    static SoundHook hook;
    return hook;
}

void BattleServices::PlayBattleSound(std::string_view audio, engine::Vec3 position) {
    if (auto& hook = playBattleSound()) hook(audio, position);
}

#ifdef HOP_HAS_PLATFORM
void BattleServices::HeavyImpactHaptic() { engine::Haptics::HeavyImpact(); }

void BattleServices::AnalyticsGameStarted(const std::string& levelLabel) { engine::Analytics::GameStarted(levelLabel); }

void BattleServices::AnalyticsGameFinished(bool completed, float score, const std::string& levelLabel) {
    engine::Analytics::GameFinished(completed, score, levelLabel);
}

void BattleServices::SocialActivateApp() {
    if (engine::SocialSdk::IsInitialized()) engine::SocialSdk::ActivateApp();
    else engine::SocialSdk::Initialize([] { engine::SocialSdk::ActivateApp(); });
}

void BattleServices::SocialLogAppEvent(const std::string& name) { engine::SocialSdk::LogAppEvent(name); }
#else
void BattleServices::HeavyImpactHaptic() {}
void BattleServices::AnalyticsGameStarted(const std::string&) {}
void BattleServices::AnalyticsGameFinished(bool, float, const std::string&) {}
void BattleServices::SocialActivateApp() {}
void BattleServices::SocialLogAppEvent(const std::string&) {}
#endif

bool BattleServices::PointerWentDown() { return engine::Input::Current().PointerWentDown(); }
bool BattleServices::PointerWentUp() { return engine::Input::Current().PointerWentUp(); }
engine::Vec2 BattleServices::PointerPosition() { return engine::Input::Current().PointerPosition(); }
