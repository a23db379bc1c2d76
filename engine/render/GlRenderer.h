#pragma once
// The OpenGL 3.3 forward renderer: one directional light with a soft sky/ground ambient, distance fog, a
// gradient sky, instanced batches, then the screen overlays with alpha blending. Needs a current GL context.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

struct CameraPass;
struct OverlayList;
struct Texture;
class Mesh;
class Material;

class GlRenderer : public RenderBackend {
  public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (with a log line) when the shaders could not be built.
    bool Ok() const { return m_Ok; }
    void Draw(const FrameDrawList& frame) override;
    bool Capture(const FrameDrawList& frame, std::vector<uint8_t>& rgba) override;
    int LastDrawCalls() const { return m_DrawCalls; }
    // The GL textures and buffers this renderer has made and not yet deleted (its own and its caches').
    struct LiveObjects {
        int textures = 0, buffers = 0;
    };
    LiveObjects Live() const { return m_Live; }
    // Drops the GL copies of meshes not drawn for a while (done every few seconds of frames anyway); before
    // a count, so that it does not depend on when the last regular pass ran.
    void EvictUnused();

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    void DrawFrame(const FrameDrawList& frame);
    void DrawPass(const FrameDrawList& frame, const CameraPass& pass);
    void DrawSky(const FrameDrawList& frame, const CameraPass& pass);
    void DrawOverlay(const FrameDrawList& frame, const OverlayList& list);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureId(const std::shared_ptr<Texture>& texture);
    void EvictGoneTextures();
    unsigned NewTexture();
    void DeleteTexture(unsigned id);
    unsigned NewBuffer();
    void DeleteBuffer(unsigned id);

    bool m_Ok = false;
    unsigned m_MeshProgram = 0, m_SkyProgram = 0, m_OverlayProgram = 0;
    unsigned m_InstanceBuffer = 0;
    unsigned m_EmptyVao = 0, m_OverlayVao = 0, m_OverlayBuffer = 0;
    unsigned m_WhiteTexture = 0;
    unsigned m_SamplerRepeat[2] = {0, 0}, m_SamplerClamp[2] = {0, 0}; // [nearest, linear]
    std::unordered_map<uint64_t, GpuMesh> m_Meshes;
    // Texture names this renderer made, with the texture each belongs to: a name from an earlier context is
    // not trusted, and the name of a texture that is gone is deleted.
    std::unordered_map<unsigned, std::weak_ptr<Texture>> m_Textures;
    LiveObjects m_Live;
    uint64_t m_Frame = 0;
    int m_DrawCalls = 0;
    static constexpr int kFramesInFlight = 2;
    void* m_Fences[kFramesInFlight] = {nullptr, nullptr}; // GLsync of the frames still being drawn
};

} // namespace engine
