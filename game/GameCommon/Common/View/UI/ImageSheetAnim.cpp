/*
 * Turns the tiling and offset of a material into a sprite that covers one cell of the sheet.
 * GetRenderingMaterial builds that material from the image's colour and the sheet's texture, and
 * OnMaterialChanged reads m_RenderMat and gives the image a new sprite.
 */
#include "GameCommon/Common/View/UI/ImageSheetAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

HOP_REGISTER(ImageSheetAnim)

void ImageSheetAnim::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
}

void ImageSheetAnim::OnCreate() {
    m_Image = Get<engine::Image>();
    if (!m_Image)
        m_Image = Owner()->Add<engine::Image>();
    // Kept because OnMaterialChanged replaces the image's sprite; each cell is cut from this whole
    // sheet, not from the cell before it.
    m_Sheet = m_Image->sprite;
}

std::shared_ptr<engine::Material> ImageSheetAnim::GetRenderingMaterial() {
    engine::Image* img = m_Image.Get();
    if (!img)
        return nullptr;
    auto m = std::make_shared<engine::Material>(img->color, engine::Shading::Unlit);
    m->transparent = true;
    if (m_Sheet)
        m->mainTexture = m_Sheet->texture;
    return m;
}

void ImageSheetAnim::OnMaterialChanged() {
    engine::Image* img = m_Image.Get();
    if (!img || !m_Sheet || !m_Sheet->texture)
        return;
    // The image draws a sprite of the selected cell (texture offsets count from the bottom edge).
    const engine::Vec2 s = m_RenderMat->mainTextureScale, o = m_RenderMat->mainTextureOffset;
    auto cell = std::make_shared<engine::Sprite>(*m_Sheet);
    cell->x = m_Sheet->x + o.x * m_Sheet->width;
    cell->width = s.x * m_Sheet->width;
    cell->height = s.y * m_Sheet->height;
    // Turns the offset from the bottom edge into a distance from the top. In a sheet 200 high with
    // s.y = 0.5, an offset of 0.5 gives y = 0 and an offset of 0 gives y = 100, both added to the
    // sheet's own y.
    cell->y = m_Sheet->y + (1 - o.y - s.y) * m_Sheet->height;
    cell->border = {};
    img->sprite = cell;
}
