#pragma once
// Runs a scene's frames at the game's own rate whatever the display's. The game's logic advances in frames
// of one fixed length (1/60 s), and much of it counts frames (a swing turns so far per frame), so a frame
// per display refresh would play a 120 Hz display at twice the speed of a 60 Hz one and a slow one slower.
// Fed the real time since its last call, the driver runs the frames due by then: none on a fast display's
// refreshes in between, several on a slow one, at most kMaxFramesPerCall (time owed beyond that is dropped:
// after a stall the game slows down rather than racing through the lost time). It renders once, after the
// last frame run, and not at all when none ran. Every frame it runs is exactly a headless run's frame, so
// a run gives the same game at any display rate. It also keeps the time spent in the frames' logic
// (phases 1 to 8) and in their rendering apart.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Durations of one kind: their count, mean, largest and percentiles (to 10 us, up to 50 ms).
class DurationStats {
  public:
    void Add(double seconds);
    long long Count() const { return m_Count; }
    double Mean() const { return m_Count ? m_Total / static_cast<double>(m_Count) : 0.0; }
    double Max() const { return m_Max; }
    // The duration that `share` (0 to 1) of those added do not exceed (the middle of its 10 us bucket).
    double Percentile(double share) const;

  private:
    static constexpr double kBucketSeconds = 1e-5;
    static constexpr size_t kBuckets = 5000;
    std::vector<unsigned> m_Buckets;
    long long m_Count = 0;
    double m_Total = 0, m_Max = 0;
};

struct FrameStats {
    DurationStats logic;  // one frame's phases 1 to 8 (input, physics, hooks, routines, destruction)
    DurationStats render; // one rendering (the draw list and the backend's drawing)
};
// "frame-stats frames=N logic-ms=MEAN p50=.. p95=.. max=.. drawn=M render-ms=MEAN p50=.. p95=.. max=..",
// in milliseconds, for --frame-stats.
std::string FrameStatsLine(const FrameStats& stats);

class FrameDriver {
  public:
    static constexpr float kFrameSeconds = 1.f / 60.f;
    static constexpr int kMaxFramesPerCall = 4;
    // A frame falls due this much of a frame early (the time is owed back by the next): a refresh a little
    // early or late on a display at the game's rate still runs one frame, not none and then two.
    static constexpr double kEarlyShare = 0.25;

    // One frame of `seconds` (a headless run's 1/60 s, or a recorded frame's length) and its rendering.
    void Step(Scene& scene, float seconds = kFrameSeconds);
    // Adds `realSeconds` of host time and runs the frames due, at most `limit` of them (negative: no limit),
    // stopping after a frame in which the scene asked to quit; renders after the last. Returns the frames
    // run.
    // `afterFrame`, when given, runs after each frame's logic (a recording writes that frame).
    int RunFor(Scene& scene, double realSeconds, long long limit = -1,
               const std::function<void()>& afterFrame = nullptr);
    // The host time until the next frame is fully due (for a host that sleeps between its calls).
    double UntilDue() const;
    // Forgets the time owed (after a pause: the time spent paused is not played).
    void Reset() { m_Owed = 0; }

    long long Frames() const { return m_Frames; }
    long long Drawn() const { return m_Drawn; }
    const FrameStats& Stats() const { return m_Stats; }

  private:
    void Advance(Scene& scene, float seconds = kFrameSeconds);
    void Render(Scene& scene);

    double m_Owed = 0; // host time not yet played, in seconds (a little below zero after an early frame)
    long long m_Frames = 0, m_Drawn = 0;
    FrameStats m_Stats;
};

} // namespace engine
