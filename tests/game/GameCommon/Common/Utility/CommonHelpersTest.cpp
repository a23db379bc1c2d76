/*
 * Exercises static helpers for time text, name lookup and shortening, list clearing, decimal
 * comparison, list printing and folder trimming. Many of the tests walk a table of cases and
 * attach the row's input to the failure output, so a broken row can be told from its neighbours.
 * Tests that need objects build their own AssembledScene, so no scene state passes between them.
 * Objects handed to ClearList stay alive until a frame has run, so those checks need a Frame call
 * between clearing and looking again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "GameCommon/Common/Utility/CommonFunctions.h"
#include "GameCommon/Common/Utility/Extensions.h"
#include "GameCommon/Common/Utility/FloatExt.h"
#include "GameCommon/Common/Utility/PathEx.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

namespace {
// A component with no behaviour of its own, used to fill a list of components for ClearList.
class Transformless : public Component {
    HOP_COMPONENT(Transformless, Component)
};
HOP_REGISTER(Transformless)
} // namespace

// Fractions of a second are dropped: 59.9 shows as 59. The day prefix appears from 86400 s on,
// while the minutes form never carries into hours: 3725 s is 62 * 60 + 5, so "62:05". The
// saturated text at the end is 2147483647 s, the largest signed 32-bit count: 24855 * 86400 leaves
// 11647 s, which is 03:14:07.
TEST(CommonFunctionsTest, TimeFormatting) {
    struct Case {
        double seconds;
        const char* dhms;
        const char* ms;
    };
    const Case cases[] = {
        {0, "00:00:00", "00:00"},
        {59.9, "00:00:59", "00:59"},
        {65, "00:01:05", "01:05"},
        {3725, "01:02:05", "62:05"},
        {6000, "01:40:00", "100:00"},
        {86399, "23:59:59", "1439:59"},
        {86400, "1d 00:00:00", "1440:00"},
        {90061, "1d 01:01:01", "1501:01"},
        {10 * 86400 + 5, "10d 00:00:05", "14400:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(CommonFunctions::TimeToDHMS(c.seconds), c.dhms);
        EXPECT_EQ(CommonFunctions::TimeToMS(c.seconds), c.ms);
    }
    // Beyond 32 bits the count saturates instead of wrapping into negative time.
    EXPECT_EQ(CommonFunctions::TimeToDHMS(1e12), "24855d 03:14:07");
}

// The tree is root with children a and b; a holds the hidden "x", and b holds x2, which in turn
// holds x3.
TEST(CommonFunctionsTest, SearchByName) {
    AssembledScene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = scene.CreateObject("a", root);
    SceneObject* hiddenX = scene.CreateObject("x", a);
    SceneObject* b = scene.CreateObject("b", root);
    SceneObject* x2 = scene.CreateObject("x", b);
    SceneObject* x3 = scene.CreateObject("x", x2);
    hiddenX->SetActive(false);
    Transform* r = &root->GetTransform();

    // The search begins with the starting transform itself, not with its children.
    EXPECT_EQ(CommonFunctions::FindInChild(r, "root"), r);
    EXPECT_EQ(CommonFunctions::FindInChild(r, "x"), &hiddenX->GetTransform()); // inactive ones too
    EXPECT_EQ(CommonFunctions::FindInChild(r, "none"), nullptr);
    EXPECT_EQ(CommonFunctions::FindInChild(nullptr, "x"), nullptr);

    // Unlike FindInChild, this leaves out inactive objects. It also goes on below a match, since
    // x3 is a child of x2.
    EXPECT_EQ(CommonFunctions::FindAllInChild(r, "x"),
              (std::vector<Transform*>{&x2->GetTransform(), &x3->GetTransform()}));
    // The two remaining matches keep their own active flags; the inactive parent alone is enough
    // to exclude them.
    b->SetActive(false);
    EXPECT_TRUE(CommonFunctions::FindAllInChild(r, "x").empty());
}

TEST(CommonFunctionsTest, ShowedName) {
    struct Case {
        const char* name;
        bool extend;
        const char* shown;
    };
    // The limit is eight characters. A name of exactly eight stays whole, and the dots come on top
    // of the eight kept. The nine Chinese characters take 27 bytes in UTF-8, so a cut by bytes
    // would split or lose characters.
    const Case cases[] = {
        {"", true, ""},
        {"ABCDEFGH", true, "ABCDEFGH"},
        {"ABCDEFGHIJ", true, "ABCDEFGH..."},
        {"ABCDEFGHIJ", false, "ABCDEFGH"},
        {"玩家一二三四五六七", true, "玩家一二三四五六..."}, // characters, not bytes
        {"玩家一二三四五六", true, "玩家一二三四五六"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonFunctions::GetShowedName(c.name, c.extend), c.shown) << c.name;
}

TEST(CommonFunctionsTest, TimeStampIsUtcSecondsSinceTheEpoch) {
    using namespace std::chrono;
    const double now = duration<double>(system_clock::now().time_since_epoch()).count();
    // The tolerance covers the time between the two clock readings and a result in whole seconds.
    EXPECT_NEAR(CommonFunctions::GetTimeStampSeconds(), now, 5.0);
    // A clock that counted from system start would fall far below this bound.
    EXPECT_GT(CommonFunctions::GetTimeStampSeconds(), 1.6e9);
}

TEST(CommonFunctionsTest, ClearListDestroysWhatStillExistsAtTheEndOfTheFrame) {
    AssembledScene scene;
    // A null list must be accepted. The cast is needed because a bare nullptr does not say which
    // element type is meant.
    CommonFunctions::ClearList(static_cast<std::vector<Ref<SceneObject>>*>(nullptr));
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* gone = scene.CreateObject("gone");
    std::vector<Ref<SceneObject>> list{a, gone, b};
    // ClearList empties the list it is given, so a copy of the references is kept to see what
    // became of the objects.
    const std::vector<Ref<SceneObject>> watch = list;
    // Destroyed beforehand, this object leaves a dead reference in the middle of the list, which
    // ClearList has to pass over to reach b.
    scene.DestroyNow(gone);
    CommonFunctions::ClearList(&list);
    EXPECT_TRUE(list.empty());
    // Destruction is deferred: the object still exists after the call and is gone once the frame
    // has run.
    EXPECT_TRUE(watch[0]);
    scene.Frame(0.016f);
    EXPECT_FALSE(watch[0]);
    EXPECT_FALSE(watch[2]);

    // The component form destroys the components' scene objects.
    SceneObject* c = scene.CreateObject("c");
    Ref<SceneObject> watchC(c);
    // The null entry checks that an empty reference among the components is skipped.
    std::vector<Ref<Transformless>> comps{c->Add<Transformless>(), nullptr};
    CommonFunctions::ClearList(&comps);
    EXPECT_TRUE(comps.empty());
    scene.Frame(0.016f);
    EXPECT_FALSE(watchC);
    CommonFunctions::ClearList(static_cast<std::vector<Ref<Transformless>>*>(nullptr));
}

// FloatCompare scales by a power of ten, adds 0.5 and cuts to a whole number; IsCompareWith cuts
// without adding. For 1.04 and 1.06 at one place, rounding gives 10 and 11 but cutting gives 10
// and 10. In the last row the scaled values are 5e9 and 6e9, beyond 32 bits, where clamping would
// make them look equal.
TEST(FloatExtTest, ComparisonToDecimalPlaces) {
    struct Case {
        float f1, f2;
        int places;
        bool rounded, truncated; // FloatCompare, IsCompareWith
    };
    const Case cases[] = {
        {1, 0.96f, 1, true, false}, // 10 and 10 rounded; 10 and 9 truncated
        {1.04f, 1.06f, 1, false, true},
        {2.5f, 2.5f, 0, true, true},
        {-1, -0.96f, 1, true, false}, // rounding adds 0.5 and truncates toward zero
        {0.1234564f, 0.1234566f, 6, false, true},
        {5000, 6000, 6, false, false}, // no overflow of the scaled values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f1 << " " << c.f2 << " @" << c.places);
        EXPECT_EQ(FloatExt::FloatCompare(c.f1, c.f2, c.places), c.rounded);
        EXPECT_EQ(Extensions::IsCompareWith(c.f1, c.f2, c.places), c.truncated);
    }
    EXPECT_TRUE(FloatExt::EqualWith(0.3f, 0.1f + 0.2f));
    EXPECT_FALSE(FloatExt::EqualWith(0.3f, 0.30001f));
    EXPECT_TRUE(FloatExt::EqualWith(Vec3(1, 2, 0.3f), Vec3(1, 2, 0.1f + 0.2f)));
    // One component that differs by 0.001 is enough to make the vectors unequal.
    EXPECT_FALSE(FloatExt::EqualWith(Vec3(1, 2, 3), Vec3(1, 2.001f, 3)));
    EXPECT_FLOAT_EQ(FloatExt::Round(1.26f, 1), 1.3f);
    EXPECT_FLOAT_EQ(FloatExt::Round(1.24f, 1), 1.2f);
    // Adding 0.5 before the cut treats negative values differently: -12.6 becomes -12.1, is cut to
    // -12 and gives -1.2, not -1.3.
    EXPECT_FLOAT_EQ(FloatExt::Round(-1.26f, 1), -1.2f);
}

TEST(FloatExtTest, Vector3EqualTruncatesEachComponent) {
    struct Case {
        Vec3 a, b;
        int precision;
        bool equal;
    };
    // At precision 1, 1.01 and 1.09 both become 10, while 1.11 becomes 11. The cut goes toward
    // zero, so at precision 0 both -0.5 and 0.5 become 0 and count as equal.
    const Case cases[] = {
        {{1.01f, 2, 3}, {1.09f, 2, 3}, 1, true}, {{1.01f, 2, 3}, {1.11f, 2, 3}, 1, false},
        {{1, 2, 3.5f}, {1, 2, 3.4f}, 0, true},   {{1, 2, 3.5f}, {1, 2, 3.4f}, 1, false},
        {{0, -0.5f, 0}, {0, 0.5f, 0}, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonFunctions::Vector3Equal(c.a, c.b, c.precision), c.equal);
}

TEST(ExtensionsTest, ArrayAndListText) {
    const int ints[] = {1, 2, 3};
    EXPECT_EQ(Extensions::GetArrStr(ints), "[1,2,3]");
    EXPECT_EQ(Extensions::GetArrStr(std::span<const int>()), "[]");
    EXPECT_EQ(Extensions::GetListStr(std::vector<std::string>{"a", "", "c"}), "[a,,c]");
    EXPECT_EQ(Extensions::GetListStr(std::vector<float>{1.5f, 0.1f, 2}), "[1.5,0.1,2]");
    // A null C string prints as an empty entry and keeps its commas, so positions in the text
    // still match the array.
    const char* names[] = {"x", nullptr, "z"};
    EXPECT_EQ(Extensions::GetArrStr(names), "[x,,z]");
    // The elements of std::vector<bool> are proxies, not real bools, so this checks that they
    // still print as a word.
    EXPECT_EQ(Extensions::GetListStr(std::vector<bool>{true}), "[True]");
}

TEST(PathExTest, TrimsTrailingSeparatorsThatAreNotSlashes) {
    struct Case {
        const char* folder;
        char separator;
        const char* trimmed;
    };
    const Case cases[] = {
        {"", '\\', ""},          {"a\\b\\\\", '\\', "a\\b"}, {"\\", '\\', "\\"}, // the first character stays
        {"\\\\\\", '\\', "\\"},  {"a/\\", '\\', "a/"},                           // a slash stops the count
        {"a/b//", '/', "a/b//"}, // where the separator is "/" nothing is removed
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathEx::TrimFolderEnd(c.folder, c.separator), c.trimmed) << c.folder;
    // With the default separator a trailing slash stays too.
    EXPECT_EQ(PathEx::TrimFolderEnd("dir/"), "dir/");
}
