/*
 * Asks a replaceable callback whether an advert is ready, and deactivates the owner when the
 * callback is unset or answers false.
 */
#include "GameCommon/Common/View/UI/AdvertButton.h"

#include "engine/core/SceneObject.h"

HOP_REGISTER(AdvertButton)

std::function<bool()>& AdvertButton::service() {
    static std::function<bool()> s;
    return s;
}

bool AdvertButton::Available() {
    const auto& s = service();
    return s && s();
}

void AdvertButton::OnEnabled() {
    if (!Available())
        Owner()->SetActive(false);
}
