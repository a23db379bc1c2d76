/*
 * Polls for Escape being held, so keeping the key down logs again each time the delayed call sets
 * couldClick back to true.
 */
#include "GameCommon/Common/View/UI/KeyListener.h"

#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

HOP_REGISTER(KeyListener)

void KeyListener::OnFrame() {
    if (!Game::Instance() || !couldClick)
        return;
    if (!engine::Input::Of(GetScene()).KeyHeld(engine::Key::Escape))
        return;
    engine::LogInfo("escape!");
    couldClick = false;
    Invoke(0.5f, [this] { couldClick = true; });
}
