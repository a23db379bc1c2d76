/*
 * Hosts one level at a time below its display object, building it with LevelRunner from the stored
 * record and the shared run options. SetData has to come before DidLoadDisplay, which otherwise
 * logs an error and builds nothing.
 */
#include "GameScene/Battle/Core/Editor/LevelHostDisplayController.h"

#include "GameScene/Battle/Core/Editor/HoppingBattleSceneEditorTest.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

HOP_REGISTER(LevelHostDisplayController)

namespace {
GameOptions& RunOptions() {
    static GameOptions o;
    return o;
}
unsigned long long& RunSeed() {
    static unsigned long long s = 1;
    return s;
}
} // namespace

void LevelHostDisplayController::SetRunOptions(const GameOptions& options, unsigned long long seed) {
    RunOptions() = options;
    RunSeed() = seed;
}

void LevelHostDisplayController::DidLoadDisplay() {
    // Clears what an earlier load left behind, so that loading twice does not leave two levels
    // running.
    OnDelete();
    if (!m_Data) {
        engine::LogError("LevelHostDisplayController: no level record to play");
        return;
    }
    engine::SceneObject* holder = GetScene().CreateObject("Level", Owner());
    // Stored before SetUp runs, so that OnDelete can still remove the holder when set-up fails.
    m_Level = holder;
    if (!LevelRunner::SetUp(GetScene(), RunOptions(), *m_Data, RunSeed(), holder))
        engine::LogError("level " + std::to_string(m_Data->level) +
                         " cannot be played; the screen stays empty");
}

void LevelHostDisplayController::OnDelete() {
    if (engine::SceneObject* l = m_Level.Get())
        GetScene().DestroyNow(l);
    m_Level.Reset();
    // The harness moves the level under a battle controller at the scene root and keeps an inactive copy
    // there for restarts: both go with the level.
    engine::Scene& scene = GetScene();
    // Passing true includes inactive objects; without it the restart copy would survive.
    for (HoppingBattleController* c : scene.FindAll<HoppingBattleController>(true))
        scene.DestroyNow(c->Owner());
    for (HoppingBattleSceneEditorTest* h : scene.FindAll<HoppingBattleSceneEditorTest>(true))
        scene.DestroyNow(h->Owner());
}
