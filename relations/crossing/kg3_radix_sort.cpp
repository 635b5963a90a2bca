// Least significant digit first: one pass counts every digit of every key, then each digit in which the
// keys differ moves the items once, by the prefix sums of its counts.
#include "relations/crossing/kg3_radix_sort.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
// Below this many items the counting costs more than comparisons do.
constexpr std::size_t kFewItems = 256;

std::size_t digitOf(std::uint64_t key, int d)
{
    return static_cast<std::size_t>(key >> (d * kDigitBits)) & (kBuckets - 1);
}

}  // namespace

void Kg3RadixSort(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch)
{
    const std::size_t n = items->size();
    if (n < kFewItems) {
        std::stable_sort(items->begin(), items->end(), [](const Kg3SortKey& a, const Kg3SortKey& b) { return a.key < b.key; });
        return;
    }
    std::vector<std::array<std::uint32_t, kBuckets>> counts(kDigits);
    for (auto& c : counts)
        c.fill(0);
    for (const Kg3SortKey& item : *items) {
        for (int d = 0; d < kDigits; ++d)
            ++counts[d][digitOf(item.key, d)];
    }
    scratch->resize(n);
    for (int d = 0; d < kDigits; ++d) {
        std::array<std::uint32_t, kBuckets>& c = counts[d];
        if (c[digitOf((*items)[0].key, d)] == n)
            continue;   // every key has this digit
        std::uint32_t sum = 0;
        for (std::uint32_t& k : c) {
            const std::uint32_t here = k;
            k = sum;
            sum += here;
        }
        for (const Kg3SortKey& item : *items)
            (*scratch)[c[digitOf(item.key, d)]++] = item;
        items->swap(*scratch);
    }
}
