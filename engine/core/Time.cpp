/*
 * Forwards each static call to the clock of the current scene, which is looked up anew every time,
 * so calls follow a change of scene. Values for the fixed step and scale are range-checked before
 * being stored; a refused one leaves the clock unchanged.
 */
#include "engine/core/Time.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// The clock is the running scene's; without one there is no clock to read, which is a fault.
Clock& C() {
    if (Scene* s = Scene::Current())
        return s->GetClock();
    const char* message = "Time: no scene is running, so there is no clock";
    LogError(message);
    throw std::logic_error(message);
}
} // namespace

float Time::Delta() {
    return C().delta;
}
float Time::UnscaledDelta() {
    return C().unscaledDelta;
}
double Time::Now() {
    return C().now;
}
double Time::RealSinceStart() {
    return C().realNow;
}
int Time::FrameCount() {
    return C().frameCount;
}
float Time::FixedStep() {
    return C().fixedStep;
}
void Time::SetFixedStep(float seconds) {
    // The negated comparison also refuses NaN, which fails every ordering test: 0 and 1.5 are
    // refused, 0.02 and 1 pass.
    if (!(seconds > 0.f) || seconds > 1.f) {
        LogError("Time: refused a fixed step of " + std::to_string(seconds) + " s");
        return;
    }
    C().fixedStep = seconds;
}
float Time::Scale() {
    return C().scale;
}
void Time::SetScale(float scale) {
    // Unlike for the fixed step, 0 is accepted.
    if (!(scale >= 0.f) || scale > 100.f) {
        LogError("Time: refused a time scale of " + std::to_string(scale));
        return;
    }
    C().scale = scale;
}
int Time::TargetFrameRate() {
    return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}
bool Time::InPhysicsStep() {
    return C().inPhysicsStep;
}

} // namespace engine
