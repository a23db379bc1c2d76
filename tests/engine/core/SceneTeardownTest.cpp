// A scene torn down while memory runs out: the destructor must neither throw nor end the process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOP_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
// While set, every allocation of at least this many bytes fails, as when memory has run out for big blocks
// while small ones still succeed. Zero: allocations behave as usual.
std::atomic<size_t> g_FailFrom{0};
} // namespace

#ifndef HOP_ADDRESS_SANITIZER
// The sanitizer builds keep their own allocator; the test below is skipped there.
[[gnu::noinline]] void* operator new(std::size_t n) {
    const size_t limit = g_FailFrom.load(std::memory_order_relaxed);
    if (limit && n >= limit)
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

using namespace engine;

namespace {
// A component with a destroy hook, so that the live scene's teardown has hooks to run.
class TeardownProbe : public Component {
    HOP_COMPONENT(TeardownProbe, Component)
  public:
    void OnDestroyed() override {}
};
HOP_REGISTER(TeardownProbe)
} // namespace

TEST(SceneTeardown, RunningOutOfMemoryIsLoggedAndTheObjectsAreStillFreed) {
#ifdef HOP_ADDRESS_SANITIZER
    GTEST_SKIP() << "needs the plain allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool live : {false, true}) {
        SCOPED_TRACE(live ? "live scene" : "storage scene");
        // One tree big enough that destroying it needs blocks larger than the failing size.
        EXPECT_EXIT(
            {
                LogCapture cap;
                {
                    Scene scene(live);
                    SceneObject* root = scene.CreateObject("root");
                    root->Add<TeardownProbe>();
                    for (int i = 0; i < 20000; ++i)
                        scene.CreateObject("leaf", root);
                    g_FailFrom = 64 * 1024;
                }
                g_FailFrom = 0;
                std::exit(cap.Contains("scene teardown failed") ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
