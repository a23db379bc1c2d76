/*
 * Builds a scene with a silent mixer and passes every run request down to Frame, where the scene
 * advances and the frame count grows.
 */
#include "engine/platform/HeadlessRunner.h"

#include <cmath>

#include "engine/platform/Engine.h"

namespace engine {

HeadlessRunner::HeadlessRunner(int width, int height) : m_Scene(std::make_unique<Scene>(true)) {
    m_Scene->GetScreen().SetSize(width, height);
    m_Scene->GetClock().fixedStep = kFrameSeconds;
    m_Scene->GetClock().targetFrameRate = 60;
    Engine::Assemble(*m_Scene, {.audio = AudioOutput::Silent});
}

void HeadlessRunner::Frame() {
    m_Scene->Frame(kFrameSeconds);
    ++m_Frames;
}

void HeadlessRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void HeadlessRunner::RunSeconds(double seconds) {
    if (!(seconds > 0))
        return;
    // 0.04 s is 2.4 frames and runs 3. The 1e-6 keeps a quotient that rounding left just above a
    // whole number from adding a frame.
    RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
}

} // namespace engine
