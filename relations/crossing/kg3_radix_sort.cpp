// Least significant digit first. The keys are first compared with one another to find the bits in which
// they differ; the digits are 12-bit windows laid over those bits only (from the lowest differing bit up,
// each window starting at the next differing bit above the last), so a coordinate key whose high bits are
// all equal (the bias, small ranges) takes few passes. One pass counts every digit of every key, then each
// digit moves the items once, by the prefix sums of its counts.
#include "relations/crossing/kg3_radix_sort.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr int kDigitBits = 12;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr int kMaxDigits = (64 + kDigitBits - 1) / kDigitBits;
// Below this many items the counting costs more than comparisons do.
constexpr std::size_t kFewItems = 256;

}  // namespace

void Kg3RadixSort(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch)
{
    const std::size_t n = items->size();
    if (n < kFewItems) {
        std::stable_sort(items->begin(), items->end(), [](const Kg3SortKey& a, const Kg3SortKey& b) { return a.key < b.key; });
        return;
    }
    std::uint64_t differing = 0;
    const std::uint64_t first = (*items)[0].key;
    for (const Kg3SortKey& item : *items)
        differing |= item.key ^ first;
    int shifts[kMaxDigits];
    int digits = 0;
    for (int bit = 0; bit < 64 && (differing >> bit) != 0; bit += kDigitBits) {
        bit += std::countr_zero(differing >> bit);
        shifts[digits++] = bit;
    }
    // The counts live with the thread: a fresh block of this size would fault its pages in on every sort.
    thread_local std::vector<std::array<std::uint32_t, kBuckets>> counts(kMaxDigits);
    for (int d = 0; d < digits; ++d)
        counts[d].fill(0);
    for (const Kg3SortKey& item : *items) {
        for (int d = 0; d < digits; ++d)
            ++counts[d][(item.key >> shifts[d]) & (kBuckets - 1)];
    }
    scratch->resize(n);
    for (int d = 0; d < digits; ++d) {
        std::array<std::uint32_t, kBuckets>& c = counts[d];
        std::uint32_t sum = 0;
        for (std::uint32_t& k : c) {
            const std::uint32_t here = k;
            k = sum;
            sum += here;
        }
        const int shift = shifts[d];
        for (const Kg3SortKey& item : *items)
            (*scratch)[c[(item.key >> shift) & (kBuckets - 1)]++] = item;
        items->swap(*scratch);
    }
}
