/*
 * Runs a display's load and hide hooks so that a failure inside them is logged and the callback
 * that follows still runs, which is what keeps a navigation switch moving. It also counts down the
 * deferred deletion on each frame: the stack sets delayDelete and zeroes timer, and OnFrame later
 * calls OnDelete. Panels are cloned under the display's own scene object, and a clone that proves
 * unusable is destroyed again.
 */
#include "GameCommon/Common/DisplayController/DisplayController.h"

#include <exception>
#include <new>

#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

HOP_REGISTER(DisplayController)

void DisplayController::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_DisplayId", m_DisplayId);
    v.Field("deletePreUI", deletePreUI);
    v.Field("delayDelete", delayDelete);
    v.Field("delayDeleteTime", delayDeleteTime);
}

DisplayControllerNav* DisplayController::parentNav() const {
    return GetInAncestors<DisplayControllerNav>();
}

void DisplayController::OnDidLoadDisplay(Callback initEnd) {
    try {
        DidLoadDisplay();
    } catch (const std::bad_alloc&) {
        engine::ReportOutOfMemory("loading the display " + Owner()->Name());
    } catch (const std::exception& e) {
        engine::LogError(Owner()->Name() + " DidLoadDisplay failed: " + e.what());
    } catch (...) {
        engine::LogError(Owner()->Name() + " DidLoadDisplay failed");
    }
    // Reached after a failed hook too: the stack's switch ends through this callback, so skipping
    // it would leave the switch open.
    if (initEnd)
        initEnd();
}

void DisplayController::OnDidHideDisplay(Callback onEnd) {
    try {
        DidHideDisplay();
    } catch (const std::exception& e) {
        engine::LogError(Owner()->Name() + " DidHideDisplay failed: " + e.what());
    } catch (...) {
        engine::LogError(Owner()->Name() + " DidHideDisplay failed");
    }
    if (onEnd)
        onEnd();
}

void DisplayController::RemoveFromNav() {
    if (DisplayControllerNav* nav = parentNav())
        nav->Remove(this);
}

void DisplayController::OnFrame() {
    // With delayDeleteTime 0.5 and frames of 0.2 s, timer reads 0.2, 0.4, then 0.6, so the third
    // frame deletes.
    if (delayDelete) {
        timer += engine::Time::Delta();
        if (timer > delayDeleteTime) {
            timer = 0;
            GameDebug::Log(Owner()->Name() + " OnDelete");
            // Cleared before OnDelete, so an OnDelete that throws is not run again by this
            // countdown.
            delayDelete = false;
            OnDelete();
        }
    }
    _Update();
}

engine::SceneObject* DisplayController::ClonePanelObject(const std::string& path) {
    engine::CloneOptions options;
    options.parent = Owner();
    return engine::Instantiate(GameResourceManager::LoadTemplate(path), options);
}

void DisplayController::DropPanel(engine::SceneObject* clone, const std::string& path,
                                  const std::string& what) {
    GameDebug::LogError("the " + what + " " + path + " cannot be loaded");
    if (clone)
        GetScene().Destroy(clone);
}
