/*
 * Turns host time into scene frames of one fixed length and times their logic and rendering apart.
 * RunFor banks the time it is given in m_Owed, spends it a frame at a time and carries the
 * remainder to its next call; Step bypasses that bank. Both reach the scene through Advance and
 * Render, so the counters and the statistics stay in step.
 */
#include "engine/platform/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace engine {

namespace {
double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
} // namespace

void DurationStats::Add(double seconds) {
    // Written as a negation so that NaN also becomes 0; NaN could not be turned into a bucket
    // index below.
    if (!(seconds >= 0))
        seconds = 0;
    if (m_Buckets.empty())
        m_Buckets.assign(kBuckets, 0);
    ++m_Buckets[std::min(kBuckets - 1, static_cast<size_t>(seconds / kBucketSeconds))];
    ++m_Count;
    m_Total += seconds;
    m_Max = std::max(m_Max, seconds);
}

double DurationStats::Percentile(double share) const {
    if (m_Count == 0)
        return 0;
    // Walks the buckets until the running count reaches the wanted share: of 3 durations, share
    // 0.5 wants 1.5, so the bucket with the second one answers. A single 12 us duration lies in
    // bucket 1, whose middle is 15 us, hence the cap at m_Max.
    const double wanted = std::clamp(share, 0.0, 1.0) * static_cast<double>(m_Count);
    long long seen = 0;
    for (size_t i = 0; i < m_Buckets.size(); ++i) {
        seen += m_Buckets[i];
        // Without seen > 0, a share of 0 would stop at the first bucket even when it is empty.
        if (seen > 0 && static_cast<double>(seen) >= wanted)
            return i + 1 == kBuckets ? m_Max // the last bucket holds all that are longer
                                     : std::min(m_Max, (static_cast<double>(i) + 0.5) * kBucketSeconds);
    }
    return m_Max;
}

std::string FrameStatsLine(const FrameStats& stats) {
    auto part = [](const char* count, const char* time, const DurationStats& d) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s=%lld %s-ms=%.3f p50=%.3f p95=%.3f max=%.3f", count, d.Count(),
                      time, d.Mean() * 1e3, d.Percentile(0.5) * 1e3, d.Percentile(0.95) * 1e3, d.Max() * 1e3);
        return std::string(buf);
    };
    return "frame-stats " + part("frames", "logic", stats.logic) + " " +
           part("drawn", "render", stats.render);
}

void FrameDriver::Advance(Scene& scene, float seconds) {
    const auto start = std::chrono::steady_clock::now();
    scene.Advance(seconds);
    m_Stats.logic.Add(Seconds(start, std::chrono::steady_clock::now()));
    ++m_Frames;
}

void FrameDriver::Render(Scene& scene) {
    const auto start = std::chrono::steady_clock::now();
    scene.Render();
    m_Stats.render.Add(Seconds(start, std::chrono::steady_clock::now()));
    ++m_Drawn;
}

void FrameDriver::Step(Scene& scene, float seconds) {
    Advance(scene, seconds);
    Render(scene);
}

int FrameDriver::RunFor(Scene& scene, double realSeconds, long long limit,
                        const std::function<void()>& afterFrame) {
    if (realSeconds > 0)
        m_Owed += realSeconds;
    const double early = kFrameSeconds * kEarlyShare;
    int ran = 0;
    // A frame runs once about 12.5 ms are owed (16.67 less a quarter). After 13 ms one frame runs
    // and m_Owed falls to about -3.67 ms, so the next one waits longer and the average rate holds.
    while (m_Owed + early >= kFrameSeconds && ran < kMaxFramesPerCall && (limit < 0 || ran < limit) &&
           !scene.QuitRequested()) {
        m_Owed -= kFrameSeconds;
        Advance(scene);
        ++ran;
        if (afterFrame)
            afterFrame();
    }
    // Behind by more than the frames allowed per call: the rest is not played.
    if (ran == kMaxFramesPerCall && m_Owed + early >= kFrameSeconds)
        m_Owed = 0;
    if (ran > 0)
        Render(scene);
    return ran;
}

double FrameDriver::UntilDue() const {
    return std::max(0.0, kFrameSeconds - m_Owed);
}

} // namespace engine
