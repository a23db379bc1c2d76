/*
 * Computes how many window pixels one canvas unit covers, falling back to 1 when the settings or
 * the screen size are zero or less.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

HOP_REGISTER(CanvasScaler)

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == UiScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.f;
    // A 1080 by 1920 reference on a 2160 by 1920 screen gives sx 2 and sy 1: Expand picks 1, so
    // the whole reference fits, and Shrink picks 2.
    const float sx = static_cast<float>(screenWidth) / referenceResolution.x;
    const float sy = static_cast<float>(screenHeight) / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    default: {
        // Blend in log space, so that a half match of a 2x and a 0.5x screen gives 1.
        const float t = Clamp01(matchWidthOrHeight);
        // Both ratios are above zero here, as the logarithms need.
        return std::pow(2.f, LerpUnclamped(std::log2(sx), std::log2(sy), t));
    }
    }
}

void CanvasScaler::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
}

} // namespace engine
