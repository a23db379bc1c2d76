#pragma once
// The browser build's frame loop: the engine's frames run from the browser's animation frames (a page must
// never block), and the preferences store's writes are copied to the browser's storage.
namespace engine {

class Engine;

// Hands the engine's frames to the browser and never returns: the call unwinds to the browser, leaving the
// stack of main as it is, so the engine (a local of main) and what main holds stay alive while the page
// runs. Once the game asks to end, the loop stops and Finish runs.
[[noreturn]] void RunInBrowser(Engine& engine);

} // namespace engine
