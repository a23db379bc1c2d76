#pragma once
// Opens level 0, the first-play level with its tutorial; a scene binds ButtonToZero to a button's click.
#include "engine/core/Component.h"

class ZeroLevelButton : public engine::Component {
    HOP_COMPONENT(ZeroLevelButton, engine::Component)
  public:
    void ButtonToZero();
};
