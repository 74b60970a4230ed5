// Util's collection functions: selecting, filtering, searching, shuffling and the maximum of lists.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace varn {

// Works through lists handed over by pointer and returns new lists, single items, counts or
// comparison functions, leaving those lists unchanged; AddElementToArray, which takes a reference,
// is the one that alters its argument. Methods that treat a missing list as an error reach it
// through Required, which throws before any item is visited, while the others test the pointer
// themselves and answer as for an empty list. Both Shuffle forms copy first and share
// ShuffleInPlace, and MaxBy without a comparer and the two GetComparison functions share
// DefaultCompare.
class UtilCollections {
public:
    template <class List>
    using Item = std::ranges::range_value_t<List>;

    // A list is passed by pointer; nullptr is a missing list. Where a missing list has no meaning of
    // its own it is an error (std::invalid_argument), as a null reference would be.

    template <class List, class Selector>
    static auto Select(const List* list, Selector selector) {
        // The decayed element type makes the result hold values of its own even when the selector
        // returns a reference into the list.
        std::vector<std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>> result;
        for (const auto& item : Required(list, "Select")) result.push_back(selector(item));
        return result;
    }

    template <class List, class Comparator>
    static std::vector<Item<List>> FilterList(const List* list, Comparator comparator) {
        std::vector<Item<List>> result;
        if (!list) return result;
        for (const auto& item : *list)
            if (comparator(item)) result.push_back(item);
        return result;
    }

    template <class List, class Selector>
    static auto SelectMany(const List* list, Selector selector) {
        using Inner = std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>;
        std::vector<std::ranges::range_value_t<Inner>> result;
        // The selector runs once per outer item, and a temporary list it returns lives until the
        // inner loop ends. Order is kept: items 1 and 2 with a selector giving {x, x * 10} yield
        // 1, 10, 2, 20.
        for (const auto& item : Required(list, "SelectMany"))
            for (const auto& inner : selector(item)) result.push_back(inner);
        return result;
    }

    template <class List, class Comparator>
    static Item<List> FirstOrDefault(const List* list, Comparator comparator) {
        for (const auto& item : Required(list, "FirstOrDefault"))
            if (comparator(item)) return item;
        // No match gives a value-initialised item, such as 0 for an int, so the caller cannot tell
        // it from a matching item with that same value.
        return Item<List>{};
    }

    template <class List, class Comparator>
    static bool Any(const List* list, Comparator comparator) {
        return list && std::ranges::any_of(*list, comparator);
    }

    template <class List, class Predicate>
    static bool All(const List* list, Predicate predicate) {
        // A missing list passes, just as an empty one does, whereas Any gives false for both.
        return !list || std::ranges::all_of(*list, predicate);
    }

    template <class List, class Comparator>
    static int Count(const List* list, Comparator comparator) {
        // Counts by building the filtered copy, so the items must be copyable; a missing list
        // counts as 0.
        return static_cast<int>(FilterList(list, comparator).size());
    }

    // The constraint leaves vectors of strings to the string_view overload. The two differ on a
    // missing list: this one throws, the text form returns false.
    template <class List, class Value>
    requires(!std::is_same_v<List, std::vector<std::string>>) static bool Contains(const List* list,
                                                                                   const Value& value) {
        return std::ranges::any_of(Required(list, "Contains"),
                                   [&](const auto& item) { return item == value; });
    }

    // The text form: a missing array holds nothing.
    static bool Contains(const std::vector<std::string>* array, std::string_view value);

    template <class T, class Predicate>
    static int IndexOf(const std::vector<T>* list, Predicate predicate) {
        // -1 stands both for a missing list and for no match.
        if (!list) return -1;
        const auto found = std::ranges::find_if(*list, predicate);
        return found == list->end() ? -1 : static_cast<int>(found - list->begin());
    }

    // Keeps the first occurrence of each distinct item, in order.
    template <class T>
    static std::vector<T> UniqueList(const std::vector<T>* list) {
        std::vector<T> result;
        // Each item is compared with the results kept so far, which needs only == but takes
        // quadratic time on long lists of distinct items. {3, 1, 3, 2, 1} gives {3, 1, 2}.
        for (const T& item : Required(list, "UniqueList"))
            if (std::ranges::find(result, item) == result.end()) result.push_back(item);
        return result;
    }

    template <class List, class Action>
    static void ForEach(const List* list, Action action) {
        for (const auto& item : Required(list, "ForEach")) action(item);
    }

    template <class T>
    static void AddElementToArray(std::vector<T>& array, T item) {
        array.push_back(std::move(item));
    }

    // A shuffled copy; the input stays as it was. Seeded from the clock's milliseconds, so two
    // shuffles within the same millisecond give the same order.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>* list) {
        std::vector<T> copy = Required(list, "Shuffle");
        ShuffleInPlace(copy.begin(), copy.size());
        return copy;
    }

    template <class T, size_t N>
    static std::array<T, N> Shuffle(const std::array<T, N>* array) {
        std::array<T, N> copy = Required(array, "Shuffle");
        ShuffleInPlace(copy.begin(), N);
        return copy;
    }

    // The item with the greatest key; ties keep the earlier item. The comparer returns a negative
    // number, 0 or a positive number. An empty list is "Sequence contains no elements".
    template <class List, class Selector, class Comparer>
    static Item<List> MaxBy(const List* source, Selector selector, Comparer comparer) {
        using Key = std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>;
        // Wrapping both callables in std::function lets the checks below detect a null function
        // pointer or an empty function; a plain lambda always counts as present.
        const std::function<Key(const Item<List>&)> select(std::move(selector));
        const std::function<int(const Key&, const Key&)> compare(std::move(comparer));
        if (!source) throw std::invalid_argument("Util::MaxBy: source is missing");
        if (!select) throw std::invalid_argument("Util::MaxBy: selector is missing");
        if (!compare) throw std::invalid_argument("Util::MaxBy: comparer is missing");
        auto it = std::ranges::begin(*source);
        const auto end = std::ranges::end(*source);
        if (it == end) throw std::logic_error("Sequence contains no elements");
        Item<List> best = *it;
        Key bestKey = select(best);
        for (++it; it != end; ++it) {
            Key key = select(*it);
            // Only a strictly greater key replaces the best one, so keys 3, 7, 7 return the second
            // item. Keeping bestKey means the selector runs once per item.
            if (compare(key, bestKey) > 0) {
                best = *it;
                bestKey = std::move(key);
            }
        }
        return best;
    }

    template <class List, class Selector>
    static Item<List> MaxBy(const List* source, Selector selector) {
        using Key = std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>;
        return MaxBy(source, std::move(selector), &DefaultCompare<Key>);
    }

    // (a, b) -> key(a) compared with key(b): negative, 0 or positive.
    template <class T, class Selector>
    static std::function<int(const T&, const T&)> GetComparisonAscending(Selector fieldSelector) {
        // The selector is captured by value, so the returned function may outlive the argument.
        // The result is a three-way number, not a bool: a sort that expects "less than" must test
        // it for < 0, because 1 would also convert to true.
        return [fieldSelector](const T& a, const T& b) {
            return DefaultCompare(fieldSelector(a), fieldSelector(b));
        };
    }

    template <class T, class Selector>
    static std::function<int(const T&, const T&)> GetComparisonDescending(Selector fieldSelector) {
        // Descending order comes from swapping the arguments: for keys 3 and 5 it compares 5 with
        // 3 and returns 1, placing 5 first.
        return [fieldSelector](const T& a, const T& b) {
            return DefaultCompare(fieldSelector(b), fieldSelector(a));
        };
    }

private:
    template <class List>
    static const List& Required(const List* list, const char* operation) {
        // The operation name ends up in the message, as in "Util::Select: the list is missing".
        if (!list) throw std::invalid_argument(std::string("Util::") + operation + ": the list is missing");
        return *list;
    }

    template <class Iterator>
    static void ShuffleInPlace(Iterator first, size_t count) {
        Random random(ShuffleSeed());
        // Fills positions from the back, swapping each with a random one at or before it. With
        // three items, n = 3 draws k from 0 to 2 and n = 2 draws from 0 to 1; k must stay below n,
        // so Range's upper bound has to be exclusive. Lists of 0 or 1 items skip the loop.
        for (size_t n = count; n >= 2; --n) {
            const auto k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
            std::swap(first[k], first[n - 1]);
        }
    }

    template <class Key>
    static int DefaultCompare(const Key& a, const Key& b) {
        // Needs only operator< on the key. Keys that are unordered, as NaN is with any number,
        // come out as 0 and count as a tie.
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }

    // Gives 0 to 999, the millisecond part of the current second: 12,345 ms since the epoch would
    // give 345.
    static uint32_t ShuffleSeed();
};

}  // namespace varn
