#include "GameCommon/Anim/DelayAction.h"

#include <exception>
#include <string>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

HOP_REGISTER(DelayAction)

Ref<DelayAction> DelayAction::_instace;

DelayAction* DelayAction::instance() {
    Scene* scene = Scene::Current();
    DelayAction* d = _instace.Get();
    // A singleton of another scene is not carried over.
    if (d && scene && &d->GetScene() == scene)
        return d;
    _instace.Reset();
    if (!scene) {
        LogError("DelayAction: no current scene");
        return nullptr;
    }
    d = scene->CreateObject("DelayAction")->Add<DelayAction>();
    _instace = d;
    return d;
}

void DelayAction::DelayDo(float time, Callback _action) {
    if (DelayAction* d = instance())
        d->DelayDoAction(time, std::move(_action));
}

void DelayAction::DelayDoAction(float time, Callback _action) {
    auto guard = [action = std::move(_action)]() {
        if (!action)
            return;
        try {
            action();
        } catch (const std::exception& e) {
            GameDebug::LogError(e.what());
        } catch (...) {
            GameDebug::LogError("DelayDoAction: the delayed action failed");
        }
    };
    m_DelayActions.push_back({Time::RealSinceStart(), time, std::move(guard)});
}

void DelayAction::OnFrame() {
    CheckDelayAction();
}

void DelayAction::CheckDelayAction() {
    if (m_DelayActions.empty())
        return;
    for (size_t i = 0; i < m_DelayActions.size();) {
        const double now = Time::RealSinceStart();
        if (now - m_DelayActions[i].beginTime >= m_DelayActions[i].duration) {
            // The action may append to the list, so it is taken out of the record before it runs.
            Callback action = std::move(m_DelayActions[i].action);
            action();
            if (!Alive())
                return; // the action destroyed this scheduler: the rest is lost with it
            m_DelayActions.erase(m_DelayActions.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}
