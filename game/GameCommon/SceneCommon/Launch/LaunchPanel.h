#pragma once
// The launch screen's panel: shows its splash images one after another (each fades in over 0.2 s, stays
// until its showTime has passed since it began, fades out over 0.2 s), by real time, then calls back.
#include <vector>

#include "GameCommon/Common/Utility/Callback.h"
#include "GameCommon/SceneCommon/Launch/LaunchImage.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
}
class UIAnim;

class LaunchPanel : public engine::Component {
    HOP_COMPONENT(LaunchPanel, engine::Component)
  public:
    static constexpr int BeginIndex = -1;
    static constexpr float FadeTime = 0.2f;

    engine::Ref<engine::Image> splashImg;
    std::vector<LaunchImage> launchImages;

    UIAnim* uiAnim();
    void Init(Callback onEnd);
    bool inAnim() const { return m_InAnim; }
    int curIndex() const { return m_CurIndex; }

    void OnFrame() override;
    void OnDestroyed() override { m_AnimEnd = nullptr; }
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void ShowLaunchImg(const std::vector<LaunchImage>& images, int index);
    void OnImageBeginShow(const LaunchImage& img);
    void OnImageEndShow(const LaunchImage& img);
    void Finish();

    engine::Ref<UIAnim> m_UIAnim;
    bool m_InAnim = false;
    int m_CurIndex = BeginIndex;
    double m_LastBeginShowTime = 0;
    bool m_ImageHasShowedEnd = false;
    bool m_ShotTaken = false;
    Callback m_AnimEnd;
};
