/*
 * Registers the component that holds the build-channel rows with the engine.
 */
#include "GameCommon/SceneCommon/GameApp/ConfigChannelData.h"

HOP_REGISTER(ConfigChannelData)
