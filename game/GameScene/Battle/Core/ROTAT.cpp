/*
 * The step ignores elapsed time, so a higher frame rate spins the object faster.
 */
#include "GameScene/Battle/Core/ROTAT.h"

#include "engine/core/Transform.h"

HOP_REGISTER(ROTAT)

void ROTAT::OnFrame() {
    GetTransform().Rotate(engine::Vec3::Right(), kDegreesPerFrame);
}
