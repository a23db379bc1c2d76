#pragma once
// A navigation stack of displays. It creates each display on its first load as a child scene object, keeps
// every display it made for reuse (found again by exact class and id), orders them as a stack, and drives a
// switch from the top display to the loaded one through a fixed sequence of hooks joined with the show,
// in-loading and hide phases of its switch animation:
//   (dc.OnDelete if its deletion was pending) -> show phase -> 0.01 s later prePeek.WillHideDisplay ->
//   dc.WillLoadDisplay -> (join with the end of the in-loading phase) -> dc.DidLoadDisplay -> hide phase
//   starts -> prePeek.DidHideDisplay -> hide phase ends -> dc.OnLoadedEndDisplay.
// Every hook call is guarded: a failing hook is logged and the switch goes on.
// The stack runs one switch at a time: a load asked for while a switch is under way gets its display at once
// (created if new) but waits, in order, until every hook of that switch has run, so the switch flags
// and the per-display animation choice of the running switch are never mixed with those of the next. A switch
// whose animation is destroyed before it ends is given up (by the next frame or the next load, whichever
// comes first) and the loads waiting behind it start.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameCommon/Anim/DelayAction.h"
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/Common/View/UI/DisplayControllerSwitchAnimation.h"

class DisplayControllerNav : public engine::Component {
    HOP_COMPONENT(DisplayControllerNav, engine::Component)
  public:
    engine::Ref<DisplayControllerSwitchAnimation> UIChangeAnimation;
    std::function<void(DisplayController*)> OnDisplayClose;
    bool animEnd = false;
    bool loadDCEnd = false;

    template <class T> T* LoadDisplay() { return LoadDisplay<T>(std::string(), true, nullptr, true); }
    template <class T> T* LoadDisplay(bool showAnim) {
        return LoadDisplay<T>(std::string(), showAnim, nullptr, true);
    }
    template <class T> T* LoadDisplay(std::function<void(T*)> onInit, bool deletePreUI) {
        return LoadDisplay<T>(std::string(), true, std::move(onInit), deletePreUI);
    }
    template <class T>
    T* LoadDisplay(const std::string& displayId, bool showAnim, std::function<void(T*)> onInit,
                   bool DeletePreUI) {
        std::function<void(DisplayController*)> init;
        if (onInit)
            init = [onInit](DisplayController* d) { onInit(static_cast<T*>(d)); };
        return static_cast<T*>(
            LoadDisplay(T::StaticType(), displayId, showAnim, std::move(init), DeletePreUI));
    }
    // The load of a display class given by its type (the class must be registered and constructible).
    DisplayController* LoadDisplay(const engine::TypeInfo& type, std::string displayId, bool showAnim,
                                   std::function<void(DisplayController*)> onInit, bool DeletePreUI);

    template <class T> T* FindDisplay(const std::string& displayId) const {
        return static_cast<T*>(FindDisplay(T::StaticType(), &displayId));
    }
    template <class T> T* FindDisplay() const {
        return static_cast<T*>(FindDisplay(T::StaticType(), nullptr));
    }
    DisplayController* FindDisplay(const engine::TypeInfo& type, const std::string* displayId) const;

    DisplayController* GetPeek() const;
    int GetIndex(DisplayController* dc) const;
    void Remove(DisplayController* dc);
    void GoBackToPreDC();
    void ReleaseAll();

    // Every display this stack made, in creation order, and the stack bottom first (live ones only).
    std::vector<DisplayController*> Displays() const;
    std::vector<DisplayController*> Stack() const;
    DelayAction* delayAction();
    // A switch is under way (from the load's to-active step to its loaded-end step).
    bool switching() const { return m_Switching; }
    // Loads waiting for the running switch to finish.
    size_t pendingLoads() const { return m_Pending.size(); }

    void OnFrame() override;
    void OnDestroyed() override;

  private:
    // One switch: the loaded display, the one that was on top before, and the loaded display's id.
    struct Switch {
        engine::Ref<DisplayController> dc;
        engine::Ref<DisplayController> prePeek;
        std::string id;
        unsigned serial = 0; // the load's number; 0 for the re-activation after going back
    };
    // A load that waits for the running switch.
    struct PendingLoad {
        engine::Ref<DisplayController> dc;
        std::string id;
        bool showAnim = true;
        std::function<void(DisplayController*)> onInit;
        bool deletePreUI = true;
    };
    bool PlaysAnim(const std::string& id) const;
    void StartLoad(DisplayController* dc, const std::string& id, bool showAnim,
                   const std::function<void(DisplayController*)>& onInit, bool DeletePreUI);
    // Gives up the running switch when the animation it waits on was destroyed; true when it did.
    bool GiveUpLostSwitch();
    // The step belongs to the running switch (or to a re-activation after going back), not a given-up one.
    bool Current(const Switch& s) const;
    void SwitchEnded();
    void StartPending();
    void OnDCToActive(const Switch& s);
    void OnShowAnimEnd(const Switch& s);
    void WillLoadStep(const Switch& s);
    void OnDCWillLoadDisplayEnd(const Switch& s);
    void OnPlayLoadingAnimEnd(const Switch& s);
    void DidLoadStep(const Switch& s);
    void OnDidLoadDisplayEnd(const Switch& s);
    void OnLoadDCHideAnimEnd(const Switch& s);
    void OnGoBackHideAnimEnd(DisplayController* dc);
    void JustActiveDC(DisplayController* dc);
    template <class F> void Later(F step);

    std::vector<engine::Ref<DisplayController>> m_Displays;
    std::vector<engine::Ref<DisplayController>> m_Stack;
    std::map<std::string, bool> m_PlayAnim;
    engine::Ref<DelayAction> m_DelayAction;
    bool m_Switching = false;
    unsigned m_SwitchSerial = 0;
    std::string m_SwitchId;
    // The animation the running switch plays (none: it waits on no animation).
    engine::Ref<DisplayControllerSwitchAnimation> m_SwitchAnim;
    bool m_SwitchWithAnim = false;
    std::vector<PendingLoad> m_Pending;
};
