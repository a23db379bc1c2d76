#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
// A kind whose loader runs out of memory, as decoding a too large picture would.
[[maybe_unused]] const bool s_Hungry = [] {
    ResourceStore::RegisterKind("hungry-test", {".hungry"},
                                [](const std::filesystem::path&,
                                   const std::string&) -> std::shared_ptr<Asset> { throw std::bad_alloc(); });
    return true;
}();
} // namespace

// Memory running out while an asset loads is logged with what was loading and ends the run with a failure;
// the load gives nothing and the store stays usable.
TEST(ResourceStoreTest, RunningOutOfMemoryWhileLoadingIsReportedAndEndsTheRun) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hopping-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Art");
    std::ofstream(root / "Art/Huge.hungry") << "x";
    std::ofstream(root / "Art/Note.txt") << "still here";
    ResourceStore store(root);
    Scene scene;
    LogCapture log;
    std::shared_ptr<Asset> a;
    EXPECT_NO_THROW(a = store.Load("hungry-test", "Art/Huge"));
    EXPECT_FALSE(a);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    EXPECT_TRUE(log.Contains("out of memory while loading hungry-test \"Art/Huge\"")) << log.All();
    EXPECT_TRUE(scene.QuitRequested());
    EXPECT_EQ(scene.QuitExitCode(), 1);
    auto note = store.Load<TextAsset>("Art/Note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "still here");
    std::filesystem::remove_all(root);
}
