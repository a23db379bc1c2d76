/*
 * Turns each press of the space key into a numbered screenshot request.
 */
#include "GameScene/Battle/Core/JITU.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"

HOP_REGISTER(JITU)

void JITU::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("F", F);
}

void JITU::OnFrame() {
    if (!engine::Input::Of(GetScene()).KeyWentDown(engine::Key::Space))
        return;
    // Raised before the name is built, so an F of 0 gives 1.png.
    ++F;
    engine::Device::RequestScreenshot(engine::Device::DataFolder() + "/" + std::to_string(F) + ".png");
}
