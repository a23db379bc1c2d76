#pragma once
// Registration points of the app loop, so that modules plug in without the loop knowing them: raw SDL events
// (passed as a pointer to the SDL_Event), a call at the start of every frame, and calls when the app quits
// (flushing the preferences store). Also the request to end the loop.
#include <functional>

namespace engine {

class Scene;

using SdlEventListener = std::function<void(const void* sdlEvent)>;
using FrameBeginHook = std::function<void(Scene&)>;
using QuitHandler = std::function<void()>;

// Each returns an id for the matching Remove call.
int AddSdlEventListener(SdlEventListener listener);
void RemoveSdlEventListener(int id);
int AddFrameBeginHook(FrameBeginHook hook);
void RemoveFrameBeginHook(int id);
int AddQuitHandler(QuitHandler handler);
void RemoveQuitHandler(int id);

// Called by the loop.
void DispatchSdlEvent(const void* sdlEvent);
void RunFrameBeginHooks(Scene& scene);
void RunQuitHandlers();

// Ends the loop after the current frame with this exit code.
void RequestQuit(int exitCode = 0);
bool QuitRequested();
int QuitExitCode();
void ResetQuitRequest();

} // namespace engine
