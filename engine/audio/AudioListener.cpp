#include "engine/audio/AudioListener.h"

namespace engine {

HOP_REGISTER(AudioListener)

} // namespace engine
