#pragma once
// A live scene advanced frame by frame on the virtual clock (exactly 1/60 s per frame), with no window,
// audio device or renderer: for tests and benchmarks. Its systems are the engine's, assembled from the same
// table, with a silent audio mixer; services (resources, preferences) are the caller's.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/platform/Engine.h"

namespace engine {

// A live scene of a test's or a tool's own with the engine's systems, assembled from the same table (a
// silent audio mixer unless told otherwise).
class AssembledScene : public Scene {
  public:
    explicit AssembledScene(const SceneAssembly& how = {.audio = AudioOutput::Silent}) : Scene(true) {
        Engine::Assemble(*this, how);
    }
};

class HeadlessRunner {
  public:
    static constexpr float kFrameSeconds = 1.f / 60.f;
    // The scene's screen is `width` x `height`.
    explicit HeadlessRunner(int width = 1080, int height = 1920);
    Scene& GetScene() { return *m_Scene; }

    // One frame of the scene.
    void Frame();
    void RunFrames(int count);
    // Runs the frames that cover `seconds` (rounded up to whole frames).
    void RunSeconds(double seconds);
    int FramesRun() const { return m_Frames; }

  private:
    std::unique_ptr<Scene> m_Scene;
    int m_Frames = 0;
};

} // namespace engine
