#pragma once
// Takes the preferences store part in the frame: pending changes are written at the end of every frame and
// when the app is paused. A store adds this system to the live scene on its first change.
#include "engine/core/Scene.h"

namespace engine {

class PreferencesFlushSystem : public SceneSystem {
  public:
    void OnEndOfFrame(Scene&) override;
    void OnAppPaused(Scene&, bool paused) override;
};

} // namespace engine
