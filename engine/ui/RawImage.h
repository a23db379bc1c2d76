#pragma once
// A raw image: a whole texture (or a part of it given by a UV rectangle), tinted by its colour.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    HOP_COMPONENT(RawImage, Graphic)
  public:
    std::shared_ptr<Texture> texture; // null: plain colour
    UiRect uvRect{0, 0, 1, 1};        // fractions of the texture, from its bottom-left corner

    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
};

} // namespace engine
