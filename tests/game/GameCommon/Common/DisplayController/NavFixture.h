/*
 * Turns a display switch into a list of strings that a test can compare as a whole. Displays add
 * their id and the hook's name, the animation adds the start and end of its phases, and both write
 * to one shared journal in the order things happen. The fixture builds a scene with a stack, can
 * give the stack an animation, moves the clock and hands over what was recorded since the last
 * take.
 */
#pragma once
// Displays and a switch animation that record their hooks, on a live scene at 60 frames per second, for the
// navigation stack and screen tests.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace navtest {

// The list outlives a single test, so the fixture clears it during set-up; entries of an earlier
// test would otherwise lead the next one's.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class RecDisplay : public DisplayController {
    HOP_COMPONENT(RecDisplay, DisplayController)
  public:
    bool throwOnWillLoad = false;
    std::function<void()> duringDidLoad; // e.g. a failure thrown while the display builds itself
    void WillLoadDisplay() override {
        // Recorded before the throw, so a failing hook still leaves its entry.
        Note("WillLoad");
        if (throwOnWillLoad)
            throw std::runtime_error("broken will-load");
    }
    void WillHideDisplay() override { Note("WillHide"); }
    void DidLoadDisplay() override {
        Note("DidLoad");
        if (duringDidLoad)
            duringDidLoad();
    }
    void DidHideDisplay() override { Note("DidHide"); }
    void OnLoadedEndDisplay() override { Note("LoadedEnd"); }
    void OnDelete() override { Note("Delete"); }

  protected:
    void Note(const char* hook) { Journal().push_back(displayId() + "." + hook); }
};
// Behaves like its base under a second class, for lookups that must tell classes apart even when
// the ids match.
class OtherDisplay : public RecDisplay {
    HOP_COMPONENT(OtherDisplay, RecDisplay)
};

// Phases that end after set times of game time (0: at once, inside the call).
class RecSwitchAnim : public DisplayControllerSwitchAnimation {
    HOP_COMPONENT(RecSwitchAnim, DisplayControllerSwitchAnimation)
  public:
    float showTime = 0.1f, loadingTime = 0.1f, hideTime = 0.1f;

  protected:
    void PlayShowAnim(DisplayController*, Callback onEnd) override { Phase("show", showTime, onEnd); }
    void PlayInLoadingAnim(Callback onEnd) override { Phase("loading", loadingTime, onEnd); }
    void PlayHideAnim(Callback onEnd) override { Phase("hide", hideTime, onEnd); }

  private:
    // Records the start, then ends the phase inside the call for a time of 0 or less, or through a
    // timer otherwise.
    void Phase(const std::string& name, float t, Callback onEnd) {
        Journal().push_back("anim." + name);
        // Copies the name and the callback, because a timed end runs after this call has returned.
        auto end = [name, onEnd] {
            Journal().push_back("anim." + name + "End");
            if (onEnd)
                onEnd();
        };
        if (t <= 0)
            end();
        else
            Invoke(t, end);
    }
};

struct NavFixture : ::testing::Test {
    engine::Scene scene;
    DisplayControllerNav* nav = nullptr;
    void SetUp() override {
        scene.GetClock().fixedStep = 1.f / 60.f;
        Journal().clear();
        nav = scene.CreateObject("Nav")->Add<DisplayControllerNav>();
    }
    // Puts the animation on an object of its own and makes it the stack's current one, replacing
    // any set before.
    RecSwitchAnim* AddAnim(float show, float loading, float hide) {
        auto* a = scene.CreateObject("Anim")->Add<RecSwitchAnim>();
        a->showTime = show;
        a->loadingTime = loading;
        a->hideTime = hide;
        nav->UIChangeAnimation = a;
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.f / 60.f);
    }
    // Rounds to the nearest frame: 0.35 s gives 21 + 0.5, cut to 21. Without the half, a product
    // just under a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    std::vector<std::string> Take() {
        std::vector<std::string> j = Journal();
        Journal().clear();
        return j;
    }
};

} // namespace navtest
