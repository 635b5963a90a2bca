// Least significant digit first. The keys are first compared with one another to find the bits in which
// they differ; the digits are windows of 6 to 12 bits laid over those bits only (from the lowest differing
// bit up, each window starting at the next differing bit above the last), so a coordinate key whose high
// bits are all equal (the bias, small ranges) takes few passes. One pass counts every digit of every key,
// then each digit moves the items once, by the prefix sums of its counts.
#include "relations/crossing/kg3_radix_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "relations/crossing/kg3_kept_buffers.h"

namespace {

constexpr int kMinDigitBits = 6, kMaxDigitBits = 12;
constexpr int kMaxDigits = (64 + kMinDigitBits - 1) / kMinDigitBits;
// Below this many items the counting costs more than comparisons do.
constexpr std::size_t kFewItems = 256;

// The windows of `bits` bits laid over the differing bits: their low bits into shifts, their number
// answered.
int windowsOf(std::uint64_t differing, int bits, int shifts[kMaxDigits])
{
    int digits = 0;
    for (int bit = 0; bit < 64 && (differing >> bit) != 0; bit += bits) {
        bit += std::countr_zero(differing >> bit);
        shifts[digits++] = bit;
    }
    return digits;
}

// Counts every digit of every key into its row of counts. With the number of digits known when compiled,
// the loop over them unrolls and the shifts stay in registers.
template <int Digits>
void countDigitsOf(const std::vector<Kg3SortKey>& items, const int* shifts, std::size_t buckets, std::uint64_t mask,
                   std::uint32_t* counts)
{
    int s[Digits];
    std::copy(shifts, shifts + Digits, s);
    for (const Kg3SortKey& item : items) {
        for (int d = 0; d < Digits; ++d)
            ++counts[static_cast<std::size_t>(d) * buckets + ((item.key >> s[d]) & mask)];
    }
}

// More digits than the unrolled loops hold are counted six at a time.
void countDigits(const std::vector<Kg3SortKey>& items, int digits, const int* shifts, std::size_t buckets,
                 std::uint64_t mask, std::uint32_t* counts)
{
    switch (digits) {
    case 1: return countDigitsOf<1>(items, shifts, buckets, mask, counts);
    case 2: return countDigitsOf<2>(items, shifts, buckets, mask, counts);
    case 3: return countDigitsOf<3>(items, shifts, buckets, mask, counts);
    case 4: return countDigitsOf<4>(items, shifts, buckets, mask, counts);
    case 5: return countDigitsOf<5>(items, shifts, buckets, mask, counts);
    case 6: return countDigitsOf<6>(items, shifts, buckets, mask, counts);
    default:
        countDigitsOf<6>(items, shifts, buckets, mask, counts);
        countDigits(items, digits - 6, shifts + 6, buckets, mask, counts + 6 * buckets);
    }
}

// Moves every item to its place by one digit: c holds, per digit value, the next place. Each item is
// copied whole (its padding too) in one 16-byte move, two items a step.
void scatterByDigit(const std::vector<Kg3SortKey>& items, int shift, std::uint64_t mask, std::uint32_t* c, Kg3SortKey* out)
{
    const auto place = [&](const Kg3SortKey& item) { std::memcpy(&out[c[(item.key >> shift) & mask]++], &item, sizeof item); };
    const std::size_t n = items.size();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        place(items[i]);
        place(items[i + 1]);
    }
    if (i < n)
        place(items[i]);
}

// The digit width is chosen per sort: each pass costs about two visits of every item and two of every
// bucket, so few items take narrow digits (their counts are cleared and summed in a moment) and many items
// wide ones (fewer passes).
//
// Only the bits of `considered` are looked at: the order is that of the keys with the other bits cleared.
void radixSortOver(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch, std::uint64_t considered)
{
    const std::size_t n = items->size();
    std::uint64_t differing = 0;
    const std::uint64_t first = (*items)[0].key;
    for (const Kg3SortKey& item : *items)
        differing |= item.key ^ first;
    differing &= considered;
    int shifts[kMaxDigits];
    int bits = kMaxDigitBits;
    int digits = windowsOf(differing, bits, shifts);
    std::size_t cost = static_cast<std::size_t>(digits) * (2 * n + (std::size_t{2} << bits));
    for (int b = kMinDigitBits; b < kMaxDigitBits; ++b) {
        int trial[kMaxDigits];
        const int d = windowsOf(differing, b, trial);
        const std::size_t c = static_cast<std::size_t>(d) * (2 * n + (std::size_t{2} << b));
        if (c < cost) {
            cost = c;
            bits = b;
            digits = d;
            std::copy(trial, trial + d, shifts);
        }
    }
    if (digits == 0)
        return;   // the keys agree in every bit looked at: they are in order
    const std::size_t buckets = std::size_t{1} << bits;
    const std::uint64_t mask = buckets - 1;
    // The counts live with the thread: a fresh block of this size would fault its pages in on every sort.
    thread_local std::vector<std::uint32_t> counts(kMaxDigits << kMaxDigitBits);
    std::fill(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(digits * buckets), 0);
    countDigits(*items, digits, shifts, buckets, mask, counts.data());
    Kg3ReserveLarge(scratch, n);
    scratch->resize(n);
    for (int d = 0; d < digits; ++d) {
        std::uint32_t* c = counts.data() + d * buckets;
        std::uint32_t sum = 0;
        for (std::size_t k = 0; k < buckets; ++k) {
            const std::uint32_t here = c[k];
            c[k] = sum;
            sum += here;
        }
        scatterByDigit(*items, shifts[d], mask, c, scratch->data());
        items->swap(*scratch);
    }
}

constexpr auto byKey = [](const Kg3SortKey& a, const Kg3SortKey& b) { return a.key < b.key; };

// A stable insertion sort of a few items.
void insertionSort(Kg3SortKey* a, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i) {
        const Kg3SortKey k = a[i];
        std::size_t j = i;
        for (; j > 0 && k.key < a[j - 1].key; --j)
            a[j] = a[j - 1];
        a[j] = k;
    }
}

// A stable merge sort through the buffer (room for n items), which std::stable_sort would allocate anew
// on every call: blocks of kBlock items by insertion, then merges of doubling width.
void mergeSort(Kg3SortKey* a, std::size_t n, Kg3SortKey* buffer)
{
    constexpr std::size_t kBlock = 16;
    for (std::size_t at = 0; at < n; at += kBlock)
        insertionSort(a + at, std::min(kBlock, n - at));
    Kg3SortKey* from = a;
    Kg3SortKey* to = buffer;
    for (std::size_t width = kBlock; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, byKey);   // stable: ties from the first
        }
        std::swap(from, to);
    }
    if (from != a)
        std::copy(from, from + n, a);
}

}  // namespace

void Kg3RadixSort(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch)
{
    if (items->size() < kFewItems) {
        std::stable_sort(items->begin(), items->end(), byKey);
        return;
    }
    radixSortOver(items, scratch, ~std::uint64_t{0});
}

// The passes over the second coordinate's digits cost more than sorting its short runs: the first
// coordinates are sorted by digits, then each run of one first coordinate by insertion (a longer run by a
// merge sort through the scratch space). Both steps are stable, so the order is that of Kg3RadixSort.
void Kg3RadixSortPointKeys(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch)
{
    constexpr std::size_t kShortRun = 16;
    const std::size_t n = items->size();
    if (n < kFewItems) {
        std::stable_sort(items->begin(), items->end(), byKey);
        return;
    }
    radixSortOver(items, scratch, ~std::uint64_t{0} << 32);
    Kg3ReserveLarge(scratch, n);
    scratch->resize(n);
    Kg3SortKey* a = items->data();
    for (std::size_t first = 0; first < n;) {
        const std::uint64_t high = a[first].key >> 32;
        std::size_t end = first + 1;
        while (end < n && a[end].key >> 32 == high)
            ++end;
        if (end - first > kShortRun)
            mergeSort(a + first, end - first, scratch->data());
        else
            insertionSort(a + first, end - first);
        first = end;
    }
}
