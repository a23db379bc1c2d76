#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Engine.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

namespace {
void Frame(void* arg) {
    Engine& engine = *static_cast<Engine*>(arg);
    if (!engine.RunFrame()) {
        emscripten_cancel_main_loop();
        engine.Finish();
        return;
    }
    if (engine.FramesRun() == 1)
        EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame'](););
}
} // namespace

void RunInBrowser(Engine& engine) {
    // The data folder is an IndexedDB mount (see page/pre.js): written files reach the browser's storage
    // only when it is synced, so each write of the store is followed by a sync.
    PreferencesStore::SetWrittenHook([](const std::filesystem::path&) {
        EM_ASM(if (Module['hoppingSaveSync']) Module['hoppingSaveSync'](););
    });
    // Zero frames per second: one frame per animation frame of the browser, at the display's own rate.
    emscripten_set_main_loop_arg(Frame, &engine, 0, 1);
    std::abort(); // not reached: the call above unwinds to the browser
}

} // namespace engine
