#pragma once
// On a button that plays an advert: the button is shown only while an advert service can show one, as
// players expect no advert offer they cannot take. The button's own handler is not touched.
#include <functional>

#include "engine/core/Component.h"

class AdvertButton : public engine::Component {
    HOP_COMPONENT(AdvertButton, engine::Component)
  public:
    // Whether an advert can be shown now; empty when the build has no advert service (as this one).
    static std::function<bool()>& service();
    static bool Available();

    // Each time the button is shown, it hides again when no advert can be shown.
    void OnEnabled() override;
};
