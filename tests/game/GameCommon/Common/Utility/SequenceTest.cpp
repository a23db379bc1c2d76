/*
 * Checks the sequence helpers that transform, filter, flatten and search lists, and the wrappers
 * that turn actions into functions with a result. Map, Bind and AllWhere only describe a walk:
 * their callbacks run when AsList, AsArray or a range loop walks the result, and run again on each
 * new walk. ForEach, IndexOf, GetMin and GetMax do their work inside the call. Call counters in
 * the lambdas make this difference visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameCommon/Common/Utility/IEnumerableExt.h"

namespace {
// The name tells apart items whose values are equal, so a test can see which of them was chosen.
struct Item {
    std::string name;
    float value;
};
} // namespace

TEST(SequenceTest, MapIsLazySkipsNullResultsAndWalksAgain) {
    const std::vector<std::string> list{"a", "b"};
    auto b = std::make_shared<std::string>("B");
    int calls = 0;
    auto mapped = IEnumerableExt::Map(list, [&](const std::string& s) {
        ++calls;
        return s == "a" ? std::shared_ptr<std::string>() : b;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(IEnumerableExt::AsList(mapped), (std::vector<std::shared_ptr<std::string>>{b}));
    // One call for each source element, including the one whose null result was dropped. The
    // second walk below doubles the count, because results are not cached.
    EXPECT_EQ(calls, 2);
    IEnumerableExt::AsList(mapped);
    EXPECT_EQ(calls, 4);

    // Results of value type are never skipped.
    EXPECT_EQ(
        IEnumerableExt::AsList(IEnumerableExt::Map(std::vector<int>{1, 0}, [](int x) { return x * 0; })),
        (std::vector<int>{0, 0}));
}

TEST(SequenceTest, NullSourceFailsWhenTheWalkStarts) {
    const std::vector<int>* none = nullptr;
    // Map accepts the null source without complaint; the error comes out of the loop below.
    // ForEach walks at once, so there the call itself throws.
    auto mapped = IEnumerableExt::Map(none, [](int x) { return x; });
    try {
        for (int x : mapped)
            (void)x;
        FAIL() << "no failure";
    } catch (const ArgumentNullError& e) {
        EXPECT_STREQ(e.what(), "list null");
    }
    EXPECT_THROW(IEnumerableExt::ForEach(none, [](int) {}), ArgumentNullError);
}

TEST(SequenceTest, ForEachRunsAtOnce) {
    std::vector<int> seen;
    auto units = IEnumerableExt::ForEach(std::vector<int>{3, 1, 2}, [&](int x) { seen.push_back(x); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    // One unit is returned for each element, even though the action has no result.
    EXPECT_EQ(units.size(), 3u);
}

TEST(SequenceTest, BindFlattensAndSkipsNullInnerElements) {
    int a = 1, b = 2, c = 3;
    const std::vector<std::vector<int*>> groups{{&a, nullptr}, {}, {&b, &c}};
    // The lambda returns its group by value, so Bind has to keep that temporary vector alive while
    // it walks the inner elements.
    auto flat = IEnumerableExt::Bind(groups, [](const std::vector<int*>& g) { return g; });
    EXPECT_EQ(IEnumerableExt::AsList(flat), (std::vector<int*>{&a, &b, &c}));
    EXPECT_EQ(IEnumerableExt::AsArray(flat).size(), 3u); // walked again
}

TEST(SequenceTest, FilterAndSearch) {
    const std::vector<int> list{5, 2, 8, 2};
    int calls = 0;
    auto even = IEnumerableExt::AllWhere(list, [&](int x) {
        ++calls;
        return x % 2 == 0;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(IEnumerableExt::AsList(even), (std::vector<int>{2, 8, 2}));

    struct Case {
        std::vector<int> list;
        int wanted, index;
    };
    // The value 2 is also at index 3, but the first hit at index 1 wins. A missing value and an
    // empty list both give -1.
    const Case cases[] = {{{5, 2, 8, 2}, 2, 1}, {{5, 2}, 7, -1}, {{}, 1, -1}};
    for (const Case& c : cases) {
        int looked = 0;
        // The comma operator counts the look first and then returns the comparison.
        EXPECT_EQ(IEnumerableExt::IndexOf(c.list, [&](int x) { return ++looked, x == c.wanted; }), c.index);
        if (c.index >= 0) {
            EXPECT_EQ(looked, c.index + 1); // stops at the first hit
        }
    }
}

TEST(SequenceTest, MinAndMaxKeepTheFirstOfEqualValues) {
    const std::vector<Item> items{{"a", 3}, {"b", 7}, {"c", 7}, {"d", 1}, {"e", 1}};
    int calls = 0;
    auto value = [&](const Item& i) {
        ++calls;
        return i.value;
    };
    // An equal value does not replace the current best, so c with 7 leaves b in place, and
    // likewise e leaves d for the minimum.
    EXPECT_EQ(IEnumerableExt::GetMax(items, value)->name, "b");
    EXPECT_EQ(calls, 5 + 2); // twice for each new best (a, b)
    EXPECT_EQ(IEnumerableExt::GetMin(items, value)->name, "d");
    // An empty list yields an empty result instead of an item.
    EXPECT_FALSE(IEnumerableExt::GetMin(std::vector<Item>{}, value));
    // Only values strictly inside the finite range can win.
    const float huge = std::numeric_limits<float>::max();
    EXPECT_FALSE(
        IEnumerableExt::GetMin(std::vector<Item>{{"h", huge}}, [](const Item& i) { return i.value; }));
    EXPECT_FALSE(
        IEnumerableExt::GetMax(std::vector<Item>{{"l", -huge}}, [](const Item& i) { return i.value; }));
}

TEST(SequenceTest, SingleValueAndCopies) {
    auto one = IEnumerableExt::AsEnumerable(std::string("x"));
    EXPECT_EQ(IEnumerableExt::AsList(one), (std::vector<std::string>{"x"}));
    // The single value is still there on a second walk.
    EXPECT_EQ(IEnumerableExt::AsList(one), (std::vector<std::string>{"x"}));
    std::vector<int> source{1, 2};
    std::vector<int> copy = IEnumerableExt::AsList(source);
    // Growing the source afterwards shows that AsList returned a vector of its own and not a view.
    source.push_back(3);
    EXPECT_EQ(copy.size(), 2u);
}

TEST(SequenceTest, ActionsBecomeFunctionsReturningTheEmptyValue) {
    int sum = 0;
    auto f0 = ActionExt::ToFunc(std::function<void()>([&] { sum += 1; }));
    auto f1 = ActionExt::ToFunc(std::function<void(int)>([&](int a) { sum += a; }));
    auto f2 = ActionExt::ToFunc(std::function<void(int, int)>([&](int a, int b) { sum += a * b; }));
    EXPECT_EQ(f0(), Unit{});
    f1(10);
    f2(3, 4);
    // The three calls add 1, then 10, then 3 * 4 = 12.
    EXPECT_EQ(sum, 23);
}
