// Sorting and the orders of names that carry numbers: a general quicksort, the split of a name into
// prefix and trailing number ("R10" -> "R", 10), the order of such names (R2 before R10, 7 before 007,
// 10 before A1), and natural comparison of texts with numbers compared by value ("v2.9" before "v2.10").
#pragma once

#include <cstddef>
#include <cstdint>

class KString;

// Sorts n elements of width bytes with a qsort-style comparison.
void KQSort(void* base, std::size_t n, std::size_t width, int (*compare)(const void*, const void*));

// prefix := the text up to and including its last byte that is not a decimal digit; number := the value
// of the digits after it (0 when none; saturated at 2147483647), width := their count. 0 for a null or
// empty text, else 1.
int KSplitTrailingNumber(const char* text, KString& prefix, std::int32_t& number, int& width);

// Order of two names with trailing numbers: negative, 0 or positive.
int KCompareNamesWithNumbers(const char* a, const char* b);

// Natural order: runs of digits that start with 1..9 compare by value, digits after a "." as a fraction.
int KStrNaturalCompare(const char* a, const char* b);
// The same walk; where it stops, the rests compare first by the number of bytes before their first digit.
int KStrNaturalCompareDigits(const char* a, const char* b);
