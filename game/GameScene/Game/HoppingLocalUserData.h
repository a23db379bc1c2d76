#pragma once
// The game's stored profile record; the record is that of LocalUserData.
#include "GameCommon/SceneCommon/GameApp/Data/LocalUserData.h"

class HoppingLocalUserData : public LocalUserData {};
