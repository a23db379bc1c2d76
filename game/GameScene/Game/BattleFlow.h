#pragma once
// Sets up the app's level loop in a live scene: the game singleton (which starts through the launch screen
// into the profile's current level), the battle display on the root stack that every level is loaded onto,
// the result lines and battle count of the level runner, and the automatic player when asked for. A level
// given on the command line becomes the profile's current level.
#include "GameScene/Game/GameOptions.h"
#include "engine/core/Scene.h"

class BattleSceneDisplayController;
class DisplayControllerNav;

class BattleFlow {
  public:
    static void Start(engine::Scene& scene, const GameOptions& options, unsigned long long seed);
    // The game's root navigation stack (null before the game's first frame).
    static DisplayControllerNav* RootNav(engine::Scene& scene);
};
