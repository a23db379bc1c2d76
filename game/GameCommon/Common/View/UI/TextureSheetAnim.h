#pragma once
// Frame animation over a sprite sheet laid out as a grid: frames are numbered left to right, then top to
// bottom (frame 0 the top-left cell), and shown by moving the main texture offset of a rendering material
// whose tiling is one cell. Subclasses say which material that is.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Material;
}

class TextureSheetAnim : public engine::Component {
    HOP_COMPONENT(TextureSheetAnim, engine::Component)
  public:
    int AnimBeginIndex = 0;
    int AnimEndIndex = 0; // exclusive
    int fps = 0;
    bool PlayAnim = false;
    float timer = 0;

    std::shared_ptr<engine::Material> renderMat();
    void renderMat(std::shared_ptr<engine::Material> m) { m_RenderMat = std::move(m); }
    int row() const { return m_Row; }
    void row(int v);
    int col() const { return m_Col; }
    void col(int v);
    int curIndex() const { return m_CurIndex; }
    void curIndex(int v);
    void StartAnim() { PlayAnim = true; }
    void StopAnim() { PlayAnim = false; }

    // The tiling of one cell and the offset of frame i (cols must be at least 1).
    engine::Vec2 Tiling() const;
    engine::Vec2 FrameOffset(int i) const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override {}
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    TextureSheetAnim() = default;
    virtual std::shared_ptr<engine::Material> GetRenderingMaterial() = 0;
    // Called after the material's tiling or offset changed.
    virtual void OnMaterialChanged() {}
    void ApplyTiling();
    void ShowFrame();

    std::shared_ptr<engine::Material> m_RenderMat;
    int m_Row = 1;
    int m_Col = 1;
    int m_CurIndex = 0;
};
