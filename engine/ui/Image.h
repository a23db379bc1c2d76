#pragma once
// An image: a sprite (or a plain colour) drawn whole, sliced by its border, or filled horizontally,
// vertically or radially up to a fill amount kept within [0, 1].
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3
// left.

class Image : public Graphic {
    HOP_COMPONENT(Image, Graphic)
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;      // sliced: draw the middle part
    bool preserveAspect = false; // simple and filled: fit the sprite's shape inside the rectangle

    float FillAmount() const { return Clamp01(m_FillAmount); }
    void SetFillAmount(float amount) { m_FillAmount = Clamp01(amount); }
    // Sizes the rectangle to the sprite's size in pixels (at 100 pixels per unit, one canvas unit each).
    void SetNativeSize();

    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
    void Reflect(FieldVisitor& v) override;

  private:
    UiRect DrawnRect(const UiRect& rect) const;
    void AddQuad(UiMesh& mesh, const UiRect& r, float fx0, float fy0, float fx1, float fy1) const;
    void PopulateSliced(UiMesh& mesh, const UiRect& r) const;
    void PopulateRadial(UiMesh& mesh, const UiRect& r, float amount) const;
    float m_FillAmount = 1;
};

} // namespace engine
