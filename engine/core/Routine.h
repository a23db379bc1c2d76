#pragma once
// Frame routines: C++20 coroutines owned by the component that started them. Inside one, co_await
// WaitSeconds{t} (scaled game time), NextFrame{} or NextPhysicsStep{}. The first step runs inside the start
// call; the routine ends when its component is destroyed or its scene object deactivated.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Frame, Seconds, RealSeconds, PhysicsStep };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0; // for Seconds (game clock) and RealSeconds (real clock)
        float seconds = 0;
        int waitFrame = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_H(h) {}
    Routine(Routine&& o) noexcept : m_H(std::exchange(o.m_H, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_H = std::exchange(o.m_H, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Handle Release() { return std::exchange(m_H, {}); }
    bool Valid() const { return static_cast<bool>(m_H); }

  private:
    void Reset() {
        if (m_H)
            m_H.destroy();
        m_H = {};
    }
    Handle m_H;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::PhysicsStep; }
    void await_resume() const noexcept {}
};

// Identifies a started routine so that it can be stopped; empty when nothing was started.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

} // namespace engine
