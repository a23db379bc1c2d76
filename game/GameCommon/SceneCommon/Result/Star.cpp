/*
 * Switches one filled star on or off and animates it when it was earned. Init sets the starting
 * scale and starts Pop, which waits out the delay, plays the sound and then drives the scale frame
 * by frame.
 */
#include "GameCommon/SceneCommon/Result/Star.h"

#include <algorithm>

#include "GameCommon/Common/Audio/Audio.h"
#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/View/UI/UITheme.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

HOP_REGISTER(Star)

void Star::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("starIcon", starIcon);
}

bool Star::shown() const {
    engine::SceneObject* icon = starIcon.Get();
    return icon && icon->ActiveSelf();
}

void Star::Init(bool showStar, float popDelay) {
    engine::SceneObject* icon = starIcon.Get();
    if (!icon)
        return;
    icon->SetActive(showStar);
    if (showStar && Owner()->ActiveInHierarchy()) {
        // Zero scale keeps the star unseen during its delay, although the icon is already active.
        icon->GetTransform().SetLocalScale(engine::Vec3(0, 0, 0));
        StartRoutine(Pop(popDelay));
    }
}

engine::Routine Star::Pop(float delay) {
    if (delay > 0)
        co_await engine::WaitSeconds{delay};
    if (AudioManager* audio = AudioManager::instance())
        if (engine::AudioSource* s = audio->Play(GameResourceManager::LoadUIAudio(Audio::star_pop)))
            s->SetPitch(popPitch);
    const float up = 0.12f, down = 0.08f;
    float t = 0;
    while (t < up + down) {
        co_await engine::NextFrame{};
        t += engine::Time::Delta();
        // At t = 0.06 the scale is half of StarOvershoot; at t = 0.16 it is midway between
        // StarOvershoot and 1.
        float s =
            t < up ? UITheme::StarOvershoot * std::min(1.f, t / up)
                   : UITheme::StarOvershoot + (1 - UITheme::StarOvershoot) * std::min(1.f, (t - up) / down);
        if (engine::SceneObject* icon = starIcon.Get())
            icon->GetTransform().SetLocalScale(engine::Vec3(s, s, 1));
    }
    // Settles on exactly 1, whatever the last frame's step and rounding gave.
    if (engine::SceneObject* icon = starIcon.Get())
        icon->GetTransform().SetLocalScale(engine::Vec3(1, 1, 1));
}
