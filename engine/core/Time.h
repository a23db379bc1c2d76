#pragma once
// The clocks of the current scene: scaled frame time and game clock, real time since start-up, the frame
// counter, the fixed physics step and the time scale. Inside a physics step, Delta() reads the fixed step.
// With no scene running there is no clock: each call logs an error and throws.
namespace engine {

class Time {
  public:
    static float Delta();
    static float UnscaledDelta();
    static double Now();            // scaled game seconds since start
    static double RealSinceStart(); // real seconds since start (virtual in headless runs)
    static int FrameCount();
    static float FixedStep();
    static void SetFixedStep(float seconds);
    static float Scale();
    static void SetScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InPhysicsStep();
};

struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    double now = 0;
    double realNow = 0;
    int frameCount = 0;
    float fixedStep = 0.02f;
    float scale = 1;
    int targetFrameRate = -1;
    bool inPhysicsStep = false;
    double physicsNow = 0;
    float accumulator = 0;
    float maxFrameDelta = 1.f / 3.f; // catch-up cap after a long frame
};

} // namespace engine
