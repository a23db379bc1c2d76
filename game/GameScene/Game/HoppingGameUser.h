#pragma once
// The game's player profile; the profile rules are those of GameUser.
#include "GameCommon/SceneCommon/GameApp/Data/GameUser.h"

class HoppingGameUser : public GameUser {};
