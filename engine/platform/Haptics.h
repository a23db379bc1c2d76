#pragma once
// Haptic feedback. A heavy impact is a short strong pulse: in a browser the page's vibration interface
// (phones that have one; elsewhere nothing), on the desktop a rumble of the first connected game controller
// (without one nothing happens). Whether the player wants it is the caller's choice.
namespace engine {

class Haptics {
  public:
    static void HeavyImpact();
    static int ImpactCount(); // calls so far (tests)
};

} // namespace engine
