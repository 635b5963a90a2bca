// Least significant digit first. The keys are first compared with one another to find the bits in which
// they differ; the digits are windows of 6 to 12 bits laid over those bits only (from the lowest differing
// bit up, each window starting at the next differing bit above the last), so a coordinate key whose high
// bits are all equal (the bias, small ranges) takes few passes. One pass counts every digit of every key,
// then each digit moves the items once, by the prefix sums of its counts. Where they fit, a key's differing
// bits and its index travel packed in one word.
#include "relations/crossing/kg3_radix_sort.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kMinDigitBits = 6, kMaxDigitBits = 12;
constexpr int kMaxDigits = (64 + kMinDigitBits - 1) / kMinDigitBits;
// Below this many items the counting costs more than comparisons do.
constexpr std::size_t kFewItems = 256;
// Below this many items a sort's arrays stay in the caches, where moving half the bytes saves less than
// packing and unpacking the items costs.
constexpr std::size_t kPackedItems = std::size_t{1} << 15;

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
template <int Digits, class Item, class KeyOf>
void countDigitsOf(const Item* items, std::size_t n, KeyOf keyOf, const int* shifts, std::size_t buckets,
                   std::uint64_t mask, std::uint32_t* counts)
{
    int s[Digits];
    std::copy(shifts, shifts + Digits, s);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = keyOf(items[i]);
        for (int d = 0; d < Digits; ++d)
            ++counts[static_cast<std::size_t>(d) * buckets + ((key >> s[d]) & mask)];
    }
}

// More digits than the unrolled loops hold are counted six at a time.
template <class Item, class KeyOf>
void countDigits(const Item* items, std::size_t n, KeyOf keyOf, int digits, const int* shifts, std::size_t buckets,
                 std::uint64_t mask, std::uint32_t* counts)
{
    switch (digits) {
    case 1: return countDigitsOf<1>(items, n, keyOf, shifts, buckets, mask, counts);
    case 2: return countDigitsOf<2>(items, n, keyOf, shifts, buckets, mask, counts);
    case 3: return countDigitsOf<3>(items, n, keyOf, shifts, buckets, mask, counts);
    case 4: return countDigitsOf<4>(items, n, keyOf, shifts, buckets, mask, counts);
    case 5: return countDigitsOf<5>(items, n, keyOf, shifts, buckets, mask, counts);
    case 6: return countDigitsOf<6>(items, n, keyOf, shifts, buckets, mask, counts);
    default:
        countDigitsOf<6>(items, n, keyOf, shifts, buckets, mask, counts);
        countDigits(items, n, keyOf, digits - 6, shifts + 6, buckets, mask, counts + 6 * buckets);
    }
}

// The digit width of least cost for n items: each pass costs about two visits of every item and two of
// every bucket, so few items take narrow digits (their counts are cleared and summed in a moment) and many
// items wide ones (fewer passes). Answers the width; the windows' low bits go into shifts, their number
// into digits.
int chooseDigits(std::uint64_t differing, std::size_t n, int shifts[kMaxDigits], int* digits)
{
    int bits = kMaxDigitBits;
    *digits = windowsOf(differing, bits, shifts);
    std::size_t cost = static_cast<std::size_t>(*digits) * (2 * n + (std::size_t{2} << bits));
    for (int b = kMinDigitBits; b < kMaxDigitBits; ++b) {
        int trial[kMaxDigits];
        const int d = windowsOf(differing, b, trial);
        const std::size_t c = static_cast<std::size_t>(d) * (2 * n + (std::size_t{2} << b));
        if (c < cost) {
            cost = c;
            bits = b;
            *digits = d;
            std::copy(trial, trial + d, shifts);
        }
    }
    return bits;
}

// The passes of the sort: counts every digit, then moves the items once per digit from `from` to `to` and
// back, by the prefix sums of its counts. The sorted items end in *from.
template <class Item, class KeyOf>
void sortByDigits(std::vector<Item>* from, std::vector<Item>* to, KeyOf keyOf, std::uint64_t differing)
{
    const std::size_t n = from->size();
    int shifts[kMaxDigits];
    int digits = 0;
    const int bits = chooseDigits(differing, n, shifts, &digits);
    const std::size_t buckets = std::size_t{1} << bits;
    const std::uint64_t mask = buckets - 1;
    // The counts live with the thread: a fresh block of this size would fault its pages in on every sort.
    thread_local std::vector<std::uint32_t> counts(kMaxDigits << kMaxDigitBits);
    std::fill(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(digits * buckets), 0);
    countDigits(from->data(), n, keyOf, digits, shifts, buckets, mask, counts.data());
    to->resize(n);
    for (int d = 0; d < digits; ++d) {
        std::uint32_t* c = counts.data() + d * buckets;
        std::uint32_t sum = 0;
        for (std::size_t k = 0; k < buckets; ++k) {
            const std::uint32_t here = c[k];
            c[k] = sum;
            sum += here;
        }
        const int shift = shifts[d];
        Item* out = to->data();
        for (const Item& item : *from)
            out[c[(keyOf(item) >> shift) & mask]++] = item;
        from->swap(*to);
    }
}

}  // namespace

// A key's two halves taken from their least values keep the keys' order (by the high half, then the low
// one). Where those offsets and the largest index fit in one 64-bit word together, many items are sorted as
// such words (the offsets above the index): half the bytes of a key and its index to move in each pass,
// and coordinate keys, whose halves span zero, take only the bits of their ranges. The keys and indices
// are laid out again at the end.
void Kg3RadixSort(std::vector<Kg3SortKey>* items, std::vector<Kg3SortKey>* scratch)
{
    const std::size_t n = items->size();
    if (n < kFewItems) {
        std::stable_sort(items->begin(), items->end(), [](const Kg3SortKey& a, const Kg3SortKey& b) { return a.key < b.key; });
        return;
    }
    std::uint64_t differing = 0;
    std::uint32_t indices = 0;
    const std::uint64_t first = (*items)[0].key;
    std::uint32_t highMin = static_cast<std::uint32_t>(first >> 32), highMax = highMin;
    std::uint32_t lowMin = static_cast<std::uint32_t>(first), lowMax = lowMin;
    for (const Kg3SortKey& item : *items) {
        differing |= item.key ^ first;
        indices |= item.index;
        const auto high = static_cast<std::uint32_t>(item.key >> 32), low = static_cast<std::uint32_t>(item.key);
        highMin = std::min(highMin, high);
        highMax = std::max(highMax, high);
        lowMin = std::min(lowMin, low);
        lowMax = std::max(lowMax, low);
    }
    const int indexBits = std::bit_width(indices);
    const int lowBits = std::bit_width(lowMax - lowMin), highBits = std::bit_width(highMax - highMin);
    if (n < kPackedItems || indexBits + lowBits + highBits > 64) {
        sortByDigits(items, scratch, [](const Kg3SortKey& item) { return item.key; }, differing);
        return;
    }
    thread_local std::vector<std::uint64_t> words, wordScratch;
    words.resize(n);
    std::uint64_t offsets = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Kg3SortKey& item = (*items)[i];
        const std::uint64_t offset = std::uint64_t{static_cast<std::uint32_t>(item.key >> 32) - highMin} << lowBits
                                     | (static_cast<std::uint32_t>(item.key) - lowMin);
        offsets |= offset;
        words[i] = offset << indexBits | item.index;
    }
    sortByDigits(&words, &wordScratch, [](std::uint64_t word) { return word; }, offsets << indexBits);
    const std::uint64_t lowMask = (std::uint64_t{1} << lowBits) - 1, indexMask = (std::uint64_t{1} << indexBits) - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t word = words[i], offset = word >> indexBits;
        const std::uint64_t high = (offset >> lowBits) + highMin, low = (offset & lowMask) + lowMin;
        (*items)[i] = {high << 32 | low, static_cast<std::uint32_t>(word & indexMask)};
    }
}
