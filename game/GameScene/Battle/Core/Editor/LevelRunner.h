#pragma once
// The stand-alone level runner: plays one level template through the level harness, with the test UI's
// touch surface driven by a finger, the mouse or the automatic player, and prints one result line when the
// battle ends:
//   battle-result level=<level> win=<true|false> score=<score> star=<star> time=<game seconds>
#include <memory>
#include <string>

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleResult.h"
#include "GameScene/Game/GameOptions.h"
#include "engine/core/Component.h"
#include "engine/platform/AppOptions.h"

class BattleSceneDisplayController;
class HoppingBattleController;

class LevelRunner : public engine::Component {
    HOP_COMPONENT(LevelRunner, engine::Component)
  public:
    bool exitOnResult = false;
    // Quit once this many battles have ended and the last result screen has been answered (-1: never).
    int levels = -1;
    int results() const { return m_Results; }
    const std::string& lastLine() const { return m_LastLine; }

    // Plays the level of `data` (its map's template) in an engine of its own until quit, the frame limit, or
    // the result with --exit-on-result. Returns the exit code (1 after one error line when the template is
    // missing or unusable).
    static int RunLevel(const engine::AppOptions& options, const GameOptions& game, const BattleData& data);
    // Builds the run into a live scene: the level with its harness, the test UI, the runner and, when asked,
    // the automatic player (which draws from `seed`). False after one error line when the template is
    // missing or lacks a required part. With a parent, the level and the runner are built under it (a
    // display that hosts the level).
    static bool SetUp(engine::Scene& scene, const GameOptions& options, const BattleData& data,
                      unsigned long long seed = 1, engine::SceneObject* parent = nullptr);
    // The level template's resource path for a map id.
    static std::string TemplatePathFor(int mapId);
    // One error line naming what a level template lacks, or empty when it has what a battle needs.
    static std::string CheckTemplate(const engine::SceneObject& root);
    static std::string FormatResult(const BattleResult& r, float seconds);
    // The app's run: the result lines, the battle count and, when asked, the automatic player. When the
    // battles asked for (--levels, --exit-on-result) cannot be played, the run quits with status 1 after one
    // line on the error stream.
    static void AddToApp(engine::Scene& scene, const GameOptions& options, unsigned long long seed);
    // Why the app's run ended short of the battles asked for (the frame limit came first, or the run was
    // stopped), or empty when it did not; a run that already failed for its own reason is not reported again.
    static std::string Shortfall(const engine::Scene& scene);

    void OnFrame() override;

  private:
    // Ends the run with status 1 after one line saying why the battles asked for cannot be played.
    void Fail(const std::string& why);
    bool Asked() const { return levels > 0 || exitOnResult; }
    // The battle display while it is up (kept once found), or null.
    BattleSceneDisplayController* Display();

    engine::Ref<HoppingBattleController> m_Hooked;
    engine::Ref<BattleSceneDisplayController> m_Display;
    bool m_Failed = false;
    int m_Results = 0;
    std::string m_LastLine;
};
