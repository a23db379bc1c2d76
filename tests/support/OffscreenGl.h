#pragma once
// An offscreen GL context with the renderer, for tests that draw and read pixels back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"

struct OffscreenGl {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> gl;

    // Call with ASSERT_NO_FATAL_FAILURE from a fixture's SetUp.
    void Open() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        window = engine::Window::Open("offscreen", 64, 64, false, error);
        ASSERT_TRUE(window) << error;
        gl = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(gl->Ok());
    }
    void Close() {
        gl.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};
