// The program's assembly: every component class in the engine's and the game's sources is registered, an
// assembly with one module left out refuses what names that module's classes and asset kinds, with a line
// naming them, and services that were never assembled are errors rather than stand-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "GameScene/Game/GameModule.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Assembly.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

namespace {
// Every class declared with HOP_COMPONENT under a source folder, with the file that declares it.
std::vector<std::pair<std::string, std::string>> ComponentClassesIn(const std::filesystem::path& folder) {
    const std::regex declared(R"(HOP_COMPONENT\(\s*(\w+)\s*,)");
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), declared), end; m != end; ++m)
            if ((*m)[1] != "Class") // the macro's own definition
                found.emplace_back((*m)[1], entry.path().lexically_relative(HOPPING_SOURCE_DIR).string());
    }
    return found;
}

// The engine's modules without one of them, and the game's registration after them.
std::vector<ModuleRegistration> AllBut(const std::string& module) {
    std::vector<ModuleRegistration> modules;
    for (const ModuleRegistration& m : EngineRegistrations())
        if (m.module != module)
            modules.push_back(m);
    if (module != "game")
        modules.push_back({"game", [](TypeRegistry& types, AssetKinds&) { RegisterGameModule(types); }});
    return modules;
}

std::string TemplateNaming(const std::string& type) {
    return R"({"name": "Root", "components": [{"type": ")" + type + R"("}]})";
}
} // namespace

TEST(Assembly, EveryComponentClassInTheSourcesIsRegistered) {
    Registries registries(AllBut(""));
    for (const char* folder : {"engine", "game"}) {
        const auto classes = ComponentClassesIn(std::filesystem::path(HOPPING_SOURCE_DIR) / folder);
        EXPECT_FALSE(classes.empty()) << folder;
        for (const auto& [name, file] : classes) {
            const TypeInfo* type = registries.Types().FindType(name);
            EXPECT_TRUE(type && type->name == name)
                << name << " (" << file << ") is not registered: add types.Add<" << name
                << ">() to its module's registration function ("
                << (std::string(folder) == "game" ? "RegisterGameModule in game/GameScene/Game/GameModule.cpp"
                                                  : "Register<Module>Module in its module's folder")
                << ")";
        }
    }
}

TEST(Assembly, AModuleLeftOutRefusesItsClassesAndAssetKindsByName) {
    struct Case {
        const char* module;
        const char* type;      // a component class of the module, named by a template
        const char* assetKind; // an asset kind of the module, or null
    };
    const Case cases[] = {
        {"assets", nullptr, Template::kAssetKind}, {"render", "Camera", "material"},
        {"audio", "AudioSource", "audio clip"},    {"physics", "BoxCollider", nullptr},
        {"shapes", "RopeLine", nullptr},           {"ui", "Canvas", "sprite"},
        {"game", "HoppingGame", nullptr},
    };
    ResourceStore store(std::string(HOPPING_SOURCE_DIR) + "/tests/fixtures/Resources");
    for (const Case& c : cases) {
        for (bool leftOut : {false, true}) {
            SCOPED_TRACE(std::string(c.module) + (leftOut ? " left out" : " assembled"));
            Registries registries(AllBut(leftOut ? c.module : ""));
            if (c.type) {
                LogCapture log;
                const auto t = Template::Parse(TemplateNaming(c.type), "Probe.prefab", &store);
                EXPECT_EQ(t == nullptr, leftOut);
                EXPECT_EQ(log.Contains(std::string("unknown component class \"") + c.type + "\""), leftOut)
                    << log.All();
            }
            if (c.assetKind) {
                LogCapture log;
                EXPECT_EQ(store.Load(c.assetKind, "No/Such/Asset"), nullptr);
                EXPECT_EQ(log.Contains(std::string("unknown asset kind \"") + c.assetKind + "\""), leftOut)
                    << log.All();
            }
        }
    }
}

TEST(Assembly, LookupsBeforeAnyAssemblyAreErrors) {
    TypeRegistry* assembled = TypeRegistry::Current();
    AssetKinds* kinds = AssetKinds::Current();
    TypeRegistry::SetCurrent(nullptr);
    AssetKinds::SetCurrent(nullptr);
    LogCapture log;
    EXPECT_EQ(TypeRegistry::Find("Camera"), nullptr);
    ResourceStore store(std::string(HOPPING_SOURCE_DIR) + "/tests/fixtures/Resources");
    EXPECT_EQ(store.LoadTemplate("T/Part"), nullptr);
    TypeRegistry::SetCurrent(assembled);
    AssetKinds::SetCurrent(kinds);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.All();
    EXPECT_TRUE(log.Contains("no registry is assembled")) << log.All();
    EXPECT_TRUE(log.Contains("no asset kinds are assembled")) << log.All();
}

// The clock, the input and the screen are the running scene's: with none running, each is an error (one
// line, an exception), not a stand-in read as if it were the game's.
TEST(Assembly, TheSceneServicesWithNoSceneRunningAreErrors) {
    ASSERT_EQ(Scene::Current(), nullptr);
    struct Case {
        const char* line;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"no scene is running, so there is no clock", [] { Time::Delta(); }},
        {"no scene is running, so there is no clock", [] { Time::SetTargetFrameRate(30); }},
        {"no scene is running, so there is no input", [] { Input::Current(); }},
        {"no scene is running, so there is no screen", [] { Device::ScreenWidth(); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_THROW(c.ask(), std::logic_error) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << log.All();
    }
    HeadlessRunner run(720, 1280);
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(&Input::Current(), &Input::Of(run.GetScene()));
    EXPECT_EQ(Time::FixedStep(), HeadlessRunner::kFrameSeconds);
}
