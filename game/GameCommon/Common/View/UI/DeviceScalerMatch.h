#pragma once
// Makes the canvas scaler on its scene object match the screen the way the panels do: by width on screens
// taller than 9:16, by height otherwise (tablets, landscape windows), so full-screen layouts keep their
// reference proportions on every window. The choice is made again whenever the window changes size.
#include "engine/core/Component.h"

class DeviceScalerMatch : public engine::Component {
    HOP_COMPONENT(DeviceScalerMatch, engine::Component)
  public:
    void OnCreate() override { Apply(); }
    void OnFrame() override;

  private:
    void Apply();
    int m_Width = 0, m_Height = 0; // the screen the match was chosen for
};
