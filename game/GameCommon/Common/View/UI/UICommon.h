#pragma once
// Base of every full-screen UI panel. The moment its template is cloned it makes the panel a canvas drawn by
// the shared UI camera and scaled from the 1080 x 1920 portrait reference, can put a translucent black
// backdrop behind it and a second layer of UI drawn by a camera of its own above the rest; on its first
// frame it fades in to the alphas its elements had in the template, and fades out on request. Its canvas
// is ordered by its display's place on the navigation stack.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Curve.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
class Transform;
} // namespace engine
class UIAnim;
class DisplayController;

class UICommon : public engine::Component {
    HOP_COMPONENT(UICommon, engine::Component)
  public:
    static constexpr int defaultUIWidth = 1080;
    static constexpr int defaultUIHeight = 1920;
    static constexpr int uiCameraLayer = 5;
    static constexpr int uiFXCameraLayer = 6;
    static constexpr int secondUICameraLayer = 7;

    engine::Ref<engine::Camera> secondLayerUICamera;
    bool showBlack = false;
    float blackAlpha = 0.75f;
    float fadeInTime = 0.2f;
    float fadeOutTime = 0.4f;
    bool UseDefaultFadeInAnim = true;
    engine::Curve fadeInCurve;
    engine::Curve fadeOutCurve;
    engine::Ref<engine::SceneObject> SecondLayerUI;
    std::vector<float> imgAlphas, txtAlphas, rawAlphas;
    engine::Ref<engine::Text> blockUI;

    // The shared cameras, created on first use (and again if destroyed).
    static engine::Camera* s_uiCamera();
    static void s_uiCamera(engine::Camera* c);
    static engine::Camera* s_uiFXCamera();
    static void s_uiFXCamera(engine::Camera* c);
    static engine::Camera* CreateDefaultUICamera();
    static engine::Camera* CreateDefaultUIFXCamera();
    static engine::Camera* CreateUICamera(int screenWidth, int screenHeight, int depth, int layerMask,
                                          const std::string& name);
    static engine::SceneObject* CreateBlackBG(engine::Transform* parent, float blackAlpha);

    int layer() const { return m_layer; }
    void layer(int value);
    engine::Canvas* canvas() const;
    engine::SceneObject* blackBG() const { return m_BlackBG.Get(); }
    engine::Canvas* secondCanvas() const;
    DisplayController* controller() const;

    virtual void FadeInAnim();
    virtual void FadeOut();
    void GoBack() { GoBackToDisplay(); }
    void SetController(DisplayController* controller);
    void BlockEvent();
    void ReleaseEvent();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    UICommon() = default;
    engine::Camera* uiCamera() const { return s_uiCamera(); }
    engine::RectTransform* rectTransform() const;
    UIAnim* EnsureUIAnim();
    // Lets the panel's canvases (its own and its second layer) receive pointer input, or not.
    void TakeTaps(bool take);
    // A panel that fades in is not drawn from its cloning until its fade-in starts on its first frame: it
    // would show for a frame with its template's alphas, and its controls in their template state, before the
    // fade-in sets it transparent. Called on creation.
    void HideUntilFadeIn();
    void InitCanvas(engine::Canvas* canvas, engine::Camera* worldCam, int screenWidth, int screenHeight);
    virtual void OnFadeInAimEnd() {}
    virtual void OnFadeOutAimEnd() {}
    virtual void GoBackToDisplay() {}

    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Canvas> m_SecondCanvas;
    engine::Ref<UIAnim> m_UIAnim;
    int m_layer = 0;
    engine::Ref<engine::SceneObject> m_BlackBG;
    engine::Ref<DisplayController> m_Controller;

  private:
    void ShowCanvases(bool show);
    bool m_HiddenUntilFadeIn = false;
    static engine::Ref<engine::Camera> m_UICamera;
    static engine::Ref<engine::Camera> m_uiFXCamera;
};
