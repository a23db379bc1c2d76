#pragma once
// Sets the scale factor of its canvas from the screen size: a constant factor, or scaled with the screen
// against a reference resolution, matching its width, its height or a blend of both.
#include "engine/core/Component.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
    HOP_COMPONENT(CanvasScaler, Component)
  public:
    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 matches the width, 1 the height
    float scaleFactor = 1;        // for a constant pixel size

    // Window pixels per canvas unit for a screen of this size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
