// Sorting the small arrays of a column (slots, points on the column) that mostly come in order already:
// the slots found by walks that rise with the slot, the points by walks that rise with y. A check in one
// pass spares the sort then. Only for orders in which equal elements are equal values (slots; points of
// one column, which differ in y only): skipping the sort of such a range gives what sorting it gives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// std::sort for the arrays of a column, most of them a few items: up to 16 items std::sort runs a plain
// insertion sort (stable, as this one is) after a set-up that costs as much as sorting a handful, so the
// items end in the same order here, without the set-up; more go to std::sort itself.
template <class It, class Less>
void Kg3SortSmall(It first, It last, Less less)
{
    constexpr std::ptrdiff_t kInsertionItems = 16;   // std::sort's own threshold
    if (last - first > kInsertionItems) {
        std::sort(first, last, less);
        return;
    }
    if (first == last)
        return;
    for (It i = first + 1; i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

template <class It, class Less>
void Kg3SortUnlessSorted(It first, It last, Less less)
{
    if (!std::is_sorted(first, last, less))
        Kg3SortSmall(first, last, less);
}

template <class It>
void Kg3SortUnlessSorted(It first, It last)
{
    if (!std::is_sorted(first, last))
        Kg3SortSmall(first, last, std::less<>());
}

// Slots that come as a few ascending runs (a column's edges end in slot order in each of its rounds) are
// merged run by run through scratch, which costs a pass per halving of the runs; many runs are sorted.
inline void Kg3SortSlotRuns(std::vector<std::size_t>* slots, std::vector<std::size_t>* scratch)
{
    constexpr std::size_t kMaxRuns = 8;
    const std::size_t n = slots->size();
    const auto firstDescent = std::is_sorted_until(slots->begin(), slots->end());
    if (firstDescent == slots->end())
        return;
    std::size_t bounds[kMaxRuns + 1] = {0};   // run r is [bounds[r], bounds[r + 1])
    std::size_t runs = 0;
    for (std::size_t i = static_cast<std::size_t>(firstDescent - slots->begin()); i < n; ++i) {
        if ((*slots)[i] < (*slots)[i - 1]) {
            if (++runs == kMaxRuns) {
                std::sort(slots->begin(), slots->end());
                return;
            }
            bounds[runs] = i;
        }
    }
    bounds[++runs] = n;
    while (runs > 1) {
        scratch->resize(n);
        const std::size_t* from = slots->data();
        std::size_t* to = scratch->data();
        std::size_t merged = 0;
        for (std::size_t r = 0; r < runs; r += 2) {
            const std::size_t first = bounds[r], middle = bounds[r + 1], last = r + 1 < runs ? bounds[r + 2] : middle;
            std::merge(from + first, from + middle, from + middle, from + last, to + first);
            bounds[merged++] = first;
        }
        bounds[merged] = n;
        runs = merged;
        slots->swap(*scratch);
    }
}
