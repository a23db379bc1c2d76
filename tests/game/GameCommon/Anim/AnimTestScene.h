#pragma once
// A live scene on the virtual clock for the tween and motion tests.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"

struct AnimTestScene : ::testing::Test {
    engine::AssembledScene scene;
    void SetUp() override { scene.GetClock().fixedStep = 1.f / 60.f; }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            scene.Frame(dt);
    }
};
