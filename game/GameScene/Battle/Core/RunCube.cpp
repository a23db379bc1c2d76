/*
 * Registers the component type; no code here runs during play.
 */
#include "GameScene/Battle/Core/RunCube.h"

HOP_REGISTER(RunCube)
