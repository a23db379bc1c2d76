#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/App.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

namespace {
void Frame(void* arg) {
    App& app = *static_cast<App*>(arg);
    if (!app.Step()) {
        emscripten_cancel_main_loop();
        app.Finish();
        return;
    }
    if (app.FramesRun() == 1)
        EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame'](););
}
} // namespace

void RunInBrowser(App& app) {
    // The data folder is an IndexedDB mount (see page/pre.js): written files reach the browser's storage
    // only when it is synced, so each write of the store is followed by a sync.
    PreferencesStore::SetWrittenHook([](const std::filesystem::path&) {
        EM_ASM(if (Module['hoppingSaveSync']) Module['hoppingSaveSync'](););
    });
    // The audio output opens now rather than with the first sound: the browser keeps it suspended until the
    // player's first tap, which resumes it (SDL's audio asks the runtime to), so no sound is lost later.
    if (AudioMixer::DeviceEnabled())
        app.GetScene().EnsureSystem<AudioMixer>();
    // Zero frames per second: one frame per animation frame of the browser, at the display's own rate.
    emscripten_set_main_loop_arg(Frame, &app, 0, 1);
    std::abort(); // not reached: the call above unwinds to the browser
}

} // namespace engine
