#pragma once
// The browser build's frame loop: the app's frames run from the browser's animation frames (a page must
// never block), and the preferences store's writes are copied to the browser's storage.
namespace engine {

class App;

// Hands the app's frames to the browser and never returns; the app (and whatever its caller keeps on the
// stack) stays alive while the page runs. Once the app asks to end, the loop stops and Finish runs.
[[noreturn]] void RunInBrowser(App& app);

} // namespace engine
