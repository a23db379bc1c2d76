#pragma once
// The scene's rendering state: the enabled cameras, renderers and lights, this frame's immediate draws and
// the light and sky settings. It builds the frame's draw list (no graphics API needed) and hands it to the
// backend when there is one; without a backend rendering costs nothing.
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Renderer;
class Light;

class RenderWorld : public SceneSystem {
  public:
    // The scene's render world; an error (logged, thrown) when the scene was not assembled.
    static RenderWorld& Of(Scene& scene);
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddLight(Light& l);
    void RemoveLight(Light& l);
    const std::vector<Camera*>& Cameras() const { return m_Cameras; }
    const std::vector<Renderer*>& Renderers() const { return m_Renderers; }

    // Draws `mesh` in this frame only, placed by `model`, as if it were on `layer`.
    void DrawMesh(std::shared_ptr<Mesh> mesh, const Mat4& model, std::shared_ptr<Material> material,
                  int layer);

    RenderEnvironment& Environment() { return m_Environment; }

    // Screen-space geometry drawn over or inside camera passes (the UI toolkit adds one source per scene).
    // Every source is called once per built frame, in the order added. AddOverlaySource returns an id.
    int AddOverlaySource(OverlayProvider source);
    void RemoveOverlaySource(int id);

    // Builds the draw list for a frame of this size (the scene's screen size by default).
    const FrameDrawList& BuildFrame(Scene& scene, int width = 0, int height = 0);
    // The same after this frame's render, with the immediate draws that render showed (for screenshots).
    const FrameDrawList& RebuildRenderedFrame(Scene& scene, int width = 0, int height = 0);
    const FrameDrawList& LastFrame() const { return m_Frame; }

    void SetBackend(RenderBackend* backend) { m_Backend = backend; }
    RenderBackend* Backend() const { return m_Backend; }

    // A frame advanced but not rendered (the host caught up by several frames and draws only the last)
    // leaves its immediate draws behind: the next frame starts without them.
    void OnInput(Scene& scene) override;
    void OnEndOfFrame(Scene& scene) override;
    void OnRender(Scene& scene) override;

  private:
    struct Immediate {
        std::shared_ptr<Mesh> mesh;
        Mat4 model;
        std::shared_ptr<Material> material;
        int layer;
    };
    std::vector<Camera*> m_Cameras;
    std::vector<Renderer*> m_Renderers;
    std::vector<Light*> m_Lights;
    const FrameDrawList& Build(Scene& scene, int width, int height, const std::vector<Immediate>& immediate);
    std::vector<Immediate> m_Immediate;
    std::vector<Immediate> m_DrawnImmediate; // keeps the last frame's immediate meshes alive for captures
    size_t m_UnrenderedDraws = 0; // the immediate draws of an ended frame that has not been rendered
    RenderEnvironment m_Environment;
    FrameDrawList m_Frame;
    RenderBackend* m_Backend = nullptr;
    std::vector<std::vector<DrawInstance>> m_SpareInstances; // storage reused between frames
    std::vector<std::pair<int, OverlayProvider>> m_OverlaySources;
    int m_NextOverlaySource = 1;
};

// Immediate drawing in the current scene (see RenderWorld::DrawMesh).
void DrawMesh(std::shared_ptr<Mesh> mesh, const Mat4& model, std::shared_ptr<Material> material, int layer);

} // namespace engine
