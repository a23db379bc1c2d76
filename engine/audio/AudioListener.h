#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks the object that hears the scene's sound. Mixing is not spatial, so the listener's placement does not
// change the mix; a scene keeps one on an object that lives as long as the game does.
class AudioListener : public Component {
    HOP_COMPONENT(AudioListener, Component)
};

} // namespace engine
