/*
 * Plays the splash as a small state machine that OnFrame steps. Init stores the callback and arms
 * the machine; m_CurIndex then walks the image list, and the time since the current image began
 * decides whether it is held, faded out or replaced. The fades are tweens that run beside this
 * clock and do not drive it. Finish disarms the machine before it calls back.
 */
#include "GameCommon/SceneCommon/Launch/LaunchPanel.h"

#include <cstdio>

#include "GameCommon/Anim/UIAnim.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/Common/Utility/ScreenShots.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(LaunchPanel)

namespace {
// Keeps the part after the last slash, so "ui/splash/logo.png" gives "logo.png"; a path without a
// slash is returned whole.
std::string SpriteName(const LaunchImage& img) {
    if (!img.sprite)
        return "null";
    const std::string& p = img.sprite->assetPath;
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}
std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}
} // namespace

void LaunchPanel::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("splashImg", splashImg);
    v.Field("launchImages", launchImages);
    v.Field("m_UIAnim", m_UIAnim);
}

UIAnim* LaunchPanel::uiAnim() {
    if (!m_UIAnim) {
        m_UIAnim = Get<UIAnim>();
        if (!m_UIAnim)
            m_UIAnim = Owner()->Add<UIAnim>();
    }
    return m_UIAnim.Get();
}

void LaunchPanel::Init(Callback onEnd) {
    m_AnimEnd = std::move(onEnd);
    // With no images the callback runs inside Init, so the caller must be ready for it before Init
    // returns.
    if (launchImages.empty()) {
        if (m_AnimEnd)
            m_AnimEnd();
        return;
    }
    ShowLaunchImg(launchImages, 0);
}

void LaunchPanel::ShowLaunchImg(const std::vector<LaunchImage>&, int) {
    // BeginIndex leaves the first image to the next OnFrame, so its clock starts on the frame that
    // shows it.
    m_CurIndex = BeginIndex;
    m_InAnim = true;
}

void LaunchPanel::Finish() {
    // Cleared before the callback, so one that throws is not called again on the next frame.
    m_InAnim = false;
    try {
        if (m_AnimEnd)
            m_AnimEnd();
    } catch (const std::exception& e) {
        GameDebug::LogError(std::string("launch splash end failed: ") + e.what());
    } catch (...) {
        GameDebug::LogError("launch splash end failed");
    }
}

void LaunchPanel::OnFrame() {
    if (!m_InAnim)
        return;
    // The cast matters: compared as unsigned, BeginIndex (-1) would become a huge number and end
    // the splash at once.
    if (m_CurIndex >= static_cast<int>(launchImages.size())) {
        Finish();
        return;
    }
    const double now = engine::Time::RealSinceStart();
    if (m_CurIndex == BeginIndex) {
        m_CurIndex = 0;
        OnImageBeginShow(launchImages[0]);
        m_LastBeginShowTime = now;
        m_ImageHasShowedEnd = false;
    }
    const double elapsed = now - m_LastBeginShowTime;
    const LaunchImage& cur = launchImages[static_cast<size_t>(m_CurIndex)];
    const double s = cur.showTime;
    // With a showTime of 1, the image fades in until 0.2 s, holds until 1 s, fades out until 1.2 s
    // and then makes way for the next. The fade-in counts towards showTime.
    if (elapsed <= s) {
        // A review run keeps one picture of each splash image once it is fully shown.
        if (!m_ShotTaken && elapsed > FadeTime + 0.05) {
            m_ShotTaken = true;
            ScreenShots::Take("LaunchPanel-" + SpriteName(cur));
        }
        return;
    }
    if (elapsed <= s + FadeTime) {
        // The fade-out window spans many frames; the flag starts its tween only once.
        if (!m_ImageHasShowedEnd) {
            OnImageEndShow(cur);
            m_ImageHasShowedEnd = true;
        }
        return;
    }
    // A single long frame can jump past the fade-out window; the next image then begins without
    // that fade.
    ++m_CurIndex;
    if (m_CurIndex < static_cast<int>(launchImages.size())) {
        OnImageBeginShow(launchImages[static_cast<size_t>(m_CurIndex)]);
        m_LastBeginShowTime = now;
        m_ImageHasShowedEnd = false;
        m_ShotTaken = false;
    } else {
        Finish();
    }
}

void LaunchPanel::OnImageBeginShow(const LaunchImage& img) {
    GameDebug::LogShowy("显示Image:" + SpriteName(img) + "   time：" +
                        Seconds(engine::Time::RealSinceStart()));
    // Without an image component nothing is drawn, but the timing in OnFrame carries on and the
    // splash still ends.
    engine::Image* i = splashImg.Get();
    if (!i)
        return;
    i->sprite = img.sprite;
    if (img.sprite)
        i->SetNativeSize();
    uiAnim()->UIAlpha(i->GetRectTransform(), 1, FadeTime);
}

void LaunchPanel::OnImageEndShow(const LaunchImage& img) {
    GameDebug::LogShowy("隐藏Image:" + SpriteName(img) + "   time：" +
                        Seconds(engine::Time::RealSinceStart()));
    if (engine::Image* i = splashImg.Get())
        uiAnim()->UIAlpha(i->GetRectTransform(), 0, FadeTime, nullptr);
}
