/*
 * Forwards the battle code's requests for sound, haptics, analytics, social events and pointer
 * input to the engine, so that callers need not include those modules. The only state held here is
 * the sound hook, which has to be assigned before battle sounds are heard.
 */
#include "GameScene/Battle/Core/BattleServices.h"

#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SocialSdk.h"

// The hook is created on first call, so it can be assigned during start-up in any order; the
// reference lets the caller replace it.
BattleServices::SoundHook& BattleServices::playBattleSound() {
    static SoundHook hook;
    return hook;
}

void BattleServices::PlayBattleSound(std::string_view audio, engine::Vec3 position) {
    // Calling an empty std::function would throw, hence the test.
    if (auto& hook = playBattleSound())
        hook(audio, position);
}

void BattleServices::HeavyImpactHaptic() {
    // The player's vibration switch holds for every impact; without a game (a bare level) it is on, as on a
    // fresh install.
    const Game* game = Game::Instance();
    const GameSetting* setting = game ? game->gameSetting() : nullptr;
    if (setting && !setting->vibration())
        return;
    engine::Haptics::HeavyImpact();
}

void BattleServices::AnalyticsGameStarted(const std::string& levelLabel) {
    engine::Analytics::GameStarted(levelLabel);
}

void BattleServices::AnalyticsGameFinished(bool completed, float score, const std::string& levelLabel) {
    engine::Analytics::GameFinished(completed, score, levelLabel);
}

void BattleServices::SocialActivateApp() {
    // Without an initialised SDK the activation waits in the callback handed to Initialize instead
    // of being sent straight away.
    if (engine::SocialSdk::IsInitialized())
        engine::SocialSdk::ActivateApp();
    else
        engine::SocialSdk::Initialize([] { engine::SocialSdk::ActivateApp(); });
}

void BattleServices::SocialLogAppEvent(const std::string& name) {
    engine::SocialSdk::LogAppEvent(name);
}

// The pointer queries fetch the current input on every call and keep no copy of it.
bool BattleServices::PointerWentDown() {
    return engine::Input::Current().PointerWentDown();
}
bool BattleServices::PointerWentUp() {
    return engine::Input::Current().PointerWentUp();
}
bool BattleServices::PointerHeld() {
    return engine::Input::Current().PointerHeld();
}
engine::Vec2 BattleServices::PointerPosition() {
    return engine::Input::Current().PointerPosition();
}
