#include "engine/platform/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

namespace engine {

namespace {
int g_Count = 0;
constexpr int kPulseMs = 40; // a heavy tap, not a buzz

#ifdef __EMSCRIPTEN__
// Browsers without the interface (desktops, some phones) have no navigator.vibrate; a page that has not had a
// tap yet may refuse, which is not an error.
EM_JS(void, VibratePage, (int ms), {
    if (typeof navigator != = 'undefined' && typeof navigator.vibrate == = 'function') {
        try {
            navigator.vibrate(ms);
        } catch (e) {
        }
    }
});
#else
SDL_GameController* g_Controller = nullptr;

SDL_GameController* Controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        g_Controller = nullptr; // SDL has shut down and closed it
        return nullptr;
    }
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
#endif
} // namespace

void Haptics::HeavyImpact() {
    ++g_Count;
#ifdef __EMSCRIPTEN__
    VibratePage(kPulseMs);
#else
    if (SDL_GameController* c = Controller())
        SDL_GameControllerRumble(c, 0xFFFF, 0xC000, 3 * kPulseMs);
#endif
}

int Haptics::ImpactCount() {
    return g_Count;
}

} // namespace engine
