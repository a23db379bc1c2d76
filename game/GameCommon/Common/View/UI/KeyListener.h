#pragma once
// Notices the back (escape) key while the game runs, at most once every half second.
#include "engine/core/Component.h"

class KeyListener : public engine::Component {
    HOP_COMPONENT(KeyListener, engine::Component)
  public:
    bool couldClick = true;
    void OnFrame() override;
};
