// Every test runs with the game's layer table, as the executable does: templates and gameplay name the
// game's layers ("Cube", "Player", "Wall").
#include <gtest/gtest.h>

#include "GameScene/Game/GameOptions.h"
#include "engine/platform/Engine.h"

namespace {
class GameConfigEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { engine::Engine::ApplyLayers(HoppingConfig()); }
};
[[maybe_unused]] ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new GameConfigEnvironment);
} // namespace
