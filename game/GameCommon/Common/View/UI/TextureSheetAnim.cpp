/*
 * Steps a frame number with time and turns it into a texture offset on the material the subclass
 * supplies. Changes to the grid go through ApplyTiling and changes of frame through ShowFrame, and
 * both then tell the subclass by OnMaterialChanged.
 */
#include "GameCommon/Common/View/UI/TextureSheetAnim.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"

HOP_REGISTER(TextureSheetAnim)

void TextureSheetAnim::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_Row", m_Row);
    v.Field("m_Col", m_Col);
    v.Field("AnimBeginIndex", AnimBeginIndex);
    v.Field("AnimEndIndex", AnimEndIndex);
    v.Field("m_CurIndex", m_CurIndex);
    v.Field("fps", fps);
    v.Field("PlayAnim", PlayAnim);
}

std::shared_ptr<engine::Material> TextureSheetAnim::renderMat() {
    if (!m_RenderMat)
        m_RenderMat = GetRenderingMaterial();
    return m_RenderMat;
}

void TextureSheetAnim::row(int v) {
    if (v == m_Row)
        return;
    m_Row = v;
    ApplyTiling();
}

void TextureSheetAnim::col(int v) {
    if (v == m_Col)
        return;
    m_Col = v;
    ApplyTiling();
}

void TextureSheetAnim::curIndex(int v) {
    if (v == m_CurIndex)
        return;
    const int n = AnimEndIndex - AnimBeginIndex;
    // Wraps into the range from begin up to, not including, end: with 4 and 8, index 8 gives 4 + 4
    // % 4 = 4. An empty range leaves the index as given.
    if (n > 0)
        v = AnimBeginIndex + (v - AnimBeginIndex) % n; // the remainder keeps the dividend's sign
    m_CurIndex = v;
    ShowFrame();
}

engine::Vec2 TextureSheetAnim::Tiling() const {
    return {m_Col == 0 ? 1.f : 1.f / m_Col, m_Row == 0 ? 1.f : 1.f / m_Row};
}

engine::Vec2 TextureSheetAnim::FrameOffset(int i) const {
    const int a = i / m_Col;
    const float fc = m_Col == 0 ? 1.f : static_cast<float>(m_Col);
    const float fr = m_Row == 0 ? 1.f : static_cast<float>(m_Row);
    // Rows are counted from the bottom in texture space, hence the flip. With 4 columns and 2
    // rows, frame 5 is column 1 of the lower row: offset (0.25, 0).
    return {static_cast<float>(i - m_Col * a) / fc, static_cast<float>(m_Row - 1 - a) / fr};
}

void TextureSheetAnim::ApplyTiling() {
    if (auto m = renderMat()) {
        m->mainTextureScale = Tiling();
        OnMaterialChanged();
    }
}

void TextureSheetAnim::ShowFrame() {
    if (auto m = renderMat()) {
        m->mainTextureOffset = FrameOffset(m_CurIndex);
        OnMaterialChanged();
    }
}

void TextureSheetAnim::OnFirstFrame() {
    ApplyTiling();
    ShowFrame();
    PlayAnim = true;
}

void TextureSheetAnim::OnFrame() {
    if (!PlayAnim)
        return;
    // An fps of 0 all but freezes the animation, at 10000 seconds a frame, and avoids dividing by
    // zero.
    const float perFrame = fps == 0 ? 10000.f : 1.f / static_cast<float>(fps);
    timer += engine::Time::Delta();
    if (timer > perFrame) {
        timer = 0;
        curIndex(m_CurIndex + 1);
        ShowFrame();
    }
}
