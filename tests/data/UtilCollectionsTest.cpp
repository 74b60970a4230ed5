/*
 * Pins down the list helpers of Util: what they return, in which order, and what they do with a
 * missing or an empty list. Lists are passed by pointer, so a null pointer stands for a missing
 * list, which some helpers answer with a plain result and others reject with an exception. Inputs
 * are small enough to work out by hand, and shuffling is checked by sorting the result back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Util.h"

namespace varn {
namespace {

// A default Soldier has an empty name and rank 0. The equality lets a test recognise that object
// when a search finds nothing.
struct Soldier {
    std::string name;
    int rank = 0;
    bool operator==(const Soldier&) const = default;
};

const auto kIsEven = [](int x) { return x % 2 == 0; };

TEST(UtilCollectionsTest, MissingListsHaveTheirOwnMeaningWhereOneIsGiven) {
    const std::vector<int>* missing = nullptr;
    // All is true and Any false here, the same answers as for an empty list.
    EXPECT_TRUE(Util::All(missing, kIsEven));
    EXPECT_FALSE(Util::Any(missing, kIsEven));
    EXPECT_TRUE(Util::FilterList(missing, kIsEven).empty());
    EXPECT_EQ(Util::Count(missing, kIsEven), 0);
    EXPECT_EQ(Util::IndexOf(missing, kIsEven), -1);
    const std::vector<std::string>* noTexts = nullptr;
    // Contains depends on the element type: a missing list of strings gives false, while the
    // missing list of ints below throws.
    EXPECT_FALSE(Util::Contains(noTexts, "a"));

    // These helpers have no answer for a missing list, so they throw invalid_argument.
    EXPECT_THROW(Util::Select(missing, kIsEven), std::invalid_argument);
    EXPECT_THROW(Util::FirstOrDefault(missing, kIsEven), std::invalid_argument);
    EXPECT_THROW(Util::Contains(missing, 3), std::invalid_argument);
    EXPECT_THROW(Util::ForEach(missing, [](int) {}), std::invalid_argument);
    EXPECT_THROW(Util::SelectMany(missing, [](int x) { return std::vector<int>{x}; }), std::invalid_argument);
}

TEST(UtilCollectionsTest, QueriesKeepOrder) {
    // A std::list has no index access, so this also shows that these helpers need no more than
    // walking from front to back.
    const std::list<int> items{3, 4, 1, 6};
    EXPECT_EQ(Util::Select(&items, [](int x) { return x * 10; }), (std::vector<int>{30, 40, 10, 60}));
    EXPECT_EQ(Util::FilterList(&items, kIsEven), (std::vector<int>{4, 6}));
    // The results for one element stay together, ahead of those for the next.
    EXPECT_EQ(Util::SelectMany(&items,
                               [](int x) {
                                   return std::vector<int>{x, -x};
                               }),
              (std::vector<int>{3, -3, 4, -4, 1, -1, 6, -6}));
    EXPECT_EQ(Util::FirstOrDefault(&items, kIsEven), 4);
    // Without a match the result is the type's default value, here 0, which a caller cannot tell
    // from a 0 that was found.
    EXPECT_EQ(Util::FirstOrDefault(&items, [](int x) { return x > 100; }), 0);
    EXPECT_TRUE(Util::Any(&items, kIsEven));
    EXPECT_FALSE(Util::All(&items, kIsEven));
    EXPECT_EQ(Util::Count(&items, kIsEven), 2);
    EXPECT_TRUE(Util::Contains(&items, 6));
    EXPECT_FALSE(Util::Contains(&items, 5));
    std::vector<int> visited;
    Util::ForEach(&items, [&](int x) { visited.push_back(x); });
    EXPECT_EQ(visited, (std::vector<int>{3, 4, 1, 6}));

    const std::vector<int> empty;
    // An empty list has no element to break the condition, so All holds; Any has none to meet it.
    EXPECT_TRUE(Util::All(&empty, kIsEven));
    EXPECT_FALSE(Util::Any(&empty, kIsEven));
    EXPECT_EQ(Util::IndexOf(&empty, kIsEven), -1);

    const std::vector<int> fixed{3, 4, 1, 6};
    // The first even number is the 4 at index 1; the 6 at index 3 is not reported.
    EXPECT_EQ(Util::IndexOf(&fixed, kIsEven), 1);
    EXPECT_EQ(Util::IndexOf(&fixed, [](int x) { return x > 100; }), -1);

    const std::vector<std::string> texts{"Gun05", "PickUp90"};
    EXPECT_TRUE(Util::Contains(&texts, "PickUp90"));
    // Strings are compared with case.
    EXPECT_FALSE(Util::Contains(&texts, "pickup90"));
}

TEST(UtilCollectionsTest, FirstOrDefaultOfObjectsIsTheDefaultObject) {
    const std::vector<Soldier> soldiers{{"a", 1}};
    EXPECT_EQ(Util::FirstOrDefault(&soldiers, [](const Soldier& s) { return s.rank > 5; }), Soldier{});
}

TEST(UtilCollectionsTest, UniqueListKeepsFirstOccurrences) {
    const std::vector<int> items{3, 1, 3, 2, 1, 3};
    // The order is that of first appearance, not sorted: 3, 1, then 2.
    EXPECT_EQ(Util::UniqueList(&items), (std::vector<int>{3, 1, 2}));
}

TEST(UtilCollectionsTest, AddElementToArrayAppends) {
    std::vector<std::string> array{"a"};
    Util::AddElementToArray(array, std::string("b"));
    EXPECT_EQ(array, (std::vector<std::string>{"a", "b"}));
}

TEST(UtilCollectionsTest, ShuffleReturnsAPermutedCopyAndLeavesTheInput) {
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[i] = i;
    const std::vector<int> before = items;
    std::vector<int> shuffled = Util::Shuffle(&items);
    EXPECT_EQ(items, before);
    // Sorting must give back 0 to 49, which shows that no element was lost or doubled. The
    // shuffled order itself is not tested, since a random order may happen to equal the input.
    std::ranges::sort(shuffled);
    EXPECT_EQ(shuffled, before);

    const std::array<int, 3> array{1, 2, 3};
    // A fixed-size array comes back as an array of the same type and size.
    std::array<int, 3> shuffledArray = Util::Shuffle(&array);
    std::ranges::sort(shuffledArray);
    EXPECT_EQ(shuffledArray, array);

    const std::vector<int> one{7};
    EXPECT_EQ(Util::Shuffle(&one), one);
    const std::vector<int> none;
    EXPECT_TRUE(Util::Shuffle(&none).empty());
}

TEST(UtilCollectionsTest, MaxByKeepsTheFirstOfTiedKeys) {
    // b and c tie at 7, so the earlier b wins. With the reversed comparer, b - a for ranks 2 and 7
    // is 7 - 2 = 5; a positive result ranks the first argument higher, which makes d with rank 2
    // the maximum.
    const std::vector<Soldier> soldiers{{"a", 3}, {"b", 7}, {"c", 7}, {"d", 2}};
    const auto rank = [](const Soldier& s) { return s.rank; };
    EXPECT_EQ(Util::MaxBy(&soldiers, rank).name, "b");
    // A comparer that ranks low numbers higher.
    EXPECT_EQ(Util::MaxBy(&soldiers, rank, [](int a, int b) { return b - a; }).name, "d");
}

TEST(UtilCollectionsTest, MaxByNamesTheFirstMissingArgumentAndRejectsAnEmptyList) {
    const std::vector<Soldier> soldiers{{"a", 1}};
    const std::vector<Soldier>* missing = nullptr;
    // An empty std::function stands for an argument that was not given.
    const std::function<int(const Soldier&)> noSelector;
    const std::function<int(const int&, const int&)> noComparer;
    const auto rank = [](const Soldier& s) { return s.rank; };
    // Returns the text of an invalid_argument, or "no error" when the call succeeds; other
    // exceptions pass through and fail the test.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // All three arguments are missing in the first call, two in the second and one in the third,
    // so the messages show the order of the checks: source, selector, comparer.
    EXPECT_EQ(message([&] { Util::MaxBy(missing, noSelector, noComparer); }),
              "Util::MaxBy: source is missing");
    EXPECT_EQ(message([&] { Util::MaxBy(&soldiers, noSelector, noComparer); }),
              "Util::MaxBy: selector is missing");
    EXPECT_EQ(message([&] { Util::MaxBy(&soldiers, rank, noComparer); }), "Util::MaxBy: comparer is missing");

    const std::vector<Soldier> empty;
    try {
        Util::MaxBy(&empty, rank);
        // Without this line a call that does not throw would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        // invalid_argument is a logic_error too, so the text is what tells an empty list from a
        // missing argument.
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
}

TEST(UtilCollectionsTest, ComparisonsOrderByTheSelectedField) {
    std::vector<Soldier> soldiers{{"b", 2}, {"a", 3}, {"c", 1}};
    const auto ascending = Util::GetComparisonAscending<Soldier>([](const Soldier& s) { return s.rank; });
    const auto descending = Util::GetComparisonDescending<Soldier>([](const Soldier& s) { return s.name; });
    // The comparisons give a negative, zero or positive number, not a bool: rank 1 against rank 2
    // is below zero.
    EXPECT_LT(ascending(soldiers[2], soldiers[0]), 0);
    EXPECT_EQ(ascending(soldiers[0], soldiers[0]), 0);
    EXPECT_GT(ascending(soldiers[1], soldiers[0]), 0);
    // std::ranges::sort wants a yes or no, so "below zero" is read as "a comes first". Descending
    // by name this gives c, b, a.
    std::ranges::sort(soldiers, [&](const Soldier& a, const Soldier& b) { return descending(a, b) < 0; });
    EXPECT_EQ(soldiers[0].name, "c");
    EXPECT_EQ(soldiers[2].name, "a");
}

}  // namespace
}  // namespace varn
