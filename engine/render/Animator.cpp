/*
 * Runs a named state: OnCreate picks the first one, OnFrame adds up the time spent in it, and Play
 * or a matching trigger changes it through Enter. SetTrigger stores the trigger and scans the
 * transitions at once; one that fits none stays pending for the scan of a later SetTrigger, unless
 * ResetTrigger removes it.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

HOP_REGISTER(Animator)

void Animator::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("states", states);
    v.Field("transitions", transitions);
    v.Field("defaultState", defaultState);
}

void Animator::OnCreate() {
    // Sets the state without Enter, so onStateChanged is not called for the starting state.
    if (m_State.empty())
        m_State = !defaultState.empty() ? defaultState : (states.empty() ? "" : states.front());
}

void Animator::OnFrame() {
    m_StateTime += Time::Delta();
}

void Animator::Play(const std::string& state) {
    if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
        LogWarning("Animator: no state \"" + state + "\" on \"" + Name() + "\"");
        return;
    }
    Enter(state);
}

void Animator::SetTrigger(const std::string& trigger) {
    if (!IsTriggerSet(trigger))
        m_Triggers.push_back(trigger);
    TakeTransitions();
}

void Animator::ResetTrigger(const std::string& trigger) {
    m_Triggers.erase(std::remove(m_Triggers.begin(), m_Triggers.end(), trigger), m_Triggers.end());
}

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return std::find(m_Triggers.begin(), m_Triggers.end(), trigger) != m_Triggers.end();
}

void Animator::Enter(const std::string& state) {
    m_State = state;
    m_StateTime = 0.f;
    if (onStateChanged)
        onStateChanged(state);
}

void Animator::TakeTransitions() {
    for (const std::string& t : transitions) {
        // "idle>hit>hurt" gives a = 4 and b = 8, hence "idle", "hit" and "hurt". A string with
        // fewer than two '>' is skipped.
        size_t a = t.find('>'), b = a == std::string::npos ? a : t.find('>', a + 1);
        if (b == std::string::npos)
            continue;
        std::string from = t.substr(0, a), trig = t.substr(a + 1, b - a - 1), to = t.substr(b + 1);
        if ((from == "*" || from == m_State) && IsTriggerSet(trig)) {
            // Cleared before Enter, so that the onStateChanged callback no longer finds the used
            // trigger set.
            ResetTrigger(trig);
            Enter(to);
            return;
        }
    }
}

} // namespace engine
