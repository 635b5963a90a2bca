// Sorting the small arrays of a column (slots, points on the column) that mostly come in order already:
// the slots found by walks that rise with the slot, the points by walks that rise with y. A check in one
// pass spares the sort then. Only for orders in which equal elements are equal values (slots; points of
// one column, which differ in y only): skipping the sort of such a range gives what sorting it gives.
#pragma once

#include <algorithm>

template <class It, class Less>
void Kg3SortUnlessSorted(It first, It last, Less less)
{
    if (!std::is_sorted(first, last, less))
        std::sort(first, last, less);
}

template <class It>
void Kg3SortUnlessSorted(It first, It last)
{
    if (!std::is_sorted(first, last))
        std::sort(first, last);
}
