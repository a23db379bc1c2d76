#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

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
    // The game's own frame count, which stands still while the game is paused (for the page's tests).
    EM_ASM({ Module['hoppingFrames'] = $0; }, static_cast<double>(engine.FramesRun()));
}

// The page hidden (another app, a locked phone): the game pauses at once, its music stops and its save is
// flushed; shown again, it resumes where it was. The browser runs no animation frame while the page is
// hidden, so this cannot wait for the window events of the next frame.
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    static_cast<Engine*>(arg)->SetHidden(e->hidden != 0);
    return EM_FALSE; // others (the window's own handler) hear it too
}
} // namespace

void RunInBrowser(Engine& engine) {
    // The data folder is an IndexedDB mount (see page/pre.js): written files reach the browser's storage
    // only when it is synced, so each write of the store is followed by a sync.
    PreferencesStore::SetWrittenHook([](const std::filesystem::path&) {
        EM_ASM(if (Module['hoppingSaveSync']) Module['hoppingSaveSync'](););
    });
    engine.Start(); // the window first: its own handlers are in place before ours
    emscripten_set_visibilitychange_callback(&engine, EM_FALSE, VisibilityChanged);
    // Zero frames per second: one frame per animation frame of the browser, at the display's own rate.
    emscripten_set_main_loop_arg(Frame, &engine, 0, 1);
    std::abort(); // not reached: the call above unwinds to the browser
}

} // namespace engine
