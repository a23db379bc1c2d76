/*
 * Turns a cloned panel into a camera-drawn canvas and runs its fades. OnCreate builds the canvas,
 * the optional second layer with its own camera and the optional black backdrop, then hides the
 * canvases if the default fade-in is due. OnFirstFrame shows them again, records the alphas of the
 * elements and starts the fade from zero towards them. The shared cameras are statics, whereas the
 * second layer's camera and canvas belong to one panel but sit outside its object, so disabling
 * and destroying the panel must deal with them explicitly.
 */
#include "GameCommon/Common/View/UI/UICommon.h"

#include "GameCommon/Anim/UIAnim.h"
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Utility/DeviceInfo.h"
#include "GameCommon/Common/View/UI/DeviceScalerMatch.h"
#include "GameCommon/Common/View/UI/UIUtility.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

HOP_REGISTER(UICommon)

Ref<Camera> UICommon::m_UICamera;
Ref<Camera> UICommon::m_uiFXCamera;

void UICommon::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("secondLayerUICamera", secondLayerUICamera);
    v.Field("m_Canvas", m_Canvas);
    v.Field("showBlack", showBlack);
    v.Field("blackAlpha", blackAlpha);
    v.Field("fadeInTime", fadeInTime);
    v.Field("fadeOutTime", fadeOutTime);
    v.Field("UseDefaultFadeInAnim", UseDefaultFadeInAnim);
    v.Field("fadeInCurve", fadeInCurve);
    v.Field("fadeOutCurve", fadeOutCurve);
    v.Field("m_UIAnim", m_UIAnim);
    v.Field("m_layer", m_layer);
    v.Field("SecondLayerUI", SecondLayerUI);
    v.Field("m_Controller", m_Controller);
}

// The Ref tests false once its camera is gone, so the next call makes another. Without a current
// scene the result is null, and creation is tried again on the next call.
Camera* UICommon::s_uiCamera() {
    if (!m_UICamera)
        m_UICamera = CreateDefaultUICamera();
    return m_UICamera.Get();
}
void UICommon::s_uiCamera(Camera* c) {
    m_UICamera = c;
}
Camera* UICommon::s_uiFXCamera() {
    if (!m_uiFXCamera)
        m_uiFXCamera = CreateDefaultUIFXCamera();
    return m_uiFXCamera.Get();
}
void UICommon::s_uiFXCamera(Camera* c) {
    m_uiFXCamera = c;
}

Camera* UICommon::CreateDefaultUICamera() {
    return CreateUICamera(defaultUIWidth, defaultUIHeight, uiCameraLayer, Layers::GetMask({"UI"}),
                          "UICamera");
}

Camera* UICommon::CreateDefaultUIFXCamera() {
    return CreateUICamera(defaultUIWidth, defaultUIHeight, uiFXCameraLayer,
                          Layers::GetMask({"TransparentFX"}), "UIFXCamera");
}

// Returns null when there is no current scene. The camera is centred on the given size, at (540,
// 960) for 1080 x 1920, and the callers here pass depths 5 (UI), 6 (FX) and 7 (second layer).
Camera* UICommon::CreateUICamera(int screenWidth, int screenHeight, int depth, int layerMask,
                                 const std::string& name) {
    Scene* scene = Scene::Current();
    if (!scene)
        return nullptr;
    SceneObject* o = scene->CreateObject(name);
    Camera* cam = o->Add<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = static_cast<float>(screenWidth);
    o->GetTransform().SetPosition(
        {static_cast<float>(screenWidth / 2), static_cast<float>(screenHeight / 2), 10.f});
    o->GetTransform().SetRotation(Quat());
    cam->backgroundColor = Color(0, 0, 0, 1);
    cam->clearFlags = ClearFlags::DepthOnly;
    cam->depth = static_cast<float>(depth);
    cam->cullingMask = layerMask;
    return cam;
}

SceneObject* UICommon::CreateBlackBG(Transform* parent, float blackAlpha) {
    Scene* scene = Scene::Current();
    if (!scene)
        return nullptr;
    SceneObject* black = scene->CreateObject("black", parent ? &parent->Owner() : nullptr);
    Image* img = black->Add<Image>();
    SceneObject* grand = parent ? parent->Owner().Parent() : nullptr;
    // The layer comes from the parent's own parent; with no parent or grandparent it falls back to
    // "UI".
    black->SetLayer(grand ? grand->Layer() : Layers::NameToLayer("UI"));
    // As first sibling the backdrop lies behind the panel's other children instead of covering
    // them.
    black->GetTransform().SetAsFirstSibling();
    black->GetTransform().SetLocalScale({1, 1, 1});
    RectTransform* rt = img->GetRectTransform();
    UIUtility::SetUIStretchAll(rt);
    rt->SetAnchoredPosition3D({0, 0, 10});
    img->color = Color(0, 0, 0, blackAlpha);
    return black;
}

Canvas* UICommon::canvas() const {
    return m_Canvas.Get();
}

Canvas* UICommon::secondCanvas() const {
    return m_SecondCanvas.Get();
}

DisplayController* UICommon::controller() const {
    return m_Controller.Get();
}

RectTransform* UICommon::rectTransform() const {
    return Owner()->GetExact<RectTransform>();
}

// Looks on the object before adding, so an animation component the template already has is kept
// rather than doubled.
UIAnim* UICommon::EnsureUIAnim() {
    if (!m_UIAnim) {
        m_UIAnim = Get<UIAnim>();
        if (!m_UIAnim)
            m_UIAnim = Owner()->Add<UIAnim>();
    }
    return m_UIAnim.Get();
}

// The value is kept even when there is no canvas yet; OnCreate then applies it to the canvas it
// sets up.
void UICommon::layer(int value) {
    m_layer = value;
    if (Canvas* c = m_Canvas.Get())
        c->SetSortingOrder(value);
}

// A scaler, match component or raycaster already on the object is reused, but the scaler's
// settings are overwritten here. A null canvas is ignored.
void UICommon::InitCanvas(Canvas* canvas, Camera* worldCam, int screenWidth, int screenHeight) {
    if (!canvas)
        return;
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->Owner()->SetLayer(Layers::NameToLayer("UI"));
    canvas->SetWorldCamera(worldCam);
    CanvasScaler* scaler = canvas->Owner()->Get<CanvasScaler>();
    if (!scaler)
        scaler = canvas->Owner()->Add<CanvasScaler>();
    scaler->uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler->referenceResolution = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    scaler->matchWidthOrHeight = static_cast<float>(DeviceInfo::GetScalerMatch());
    // The match is chosen again when the window changes shape (a phone turned, a desktop window resized).
    if (!canvas->Owner()->Get<DeviceScalerMatch>())
        canvas->Owner()->Add<DeviceScalerMatch>();
    if (!canvas->Owner()->Get<GraphicRaycaster>())
        canvas->Owner()->Add<GraphicRaycaster>();
}

void UICommon::OnCreate() {
    EnsureUIAnim();
    m_Canvas = Get<Canvas>();
    if (!m_Canvas)
        m_Canvas = Owner()->Add<Canvas>();
    InitCanvas(m_Canvas.Get(), s_uiCamera(), defaultUIWidth, defaultUIHeight);
    m_Canvas->SetSortingOrder(m_layer);
    if (SceneObject* second = SecondLayerUI.Get()) {
        secondLayerUICamera = CreateUICamera(defaultUIWidth, defaultUIHeight, secondUICameraLayer,
                                             Layers::GetMask({"UI"}), "SecondLayerUICamera");
        SceneObject* so = GetScene().CreateObject("SecondLayer");
        m_SecondCanvas = so->Add<Canvas>();
        InitCanvas(m_SecondCanvas.Get(), secondLayerUICamera.Get(), defaultUIWidth, defaultUIHeight);
        // This order is fixed: layer() changes only the panel's own canvas, not the second one.
        m_SecondCanvas->SetSortingOrder(99);
        // The second layer leaves the panel for its own canvas. It is stretched after the move
        // because anchors are relative to the parent, which must be the new one by then.
        second->GetTransform().SetParent(&so->GetTransform(), false);
        UIUtility::SetUIStretchAll(second->GetExact<RectTransform>());
        second->GetTransform().SetLocalScale({1, 1, 1});
    }
    if (showBlack)
        m_BlackBG = CreateBlackBG(&GetTransform(), blackAlpha);
    // Comes after the second layer is built, so that its canvas is hidden along with the panel's
    // own.
    HideUntilFadeIn();
}

void UICommon::ShowCanvases(bool show) {
    if (Canvas* c = Get<Canvas>())
        c->SetEnabled(show);
    if (Canvas* c = m_SecondCanvas.Get())
        c->SetEnabled(show);
}

// Without the default fade-in nothing is hidden and the flag stays false, so OnFirstFrame leaves
// the canvases as they are.
void UICommon::HideUntilFadeIn() {
    if (!UseDefaultFadeInAnim)
        return;
    ShowCanvases(false);
    m_HiddenUntilFadeIn = true;
}

void UICommon::OnFirstFrame() {
    if (m_HiddenUntilFadeIn) {
        m_HiddenUntilFadeIn = false;
        ShowCanvases(true);
    }
    if (UseDefaultFadeInAnim) {
        // The alphas are read before FadeInAnim sets them to 0, because they are the values the
        // fade ends at; read afterwards they would all be zero.
        UIAnim::GetImgTxtAlpha(rectTransform(), imgAlphas, txtAlphas, rawAlphas);
        FadeInAnim();
    }
    // The second layer's camera and canvas were created without a parent. They now go under the
    // controller if one has been set, otherwise under the panel's own parent, which makes them
    // siblings of the panel rather than children.
    Transform* parent = m_Controller ? &m_Controller->GetTransform() : GetTransform().Parent();
    if (Camera* cam = secondLayerUICamera.Get())
        cam->GetTransform().SetParent(parent, true);
    if (Canvas* c = m_SecondCanvas.Get())
        c->GetTransform().SetParent(parent, true);
}

void UICommon::TakeTaps(bool take) {
    if (GraphicRaycaster* r = Get<GraphicRaycaster>())
        r->SetEnabled(take);
    if (Canvas* c = m_SecondCanvas.Get())
        if (GraphicRaycaster* r = c->Owner()->Get<GraphicRaycaster>())
            r->SetEnabled(take);
}

void UICommon::FadeInAnim() {
    // Undoes the TakeTaps(false) of an earlier FadeOut, so a panel faded in again takes input.
    TakeTaps(true);
    UIAnim* anim = EnsureUIAnim();
    anim->curve = fadeInCurve;
    UIAnim::SetImgTxtAlpha(rectTransform(), 0);
    // The callback holds a Ref rather than a bare pointer: if the panel is gone when the fade
    // ends, the Ref yields null and the hook is skipped.
    Ref<UICommon> self(this);
    anim->UIAlpha(
        rectTransform(), imgAlphas, txtAlphas, rawAlphas, fadeInTime,
        [self] {
            if (UICommon* s = self.Get())
                s->OnFadeInAimEnd();
        },
        UIAnim::EaseType::Curve);
}

void UICommon::FadeOut() {
    if (!Alive())
        return;
    // A closing panel takes no taps, although it stays on screen while it fades and until it is deleted.
    TakeTaps(false);
    // Input is already off at this point. Without a rectangle or an animation component there is
    // no fade, and OnFadeOutAimEnd is not called.
    if (!rectTransform() || !m_UIAnim)
        return;
    m_UIAnim->curve = fadeOutCurve;
    Ref<UICommon> self(this);
    m_UIAnim->UIAlpha(
        rectTransform(), 0, fadeOutTime,
        [self] {
            if (UICommon* s = self.Get())
                s->OnFadeOutAimEnd();
        },
        UIAnim::EaseType::Curve);
}

// The panel's layer is its display's index on the navigation stack, or 0 without a controller or a
// stack. It is read once here, so a later change of the index needs another call.
void UICommon::SetController(DisplayController* controller) {
    m_Controller = controller;
    DisplayControllerNav* nav = controller ? controller->parentNav() : nullptr;
    layer(nav ? nav->GetIndex(controller) : 0);
}

void UICommon::BlockEvent() {
    // The blocker lies over the panel (its last child), so it swallows the pointer while it exists.
    if (blockUI)
        return;
    SceneObject* o = GetScene().CreateObject("Block", Owner());
    Text* t = o->Add<Text>();
    o->GetTransform().SetAsLastSibling();
    UIUtility::SetUIStretchAll(t->GetRectTransform());
    blockUI = t;
}

void UICommon::ReleaseEvent() {
    if (Text* t = blockUI.Get())
        GetScene().Destroy(t->Owner());
    // Clearing the Ref lets the next BlockEvent create a new blocker at once.
    blockUI.Reset();
}

// The second canvas is not a child of the panel, so it does not go inactive with it and is
// switched off here.
void UICommon::OnDisabled() {
    if (Canvas* c = m_SecondCanvas.Get())
        c->Owner()->SetActive(false);
}

// For the same reason the second layer's camera and canvas would outlive the panel if they were
// not destroyed here.
void UICommon::OnDestroyed() {
    if (Camera* cam = secondLayerUICamera.Get()) {
        cam->SetEnabled(false);
        GetScene().Destroy(cam->Owner());
    }
    secondLayerUICamera.Reset();
    if (Canvas* c = m_SecondCanvas.Get())
        GetScene().Destroy(c->Owner());
    m_SecondCanvas.Reset();
}
