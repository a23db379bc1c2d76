/*
 * Keeps three global lists of callbacks, for SDL events, frame starts and quitting, along with the
 * global quit request. Modules add a callback and keep its id for removal; the app loop calls each
 * list through Registry::Call.
 */
#include "engine/platform/AppHooks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Ids count up from 1 and are not reused within a list, so removing an old or unknown id does
// nothing.
template <class F> struct Registry {
    std::vector<std::pair<int, F>> items;
    int nextId = 1;
    int Add(F f) {
        items.emplace_back(nextId, std::move(f));
        return nextId++;
    }
    void Remove(int id) {
        items.erase(std::remove_if(items.begin(), items.end(), [&](auto& p) { return p.first == id; }),
                    items.end());
    }
    // Calls over a copy, so that a call may add or remove registrations.
    template <class... A> void Call(const char* what, A&&... args) {
        // A callback removed during the round is still called in it if its turn had not come; one
        // added waits for the next round.
        auto copy = items;
        for (auto& [id, f] : copy) {
            try {
                // The arguments are passed on without forwarding, so no callback can move them
                // away from the next. One that throws is logged and the rest still run.
                f(args...);
            } catch (const std::exception& e) {
                LogError(std::string("App: ") + what + " failed: " + e.what());
            } catch (...) {
                LogError(std::string("App: ") + what + " failed");
            }
        }
    }
};
// Created on first use, so that registering from another file's static initialiser works whatever
// the order of initialisation.
Registry<SdlEventListener>& Events() {
    static Registry<SdlEventListener> r;
    return r;
}
Registry<FrameBeginHook>& FrameHooks() {
    static Registry<FrameBeginHook> r;
    return r;
}
Registry<QuitHandler>& QuitHandlers() {
    static Registry<QuitHandler> r;
    return r;
}
bool g_Quit = false;
int g_QuitCode = 0;
} // namespace

int AddSdlEventListener(SdlEventListener l) {
    return Events().Add(std::move(l));
}
void RemoveSdlEventListener(int id) {
    Events().Remove(id);
}
int AddFrameBeginHook(FrameBeginHook h) {
    return FrameHooks().Add(std::move(h));
}
void RemoveFrameBeginHook(int id) {
    FrameHooks().Remove(id);
}
int AddQuitHandler(QuitHandler h) {
    return QuitHandlers().Add(std::move(h));
}
void RemoveQuitHandler(int id) {
    QuitHandlers().Remove(id);
}

void DispatchSdlEvent(const void* e) {
    Events().Call("an event listener", e);
}
void RunFrameBeginHooks(Scene& scene) {
    FrameHooks().Call("a frame-begin hook", scene);
}
void RunQuitHandlers() {
    QuitHandlers().Call("a quit handler");
}

// A later request replaces the exit code of an earlier one.
void RequestQuit(int exitCode) {
    g_Quit = true;
    g_QuitCode = exitCode;
}
bool QuitRequested() {
    return g_Quit;
}
int QuitExitCode() {
    return g_QuitCode;
}
void ResetQuitRequest() {
    g_Quit = false;
    g_QuitCode = 0;
}

} // namespace engine
