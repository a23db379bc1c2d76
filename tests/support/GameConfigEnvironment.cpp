// Every test runs with the game's layer table and the game's assembly, as the executable does: templates
// and gameplay name the game's layers ("Cube", "Player", "Wall") and its component classes, and the
// fixture templates the tests' own classes.
#include <gtest/gtest.h>

#include <memory>

#include "GameScene/Game/GameOptions.h"
#include "engine/platform/Engine.h"
#include "support/FixtureTypes.h"

namespace {
class GameConfigEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        const engine::GameConfig config = HoppingConfig();
        engine::Engine::ApplyLayers(config);
        std::vector<engine::GameRegistration> registrations = config.registrations;
        registrations.push_back(RegisterFixtureTypes);
        m_Registries = std::make_unique<engine::Registries>(registrations);
    }
    void TearDown() override { m_Registries.reset(); }

  private:
    std::unique_ptr<engine::Registries> m_Registries;
};
[[maybe_unused]] ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new GameConfigEnvironment);
} // namespace
