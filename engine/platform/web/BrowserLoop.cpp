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
    const long long drawn = engine.FramesDrawn();
    if (!engine.RunFrame()) {
        emscripten_cancel_main_loop();
        engine.Finish();
        return;
    }
    if (engine.FramesDrawn() == drawn)
        return; // no frame was due at this refresh of the display
    if (drawn == 0)
        EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame'](););
    // The game's own frame count, which stands still while the game is paused: the last frame of a
    // recording downloaded now (page/pre.js), and a clock for the page's tests.
    EM_ASM({ Module['hoppingFrames'] = $0; }, static_cast<double>(engine.FramesRun()));
    // Twice a second, the time of the frames' logic and rendering in milliseconds, as --frame-stats
    // prints it natively.
    if (drawn % 30 != 0)
        return;
    const FrameStats& s = engine.Stats();
    EM_ASM(
        {
            var stats = {};
            stats['frames'] = $0;
            stats['logicMs'] = $1;
            stats['logicP50'] = $2;
            stats['logicP95'] = $3;
            stats['drawn'] = $4;
            stats['renderMs'] = $5;
            stats['renderP50'] = $6;
            stats['renderP95'] = $7;
            Module['hoppingFrameStats'] = stats;
        },
        static_cast<double>(engine.FramesRun()), s.logic.Mean() * 1e3, s.logic.Percentile(0.5) * 1e3,
        s.logic.Percentile(0.95) * 1e3, static_cast<double>(engine.FramesDrawn()), s.render.Mean() * 1e3,
        s.render.Percentile(0.5) * 1e3, s.render.Percentile(0.95) * 1e3);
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
    // Zero frames per second: called at every animation frame of the browser, at the display's own rate;
    // the engine runs the game's frames due by then (see FrameDriver).
    emscripten_set_main_loop_arg(Frame, &engine, 0, 1);
    std::abort(); // not reached: the call above unwinds to the browser
}

} // namespace engine
