#pragma once
// Base of widgets that are shown and hidden on command with an animation of their own.
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"

class ShowHideUI : public engine::Component {
    HOP_COMPONENT(ShowHideUI, engine::Component)
  public:
    float showAnimTime = 0.2f;
    float hideAnimTime = 0.2f;

    bool isShowing() const { return m_IsShowing; }
    void isShowing(bool v) { m_IsShowing = v; }
    virtual void Show(Callback onEnd) {
        m_IsShowing = true;
        _Show(std::move(onEnd));
    }
    virtual void Hide(Callback onEnd) {
        m_IsShowing = false;
        _Hide(std::move(onEnd));
    }
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    ShowHideUI() = default;
    virtual void _Show(Callback onEnd) = 0;
    virtual void _Hide(Callback onEnd) = 0;

  private:
    bool m_IsShowing = false;
};
