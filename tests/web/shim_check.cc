// Prints what the standard library gives for the calls that the web build's shim headers stand in for; the
// web shim test runs it built natively and built for the web, and the two outputs must match.
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <source_location>

namespace {
struct Task {
    struct promise_type {
        int value = 0;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
        std::suspend_always yield_value(int v) {
            value = v;
            return {};
        }
    };
    std::coroutine_handle<promise_type> handle;
};

Task Count(int n) {
    for (int i = 1; i <= n; ++i)
        co_yield i;
}

unsigned Line(std::source_location where = std::source_location::current()) {
    return where.line();
}
} // namespace

int main() {
    const char* numbers[] = {"1.5",  "-0.25", "2",   ".5",   "5.",  "1e3",   "abc",      "",       "-",
                             "1.5x", "+1",    "inf", "-INF", "nan", "1e400", "0.000001", "12.34.5"};
    for (auto format : {std::chars_format::fixed, std::chars_format::general, std::chars_format::scientific})
        for (const char* n : numbers) {
            double v = -99;
            auto [p, ec] = std::from_chars(n, n + std::strlen(n), v, format);
            std::printf("%d '%s' ok=%d range=%d used=%d v=%g\n", static_cast<int>(format), n,
                        ec == std::errc(), ec == std::errc::result_out_of_range, static_cast<int>(p - n),
                        ec == std::errc() ? v : -99);
        }
    Task t = Count(3);
    while (!t.handle.done()) {
        t.handle.resume();
        if (!t.handle.done())
            std::printf("yield %d\n", t.handle.promise().value);
    }
    t.handle.destroy();
    std::printf("line %u\n", Line());
}
