/*
 * Counts each impact and rumbles a controller that is looked up on demand, then kept open until it
 * is unplugged or SDL shuts down.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

namespace engine {

namespace {
int g_Count = 0;
SDL_GameController* g_Controller = nullptr;

SDL_GameController* Controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        g_Controller = nullptr; // SDL has shut down and closed it
        return nullptr;
    }
    // An unplugged controller fails this test, is closed below, and the search starts again.
    if (g_Controller && SDL_GameControllerGetAttached(g_Controller))
        return g_Controller;
    if (g_Controller)
        SDL_GameControllerClose(g_Controller);
    g_Controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && (g_Controller = SDL_GameControllerOpen(i)))
            break;
    return g_Controller;
}
} // namespace

// Counted before the lookup, so the count rises without a controller too. The rumble lasts 120 ms.
void Haptics::HeavyImpact() {
    ++g_Count;
    if (SDL_GameController* c = Controller())
        SDL_GameControllerRumble(c, 0xFFFF, 0xC000, 120);
}

int Haptics::ImpactCount() {
    return g_Count;
}

} // namespace engine
