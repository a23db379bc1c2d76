/*
 * A click loads level 0 through the Game instance, or does nothing without one.
 */
#include "GameScene/Battle/Core/ZeroLevelButton.h"

#include "GameCommon/SceneCommon/GameApp/Game.h"

HOP_REGISTER(ZeroLevelButton)

void ZeroLevelButton::ButtonToZero() {
    if (Game* game = Game::Instance())
        game->LoadGame(0, true);
}
