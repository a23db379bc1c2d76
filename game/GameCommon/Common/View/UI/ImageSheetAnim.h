#pragma once
// A sprite-sheet animation on a UI image: the image is drawn with the cell of its sheet that the material's
// tiling and offset select, so the image shows one frame at a time.
#include <memory>

#include "GameCommon/Common/View/UI/TextureSheetAnim.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine

class ImageSheetAnim : public TextureSheetAnim {
    HOP_COMPONENT(ImageSheetAnim, TextureSheetAnim)
  public:
    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    std::shared_ptr<engine::Material> GetRenderingMaterial() override;
    void OnMaterialChanged() override;

  private:
    engine::Ref<engine::Image> m_Image;
    std::shared_ptr<engine::Sprite> m_Sheet; // the whole sheet, as the template gave it
};
