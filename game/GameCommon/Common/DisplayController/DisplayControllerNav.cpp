/*
 * Moves the game between displays by chaining short steps, each of which ends by calling,
 * scheduling or handing a callback to the next. LoadDisplay finds or creates the display, then
 * either queues the load or starts it; the steps run from OnDCToActive to OnLoadDCHideAnimEnd, and
 * SwitchEnded lets the queue go on. A Switch record travels by value through the callbacks, and
 * its serial number tells a step whether its switch is still the running one. Callbacks hold weak
 * references, because the stack, a display or the animation may be destroyed while they wait.
 * Going back takes a shorter path that reuses the last steps.
 */
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"

#include <algorithm>
#include <exception>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/Common/Utility/ScreenShots.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

HOP_REGISTER(DisplayControllerNav)

namespace {
// Rethrows the captured exception just to read its text. The pointer must not be null; the callers
// pass std::current_exception() from inside a catch block.
std::string What(const std::exception_ptr& p) {
    try {
        std::rethrow_exception(p);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}
// Runs a hook; a failure goes to the engine's log at error severity.
template <class F> void EngineGuard(const std::string& what, F&& f) {
    try {
        f();
    } catch (...) {
        engine::LogError(what + " failed: " + What(std::current_exception()));
    }
}
// Runs a hook; a failure goes through the game's error log.
template <class F> void GameGuard(const std::string& what, F&& f) {
    try {
        f();
    } catch (...) {
        GameDebug::LogError(what + " failed: " + What(std::current_exception()));
    }
}
std::string NameOf(const DisplayController* dc) {
    return dc ? dc->Owner()->Name() : std::string();
}
} // namespace

// The scheduler is looked up on this object, added if absent, and cached weakly, so one that was
// destroyed is replaced on the next call.
DelayAction* DisplayControllerNav::delayAction() {
    if (!m_DelayAction) {
        m_DelayAction = Get<DelayAction>();
        if (!m_DelayAction)
            m_DelayAction = Owner()->Add<DelayAction>();
    }
    return m_DelayAction.Get();
}

void DisplayControllerNav::OnDestroyed() {
    // Steps already handed to the scheduler or the animation need no cancelling: their weak
    // reference to this stack yields null and they do nothing.
    m_Pending.clear();
    if (DisplayControllerSwitchAnimation* a = UIChangeAnimation.Get())
        GetScene().Destroy(a->Owner());
}

// False for an id that was never loaded, and false as soon as the animation is gone, so each step
// that asks takes its path without animation.
bool DisplayControllerNav::PlaysAnim(const std::string& id) const {
    auto it = m_PlayAnim.find(id);
    return it != m_PlayAnim.end() && it->second && UIChangeAnimation;
}

std::vector<DisplayController*> DisplayControllerNav::Displays() const {
    std::vector<DisplayController*> out;
    for (auto& r : m_Displays)
        if (DisplayController* d = r.Get())
            out.push_back(d);
    return out;
}

std::vector<DisplayController*> DisplayControllerNav::Stack() const {
    std::vector<DisplayController*> out;
    for (auto& r : m_Stack)
        if (DisplayController* d = r.Get())
            out.push_back(d);
    return out;
}

// Type descriptors are compared by address, so a subclass does not match its base. A null
// displayId accepts any id and gives the earliest created live display of that class.
DisplayController* DisplayControllerNav::FindDisplay(const engine::TypeInfo& type,
                                                     const std::string* displayId) const {
    for (auto& r : m_Displays)
        if (DisplayController* d = r.Get())
            if (&d->Type() == &type && (!displayId || d->m_DisplayId == *displayId))
                return d;
    return nullptr;
}

// Null for an empty stack, and also when the top entry's display was destroyed; it does not look
// further down for a live one.
DisplayController* DisplayControllerNav::GetPeek() const {
    return m_Stack.empty() ? nullptr : m_Stack.back().Get();
}

// The position counts from the bottom and includes entries whose display was destroyed. The result
// 0 means the bottom entry or a display that is not on the stack.
int DisplayControllerNav::GetIndex(DisplayController* dc) const {
    for (size_t i = 0; i < m_Stack.size(); ++i)
        if (m_Stack[i].Get() == dc && dc)
            return static_cast<int>(i);
    return 0;
}

void DisplayControllerNav::Remove(DisplayController* dc) {
    for (auto it = m_Stack.begin(); it != m_Stack.end(); ++it)
        if (it->Get() == dc) {
            m_Stack.erase(it);
            return;
        }
}

DisplayController* DisplayControllerNav::LoadDisplay(const engine::TypeInfo& type, std::string displayId,
                                                     bool showAnim,
                                                     std::function<void(DisplayController*)> onInit,
                                                     bool DeletePreUI) {
    // The class name stands in for an empty id, so repeated loads without an id find the same
    // display again.
    if (displayId.empty())
        displayId = type.name;
    engine::LogInfo("toload  displayId:" + displayId);
    DisplayController* dc = FindDisplay(type, &displayId);
    if (!dc) {
        // The cast after AddByType is unchecked and relies on this test.
        if (!type.create || !type.IsA(DisplayController::StaticType())) {
            GameDebug::LogError("LoadDisplay: " + std::string(type.name) + " is not a display class");
            return nullptr;
        }
        engine::SceneObject* o = GetScene().CreateObject(type.name, Owner());
        dc = static_cast<DisplayController*>(o->AddByType(type));
        dc->m_DisplayId = displayId;
        m_Displays.emplace_back(dc);
    }
    // The loads queued behind a switch that can never finish go first, in order.
    if (GiveUpLostSwitch())
        StartPending();
    // The queue is tested as well as the flag: after a switch ends, its waiting loads start a
    // moment later, and a load arriving in between must not overtake them.
    if (m_Switching || !m_Pending.empty()) {
        engine::LogInfo("LoadDisplay " + displayId + " waits for the switch to " +
                        (m_Switching ? m_SwitchId : m_Pending.back().id));
        m_Pending.push_back({dc, displayId, showAnim, std::move(onInit), DeletePreUI});
        return dc;
    }
    StartLoad(dc, displayId, showAnim, onInit, DeletePreUI);
    return dc;
}

void DisplayControllerNav::StartLoad(DisplayController* dc, const std::string& id, bool showAnim,
                                     const std::function<void(DisplayController*)>& onInit,
                                     bool DeletePreUI) {
    // Remembered per id beyond this switch, because GoBackToPreDC consults it when the display is
    // closed.
    m_PlayAnim[id] = showAnim;
    // The old top has to be read before the stack changes. With A, B, C on the stack and A loaded
    // again, prePeek is C and the stack becomes B, C, A; removing first keeps A from being listed
    // twice.
    DisplayController* prePeek = GetPeek();
    Remove(dc);
    m_Stack.emplace_back(dc);
    dc->deletePreUI = DeletePreUI;
    if (onInit)
        GameGuard("LoadDisplay onInit of " + id, [&] { onInit(dc); });
    m_Switching = true;
    m_SwitchId = id;
    m_SwitchAnim = UIChangeAnimation;
    m_SwitchWithAnim = PlaysAnim(id);
    // The number is raised before use, so the first load gets 1 and 0 stays free for
    // re-activations, which belong to no load.
    OnDCToActive({dc, prePeek, id, ++m_SwitchSerial});
}

bool DisplayControllerNav::GiveUpLostSwitch() {
    if (!m_Switching || !m_SwitchWithAnim || m_SwitchAnim)
        return false;
    // The running switch waits on an animation that was destroyed: it can never finish. Its steps still
    // scheduled are dropped (they belong to an older switch now).
    engine::LogError("the switch to " + m_SwitchId + " lost its animation; it is given up");
    m_Switching = false;
    // Raising the number makes Current() false for the steps of the abandoned switch, so a late
    // callback cannot act on the next one.
    ++m_SwitchSerial;
    return true;
}

bool DisplayControllerNav::Current(const Switch& s) const {
    return s.serial == 0 || s.serial == m_SwitchSerial;
}

void DisplayControllerNav::OnFrame() {
    // Nothing else would start the loads waiting behind a switch whose animation is gone.
    if (GiveUpLostSwitch())
        StartPending();
}

void DisplayControllerNav::SwitchEnded() {
    m_Switching = false;
    m_SwitchAnim.Reset();
    if (m_Pending.empty())
        return;
    // The next load starts at the scheduler's next check, once every hook of this switch has run (without an
    // animation the previous display's did-hide still follows the loaded-end step).
    engine::Ref<DisplayControllerNav> self(this);
    if (DelayAction* d = delayAction())
        d->DelayDoAction(0, [self] {
            if (DisplayControllerNav* n = self.Get())
                n->StartPending();
        });
    else
        StartPending();
}

void DisplayControllerNav::StartPending() {
    // StartLoad sets m_Switching, which ends the loop, so it goes round again only past entries
    // whose display was destroyed while waiting.
    while (!m_Switching && !m_Pending.empty()) {
        // Taken out of the queue before it starts, since its onInit may itself ask for loads and
        // change the queue.
        PendingLoad next = std::move(m_Pending.front());
        m_Pending.erase(m_Pending.begin());
        if (DisplayController* dc = next.dc.Get())
            StartLoad(dc, next.id, next.showAnim, next.onInit, next.deletePreUI);
    }
}

template <class F> void DisplayControllerNav::Later(F step) {
    if (DelayAction* d = delayAction())
        d->DelayDoAction(0.01f, std::move(step));
}

void DisplayControllerNav::OnDCToActive(const Switch& s) {
    DisplayController* dc = s.dc.Get();
    // A display shown again before its countdown ran out releases its old content now; otherwise
    // the countdown would later delete what this load is about to build.
    if (dc && dc->delayDelete) {
        GameGuard(NameOf(dc) + " OnDelete", [&] { dc->OnDelete(); });
        dc->delayDelete = false;
        // A later pending deletion waits its full time again, rather than what was left of this one.
        dc->timer = 0;
    }
    engine::Ref<DisplayControllerNav> self(this);
    if (PlaysAnim(s.id)) {
        // Shared with the callback so that an animation which reports its end and then throws does
        // not advance the switch twice.
        auto ended = std::make_shared<bool>(false);
        try {
            UIChangeAnimation->ToPlayShowAnim(dc, [self, s, ended] {
                *ended = true;
                if (DisplayControllerNav* n = self.Get())
                    n->OnShowAnimEnd(s);
            });
        } catch (...) {
            GameDebug::LogError("switch animation show phase failed: " + What(std::current_exception()));
            if (!*ended)
                OnShowAnimEnd(s);
        }
    } else {
        OnShowAnimEnd(s);
    }
}

void DisplayControllerNav::OnShowAnimEnd(const Switch& s) {
    if (!Current(s))
        return;
    // Both halves of the join are reset here, before anything can complete them. Without an
    // animation its half counts as done at once, and the will-load step alone leads on to
    // DidLoadStep.
    loadDCEnd = false;
    engine::Ref<DisplayControllerNav> self(this);
    if (!PlaysAnim(s.id)) {
        animEnd = true;
    } else {
        // Set before the call, because the animation may report its end from inside it.
        animEnd = false;
        try {
            UIChangeAnimation->ToPlayInLoadingAnim([self, s] {
                if (DisplayControllerNav* n = self.Get())
                    n->OnPlayLoadingAnimEnd(s);
            });
        } catch (...) {
            animEnd = true;
            if (loadDCEnd)
                DidLoadStep(s);
            GameDebug::LogError("switch animation in-loading phase failed: " +
                                What(std::current_exception()));
        }
    }
    Later([self, s] {
        if (DisplayControllerNav* n = self.Get())
            n->WillLoadStep(s);
    });
}

void DisplayControllerNav::WillLoadStep(const Switch& s) {
    if (!Current(s))
        return;
    DisplayController* dc = s.dc.Get();
    DisplayController* prePeek = s.prePeek.Get();
    // The loaded display's deletePreUI decides this: when false, the previous display gets no
    // will-hide hook and no countdown, and so keeps its UI underneath.
    if (dc && dc->deletePreUI && prePeek) {
        EngineGuard(NameOf(prePeek) + " WillHideDisplay", [&] { prePeek->WillHideDisplay(); });
        if (OnDisplayClose)
            EngineGuard("OnDisplayClose", [&] { OnDisplayClose(prePeek); });
        // Checked again because the two hooks above may have destroyed the display.
        if (s.prePeek) {
            // Only arms the countdown in DisplayController::OnFrame, so the old UI stays up for a
            // while as the new one is built.
            prePeek->delayDelete = true;
            prePeek->timer = 0;
        }
    }
    engine::LogInfo("pwillLoadDisplay :" + NameOf(s.dc.Get()));
    if (DisplayController* d = s.dc.Get())
        EngineGuard(NameOf(d) + " WillLoadDisplay", [&] { d->WillLoadDisplay(); });
    OnDCWillLoadDisplayEnd(s);
}

void DisplayControllerNav::OnDCWillLoadDisplayEnd(const Switch& s) {
    DisplayController* pre = s.prePeek.Get();
    engine::LogInfo("OnDCWillLoadDisplayEnd !!  dc:" + NameOf(s.dc.Get()) + "  animEnd:" +
                    (animEnd ? "True" : "False") + "  prePeek:" + (pre ? pre->Type().name : ""));
    // Whichever half finishes second runs DidLoadStep. If will-load ends at 0.01 s and the
    // animation at 0.3 s, animEnd is still false here and OnPlayLoadingAnimEnd continues; in the
    // reverse order this method does.
    loadDCEnd = true;
    if (animEnd)
        DidLoadStep(s);
}

void DisplayControllerNav::OnPlayLoadingAnimEnd(const Switch& s) {
    if (!Current(s))
        return;
    animEnd = true;
    if (loadDCEnd)
        DidLoadStep(s);
}

void DisplayControllerNav::DidLoadStep(const Switch& s) {
    engine::Ref<DisplayControllerNav> self(this);
    // OnDidLoadDisplay is virtual, so an override may call initEnd later, twice, or throw after
    // calling it. The flag lets the switch advance just once in each case.
    auto ran = std::make_shared<bool>(false);
    Callback initEnd = [self, s, ran] {
        if (*ran)
            return;
        *ran = true;
        if (DisplayControllerNav* n = self.Get())
            n->OnDidLoadDisplayEnd(s);
    };
    try {
        // A display destroyed meanwhile has no hook to run, but the switch must still reach its
        // end or the queued loads would keep waiting.
        if (DisplayController* dc = s.dc.Get())
            dc->OnDidLoadDisplay(initEnd);
        else
            initEnd();
        // Unlike the will-hide hook, this one does not depend on deletePreUI.
        if (DisplayController* pre = s.prePeek.Get())
            pre->OnDidHideDisplay(nullptr);
    } catch (...) {
        engine::LogError("did-load step of " + s.id + " failed: " + What(std::current_exception()));
        initEnd();
    }
}

void DisplayControllerNav::OnDidLoadDisplayEnd(const Switch& s) {
    if (!Current(s))
        return;
    engine::Ref<DisplayControllerNav> self(this);
    if (PlaysAnim(s.id)) {
        auto ran = std::make_shared<bool>(false);
        // May be called by the animation and again by the catch block below; only the first call
        // counts.
        Callback end = [self, s, ran] {
            if (*ran)
                return;
            *ran = true;
            if (DisplayControllerNav* n = self.Get())
                n->OnLoadDCHideAnimEnd(s);
        };
        try {
            UIChangeAnimation->ToPlayHideAnim(end);
        } catch (...) {
            engine::LogError("switch animation hide phase failed: " + What(std::current_exception()));
            end();
        }
    } else {
        OnLoadDCHideAnimEnd(s);
    }
}

void DisplayControllerNav::OnLoadDCHideAnimEnd(const Switch& s) {
    if (!Current(s))
        return;
    if (DisplayController* dc = s.dc.Get()) {
        EngineGuard(NameOf(dc) + " OnLoadedEndDisplay", [&] { dc->OnLoadedEndDisplay(); });
        // The switch is over: a review run keeps a picture of what it shows.
        ScreenShots::Take(dc->Type().name);
    }
    // A re-activation carries serial 0 and so cannot end a load's switch that happens to be
    // running.
    if (m_Switching && s.serial == m_SwitchSerial)
        SwitchEnded();
}

void DisplayControllerNav::GoBackToPreDC() {
    // Nothing to close: the game never asks for this, and doing nothing keeps the screen as it is.
    while (!m_Stack.empty() && !m_Stack.back())
        m_Stack.pop_back();
    if (m_Stack.empty()) {
        engine::LogWarning("GoBackToPreDC: the navigation stack is empty");
        return;
    }
    engine::Ref<DisplayController> dcRef = m_Stack.back();
    m_Stack.pop_back();
    DisplayController* dc = dcRef.Get();
    try {
        dc->WillHideDisplay();
        if (OnDisplayClose)
            OnDisplayClose(dc);
        dc->delayDelete = true;
        dc->timer = 0;
    } catch (...) {
    }
    // Read after the hooks above, which may themselves have changed the stack.
    engine::Ref<DisplayController> nextPeek(GetPeek());
    engine::Ref<DisplayControllerNav> self(this);
    const std::string id = dc->m_DisplayId;
    auto ran = std::make_shared<bool>(false);
    // The display below is loaded again only if the closed one had replaced it. With A under B and
    // B loaded with deletePreUI true, closing B rebuilds A; with false, A was never told to hide
    // and is left alone.
    auto reactivate = [self, dcRef, nextPeek] {
        DisplayControllerNav* n = self.Get();
        DisplayController* d = dcRef.Get();
        if (n && d && d->deletePreUI && nextPeek)
            n->JustActiveDC(nextPeek.Get());
    };
    Callback onEnd = [self, dcRef, id, ran, reactivate] {
        *ran = true;
        DisplayControllerNav* n = self.Get();
        if (!n)
            return;
        if (n->PlaysAnim(id)) {
            try {
                n->UIChangeAnimation->ToPlayHideAnim([self, dcRef] {
                    if (DisplayControllerNav* m = self.Get())
                        m->OnGoBackHideAnimEnd(dcRef.Get());
                });
            } catch (...) {
                n->OnGoBackHideAnimEnd(dcRef.Get());
                GameDebug::LogError("switch animation hide phase failed: " + What(std::current_exception()));
            }
        } else {
            n->OnGoBackHideAnimEnd(dcRef.Get());
        }
        // Does not wait for the hide phase, which may still be playing when the display below
        // starts loading.
        reactivate();
    };
    try {
        dc->OnDidHideDisplay(onEnd);
    } catch (...) {
        GameDebug::LogError("close step of " + id + " failed: " + What(std::current_exception()));
        // If onEnd had already begun when the failure came, its work is not repeated here.
        if (!*ran) {
            OnGoBackHideAnimEnd(dcRef.Get());
            reactivate();
        }
    }
}

// Leaves delayDelete set, so the countdown can call OnDelete a second time; an OnDelete override
// has to cope with finding nothing left to release.
void DisplayControllerNav::OnGoBackHideAnimEnd(DisplayController* dc) {
    if (dc)
        GameGuard(NameOf(dc) + " OnDelete", [&] { dc->OnDelete(); });
}

void DisplayControllerNav::JustActiveDC(DisplayController* dc) {
    EngineGuard(NameOf(dc) + " WillLoadDisplay", [&] { dc->WillLoadDisplay(); });
    // Enters the chain at its did-load step, with no previous display and serial 0. The show and
    // in-loading phases are skipped, but the hide phase still plays if this id was loaded with
    // animation.
    DidLoadStep({dc, nullptr, dc->m_DisplayId});
}

void DisplayControllerNav::ReleaseAll() {
    // Walks a copy, because a hook that loads a new display would grow m_Displays during the loop.
    for (auto& r : std::vector<engine::Ref<DisplayController>>(m_Displays)) {
        DisplayController* dc = r.Get();
        if (!dc)
            continue;
        try {
            dc->WillHideDisplay();
            if (OnDisplayClose)
                OnDisplayClose(dc);
        } catch (...) {
        }
        // Each stage has its own guard, so a display that fails to hide still gets the chance to
        // release what it built.
        try {
            dc->OnDidHideDisplay(nullptr);
        } catch (...) {
        }
        try {
            if (r)
                dc->OnDelete();
        } catch (...) {
        }
    }
    // Only the order is forgotten: m_Displays keeps its entries, so a later load finds the same
    // display objects.
    m_Stack.clear();
}
