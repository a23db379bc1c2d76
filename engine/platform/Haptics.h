#pragma once
// Haptic feedback: a heavy impact rumbles the first connected game controller; without one nothing happens.
namespace engine {

class Haptics {
  public:
    static void HeavyImpact();
    static int ImpactCount(); // calls so far (tests)
};

} // namespace engine
