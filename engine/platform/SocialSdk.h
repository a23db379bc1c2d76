#pragma once
// The social-network SDK: initialisation (with a completion callback), app activation and named app events.
// Initialising completes at once; the callback runs inside the call.
#include <functional>
#include <string>

namespace engine {

class SocialSdk {
  public:
    static bool IsInitialized();
    static void Initialize(const std::function<void()>& onInitialized);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name);
    // Forgets the initialisation (tests).
    static void Reset();
};

} // namespace engine
