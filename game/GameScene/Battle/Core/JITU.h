#pragma once
// Developer key: the space key saves a screenshot of the screen to the app's data folder as 1.png, 2.png, ...
#include "engine/core/Component.h"

class JITU : public engine::Component {
    HOP_COMPONENT(JITU, engine::Component)
  public:
    int F = 0; // the number of the last screenshot taken
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
