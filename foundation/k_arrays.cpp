// Sorting and sorted insertion of the growable arrays (k_arrays.h).
#include "foundation/k_arrays.h"

#include <cstdlib>
#include <vector>

int KBinarySearchPos(const void* key, const void* base, int n, int width, KCompareFn cmp, bool unique)
{
    if (n <= 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(base);
    auto element = [&](int i) { return bytes + static_cast<std::size_t>(i) * width; };
    // A key above the last element is settled by one comparison, which suits filling an array in
    // rising order.
    if (cmp(key, element(n - 1)) > 0)
        return n;
    int lo = 0;
    int hi = n - 1;
    int mid = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const int c = cmp(key, element(mid));
        if (c < 0)
            hi = mid - 1;
        else if (c > 0)
            lo = mid + 1;
        else
            return unique ? -1 : mid;
    }
    // The loop ended without an equal element, and mid is the last one compared, so the key goes
    // just before or just after it. For 15 in 10, 20, 30 the loop tries 20, then 10, and the
    // answer is 0 + 1 = 1.
    return cmp(key, element(mid)) >= 0 ? mid + 1 : mid;
}

void KPtrArray::Sort(KCompareFn cmp)
{
    if (Count() > 1)
        std::qsort(Items(), Count(), sizeof(void*), cmp);
}

int KPtrArray::BinarySearch(const void* key, KCompareFn cmp) const
{
    if (Count() == 0)
        return -1;
    const void* found = std::bsearch(&key, Items(), Count(), sizeof(void*), cmp);
    return found != nullptr ? static_cast<int>(static_cast<void* const*>(found) - Items()) : -1;
}

int KPtrArray::InsertSorted(void* e, KCompareFn cmp, bool unique)
{
    const int position = KBinarySearchPos(&e, Items(), Count(), sizeof(void*), cmp, unique);
    if (position < 0)
        return 0;
    return InsertAt(position, e);
}

namespace {

// Each sorted item is itself a KString*, so one level is taken off before the caller's cmp, passed
// through as the third argument, sees the two strings.
int CompareStringPointers(const void* a, const void* b, void* cmp)
{
    return reinterpret_cast<KCompareFn>(cmp)(*static_cast<KString* const*>(a), *static_cast<KString* const*>(b));
}

} // namespace

// Strings own blocks, so they are not moved byte by byte: their addresses are sorted, then the strings
// are moved into that order.
void KStringArray::Sort(KCompareFn cmp)
{
    if (Count() < 2)
        return;
    std::vector<KString*> order(Count());
    for (int i = 0; i < Count(); ++i)
        order[i] = Items() + i;
    qsort_r(order.data(), order.size(), sizeof(KString*), CompareStringPointers, reinterpret_cast<void*>(cmp));
    // The pointers in order lead into this array's own block, so the strings go to a second vector
    // first; moving them straight back would overwrite some not yet taken.
    std::vector<KString> sorted;
    sorted.reserve(order.size());
    for (KString* s : order)
        sorted.push_back(std::move(*s));
    for (int i = 0; i < Count(); ++i)
        Items()[i] = std::move(sorted[i]);
}
