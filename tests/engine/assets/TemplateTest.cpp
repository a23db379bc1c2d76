/*
 * Drives templates through their whole path: JSON text or a fixture file becomes a Template,
 * Instantiate clones it into scene objects, and DumpTree writes those back as JSON. The fixture
 * supplies a scene and makes its store the current one for the length of each test. Tests of
 * refused input hold a LogCapture around the load, since a null result is only half of what they
 * check: the number of log lines and their wording matter too.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessRunner.h"
#include "support/FixtureTypes.h"

using namespace engine;

namespace {
struct TemplateTest : ::testing::Test {
    AssembledScene scene;
    ResourceStore store{std::string(HOPPING_SOURCE_DIR) + "/tests/fixtures/Resources"};
    void SetUp() override { ResourceStore::SetCurrent(&store); }
    // Runs before the members are destroyed, so the current store is never left pointing at a dead
    // one.
    void TearDown() override { ResourceStore::SetCurrent(nullptr); }
};
} // namespace

TEST_F(TemplateTest, LoadsNestedTemplatesReferencesAndAssets) {
    auto t = store.LoadTemplate("T/Whole");
    ASSERT_TRUE(t);
    SceneObject* o = Instantiate(t);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Tag(), "Finish");
    auto* thing = o->GetExact<TplThing>();
    ASSERT_NE(thing, nullptr);
    ASSERT_TRUE(thing->target);
    EXPECT_EQ(thing->target->Name(), "中文名");
    // A reference reaches its object even when that object is inactive.
    EXPECT_FALSE(thing->target->ActiveSelf());
    EXPECT_TRUE(thing->target->GetTransform().IsChildOf(&o->GetTransform())); // re-pointed into the clone
    ASSERT_TRUE(thing->peer);
    EXPECT_EQ(thing->peer->value, 42);
    EXPECT_EQ(thing->peer->Owner()->Layer(), 8);
    EXPECT_EQ(thing->peer->GetTransform().Position(), Vec3(5, 0, 0));
    // An empty entry keeps its place in the list, so the size is 2 and the second element is null.
    ASSERT_EQ(thing->list.size(), 2u);
    EXPECT_EQ(thing->list[0]->Name(), "TipHolder");
    EXPECT_FALSE(thing->list[1]);
    EXPECT_EQ(thing->color, Color(1, 128 / 255.f, 0, 1));
    ASSERT_TRUE(thing->part);
    EXPECT_EQ(thing->part->assetPath, "T/Part");
    // The part is held as a template, not as an instance, so it is read through Root(). Its value
    // is 3 where the peer has 42, which shows that the two are different components.
    EXPECT_EQ(thing->part->Root()->Get<TplThing>()->value, 3);
}

TEST_F(TemplateTest, MissingAssetsAreNullWithoutError) {
    LogCapture cap;
    EXPECT_FALSE(store.LoadTemplate("T/Nothing"));
    EXPECT_FALSE(store.LoadText("T/Part")); // a template is not a text asset
    EXPECT_FALSE(store.LoadTemplate("../fixtures/Resources/T/Part"));
    // Only errors are counted here; a missing asset is an ordinary answer that callers test for.
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

TEST_F(TemplateTest, BrokenTemplatesGiveNullAndOneLineNamingFilePlaceAndProblem) {
    struct Case {
        const char* text;
        // The place is a path into the JSON, with array positions counted from 0:
        // "/components/0/valu" is the member "valu" of the first component. Text that fails to
        // parse has no such path, so those cases look for the line number or the offending number
        // itself.
        const char* where;
        const char* problem;
    };
    const Case cases[] = {
        {"{ \"name\": \"x\",\n  \"children\": [ }", "line 2", "not valid JSON"},
        {"{ \"components\": [ { \"type\": \"NoSuchClass\" } ] }", "/components/0/type",
         "unknown component class"},
        {"{ \"components\": [ { \"type\": \"TplThing\", \"valu\": 1 } ] }", "/components/0/valu",
         "unknown field"},
        {"{ \"components\": [ { \"type\": \"TplThing\", \"value\": \"one\" } ] }", "/components/0/value",
         "expected a number"},
        {"{ \"components\": [ { \"type\": \"TplThing\", \"target\": {\"ref\": \"nope\"} } ] }",
         "/components/0/target", "no object or component"},
        {"{ \"children\": [ { \"position\": [1, 2] } ] }", "/children/0/position", "expected [x, y, z]"},
        {"{ \"layer\": \"NoLayer\" }", "/layer", "unknown layer"},
        {"{ \"children\": [ { \"template\": \"T/Missing\" } ] }", "/children/0/template", "no template"},
        {"{ \"colour\": 1 }", "/colour", "unknown member"},
        {"{ \"components\": [ { \"type\": \"TplThing\", \"part\": \"T/Missing\" } ] }", "/components/0/part",
         "no template"},
        {"{ \"components\": [ { \"type\": \"TplThing\", \"mode\": \"Slow\" } ] }", "/components/0/mode",
         "unknown value \"Slow\" (one of Off, Fast)"},
        {"{ \"children\": [ { \"position\": [1e400, 0, 0] } ] }", "1e400", "number overflow"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of one below belongs to this text alone.
        LogCapture cap;
        // The second argument is the name used in messages; the text itself comes from the table.
        // The store is there to look up templates that the text names.
        EXPECT_FALSE(Template::Parse(c.text, "T/Bad.prefab", &store)) << c.text;
        // An assertion rather than an expectation, because the next line reads the first entry.
        ASSERT_EQ(cap.lines.size(), 1u) << c.text << "\n" << cap.All();
        const std::string& line = cap.lines[0].text;
        EXPECT_NE(line.find("T/Bad.prefab"), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

// Objects nested `depth` levels below the root, one child per level.
static std::string NestedChildren(int depth) {
    std::string text;
    // A depth of 2 gives two opening "children" lists, the leaf, then two closings; a depth of 0
    // gives the leaf alone as the root. Building it in loops keeps 20000 levels from recursing
    // here.
    for (int i = 0; i < depth; ++i)
        text += "{ \"children\": [ ";
    text += "{ \"name\": \"leaf\" }";
    for (int i = 0; i < depth; ++i)
        text += " ] }";
    return text;
}

TEST_F(TemplateTest, ChildrenNestedBeyondTheLimitAreRefusedWithOneLine) {
    {
        LogCapture cap;
        auto t = Template::Parse(NestedChildren(100), "T/Deep.prefab", &store);
        ASSERT_TRUE(t) << cap.All();
        const Transform* leaf = &t->Root()->GetTransform();
        // The walk starts at the root, so 100 steps end on the leaf. The child count is checked
        // before each step, as Child(0) needs a child to return.
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(leaf->ChildCount(), 1);
            leaf = leaf->Child(0);
        }
        EXPECT_EQ(leaf->Owner().Name(), "leaf");
    }
    // 101 is the first depth over the limit; 20000 checks that far deeper input is also refused
    // with a single line.
    for (int depth : {101, 20000}) {
        LogCapture cap;
        EXPECT_FALSE(Template::Parse(NestedChildren(depth), "T/Deep.prefab", &store));
        ASSERT_EQ(cap.lines.size(), 1u) << cap.All();
        EXPECT_NE(cap.lines[0].text.find("T/Deep.prefab"), std::string::npos);
        EXPECT_NE(cap.lines[0].text.find("children nest deeper than 100 levels"), std::string::npos)
            << cap.lines[0].text.substr(0, 200);
    }
}

// T/Fan/F<k> holds ten copies of F<k-1> (F1 is a single object): F<k> expands to 1 + 10 + ... + 10^(k-1)
// scene objects.
TEST_F(TemplateTest, TemplatesExpandingBeyondTheLimitAreRefusedWithOneLineNamingThem) {
    {
        LogCapture cap;
        auto t = store.LoadTemplate("T/Fan/F5");
        ASSERT_TRUE(t) << cap.All();
        // F5 is 1 + 10 + 100 + 1000 + 10000 = 11111 objects, under the limit of 100000; F6 adds
        // 100000 more and comes to 111111.
        EXPECT_EQ(t->ObjectCount(), 11111u);
        SceneObject* o = Instantiate(t);
        ASSERT_TRUE(o);
        size_t n = 0;
        // Counts the clone itself, so that ObjectCount() is compared with what instantiating
        // really makes.
        o->ForEachInTree([&](SceneObject&) { ++n; });
        EXPECT_EQ(n, 11111u);
    }
    // F6 is the first over the limit on its own; F7 and F8 include it. Each is loaded by a store that has not
    // seen F6 fail yet (a store remembers what failed to load), so that each meets the limit itself.
    for (const char* path : {"T/Fan/F6", "T/Fan/F7", "T/Fan/F8"}) {
        store.SetRoot(store.Root());
        LogCapture cap;
        EXPECT_FALSE(store.LoadTemplate(path)) << path;
        ASSERT_EQ(cap.lines.size(), 1u) << path << "\n" << cap.All();
        const std::string& line = cap.lines[0].text;
        // The opening quote belongs to the search: the message has to name the file that was asked
        // for, even when the excess comes from a template nested in it.
        EXPECT_NE(line.find(std::string("\"") + path + ".prefab\""), std::string::npos) << line;
        EXPECT_NE(line.find("/children/"), std::string::npos) << line;
        EXPECT_NE(line.find("expands to more than 100000 scene objects"), std::string::npos) << line;
    }
}

#include "engine/assets/SceneDump.h"

TEST_F(TemplateTest, DumpWritesFieldsAndReferencePaths) {
    SceneObject* o = Instantiate(store.LoadTemplate("T/Whole"));
    ASSERT_NE(o, nullptr);
    Json d = DumpTree(*o);
    EXPECT_EQ(d["components"][0]["type"], "TplThing");
    EXPECT_EQ(d["components"][0]["value"], 1);
    // References are written as names joined from the root down. One to a component adds "#" and
    // its class, as in the peer below, which tells it from a reference to the object that owns it.
    EXPECT_EQ(d["components"][0]["target"]["ref"], "Whole/中文名");
    EXPECT_EQ(d["components"][0]["peer"]["ref"], "Whole/Part#TplThing");
    EXPECT_EQ(d["components"][0]["part"], "T/Part");
    EXPECT_EQ(d["children"][0]["layer"], 8);
}

// Enumerations with stored names load from the name or the number, and dump as the name.
TEST_F(TemplateTest, EnumFieldsAreStoredByName) {
    // The inner quotes are part of the JSON, so the first value is a string and the second a
    // number. Both have to end as TplMode::Fast and dump as "Fast".
    for (const char* value : {"\"Fast\"", "2"}) {
        auto t = Template::Parse(std::string("{ \"components\": [ { \"type\": \"TplThing\", \"mode\": ") +
                                     value + " } ] }",
                                 "T/Mode.prefab", &store);
        ASSERT_TRUE(t) << value;
        SceneObject* o = Instantiate(t);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Get<TplThing>()->mode, TplMode::Fast) << value;
        EXPECT_EQ(DumpTree(*o)["components"][0]["mode"], "Fast");
    }
}

#include "engine/platform/HeadlessRunner.h"
#include "engine/ui/Image.h"

// A missing sprite is milder than a missing template in a field, which refuses the whole text:
// here the component is kept and the field stays null.
TEST_F(TemplateTest, AMissingSpriteLeavesAPlainImageWithOneWarning) {
    LogCapture cap;
    auto t = Template::Parse("{ \"components\": [ { \"type\": \"Image\", \"sprite\": \"UI/NoSuchSprite\", "
                             "\"color\": [1, 0, 0, 1] } ] }",
                             "T/Pic.prefab", &store);
    ASSERT_TRUE(t);
    Image* img = t->Root()->Get<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->sprite);
    // The color follows the sprite in the text, so this shows that the remaining fields are still
    // read after the warning.
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    // One line in all, and it is a warning, so nothing was logged as an error.
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0].level, LogLevel::Warning);
    EXPECT_NE(cap.lines[0].text.find("T/Pic.prefab"), std::string::npos);
    EXPECT_NE(cap.lines[0].text.find("/components/0/sprite"), std::string::npos);
    EXPECT_NE(cap.lines[0].text.find("UI/NoSuchSprite"), std::string::npos);
}
