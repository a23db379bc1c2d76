#pragma once
// Runs callbacks once after a delay of real time since start-up, checked every frame. Serves as the
// process-wide scheduler (instance, DelayDo) and as the per-object scheduler that tweens use for ensured
// callbacks; pending actions wait while the object is inactive and are lost with it.
#include <vector>

#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"

class DelayAction : public engine::Component {
    HOP_COMPONENT(DelayAction, engine::Component)
  public:
    // One pending action.
    struct DelayActionStruct {
        double beginTime = 0; // real time since start-up at registration
        float duration = 0;
        Callback action; // the guarded wrapper around the caller's action
    };

    // The singleton, made on a new scene object "DelayAction" in the current scene when there is none.
    static DelayAction* instance();
    static void DelayDo(float time, Callback _action);

    void DelayDoAction(float time, Callback _action);
    size_t PendingCount() const { return m_DelayActions.size(); }

    void OnFrame() override;

  private:
    void CheckDelayAction();

    static engine::Ref<DelayAction> _instace;
    std::vector<DelayActionStruct> m_DelayActions;
};
