#pragma once
// A named-state player: it is always in one state, `Play` enters a state at its start, and a trigger set with
// `SetTrigger` takes the first transition from the current state that waits for it (the trigger stays set
// until a transition uses it). Transitions are written "from>trigger>to", "*" matching any state.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
    HOP_COMPONENT(Animator, Component)
  public:
    std::vector<std::string> states;      // known states; empty: any name is accepted
    std::vector<std::string> transitions; // "from>trigger>to"
    std::string defaultState;

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnFrame() override;

    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;

    const std::string& CurrentState() const { return m_State; }
    float StateTime() const { return m_StateTime; } // seconds in the current state
    // Called with the new state on every state change.
    std::function<void(const std::string&)> onStateChanged;

  private:
    void Enter(const std::string& state);
    void TakeTransitions();
    std::string m_State;
    float m_StateTime = 0.f;
    std::vector<std::string> m_Triggers;
};

} // namespace engine
