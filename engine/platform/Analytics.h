#pragma once
// The analytics service: game started and game finished events, each with a level label.
#include <string>

namespace engine {

class Analytics {
  public:
    static void GameStarted(const std::string& level);
    static void GameFinished(bool completed, float score, const std::string& level);
};

} // namespace engine
