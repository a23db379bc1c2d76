#pragma once
// Takes the preferences store part in the frame: pending changes are written at the end of every frame and
// when the app is paused. Every assembled live scene has one.
#include "engine/core/Scene.h"

namespace engine {

class PreferencesFlushSystem : public SceneSystem {
  public:
    void OnEndOfFrame(Scene&) override;
    void OnAppPaused(Scene&, bool paused) override;
};

} // namespace engine
