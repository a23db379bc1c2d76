// The program's assembly: every component class in the engine's and the game's sources is registered, and
// an assembly with one module left out refuses what names that module's classes and asset kinds, with a
// line naming them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "GameScene/Game/GameModule.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/Assembly.h"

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
