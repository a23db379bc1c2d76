#include "GameCommon/Common/Utility/Extensions.h"

#include <cmath>

#include "GameCommon/Common/Utility/FloatExt.h"

bool Extensions::IsCompareWith(float f1, float f2, int pow) {
    const float p = static_cast<float>(std::pow(10.0, pow));
    return FloatExt::TruncateLong(p * f1) == FloatExt::TruncateLong(p * f2);
}
