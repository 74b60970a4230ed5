// Emscripten's C++ library in Debian (3.1.6) has the ranges' access and views but none of their
// algorithms. The browser build includes this in every source (cmake/WebLibraries.cmake): the
// plain forms the game uses (no projections), over the iterator algorithms, under std::ranges.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>

#if !defined(__cpp_lib_ranges)
namespace std::ranges {

template <class R, class P>
bool all_of(R&& r, P p) {
    return std::all_of(std::ranges::begin(r), std::ranges::end(r), std::move(p));
}

template <class R, class P>
bool any_of(R&& r, P p) {
    return std::any_of(std::ranges::begin(r), std::ranges::end(r), std::move(p));
}

template <class R, class P>
auto count_if(R&& r, P p) {
    return std::count_if(std::ranges::begin(r), std::ranges::end(r), std::move(p));
}

template <class A, class B, class P = std::equal_to<>>
bool equal(A&& a, B&& b, P p = {}) {
    return std::equal(std::ranges::begin(a), std::ranges::end(a), std::ranges::begin(b), std::ranges::end(b),
                      std::move(p));
}

template <class R, class T>
auto find(R&& r, const T& value) {
    return std::find(std::ranges::begin(r), std::ranges::end(r), value);
}

template <class R, class P>
auto find_if(R&& r, P p) {
    return std::find_if(std::ranges::begin(r), std::ranges::end(r), std::move(p));
}

template <class R, class C = std::less<>>
void sort(R&& r, C c = {}) {
    std::sort(std::ranges::begin(r), std::ranges::end(r), std::move(c));
}

template <class R, class O, class F>
void transform(R&& r, O out, F f) {
    std::transform(std::ranges::begin(r), std::ranges::end(r), out, std::move(f));
}

}  // namespace std::ranges
#endif
