#pragma once
// Sets up the app's level loop in a live scene: the game singleton, the battle display on the root stack that
// every level is loaded onto, the result lines and battle count of the level runner, and the automatic
// player when asked for; then opens the first level (the one given, or the profile's current level).
#include "GameScene/Game/GameOptions.h"
#include "engine/core/Scene.h"

class BattleSceneDisplayController;
class DisplayControllerNav;

class BattleFlow {
  public:
    static void Start(engine::Scene& scene, const GameOptions& options, unsigned long long seed);
    // The root navigation stack (the scene object "DisplayControllerRoot"), made when missing.
    static DisplayControllerNav* RootNav(engine::Scene& scene);
};
