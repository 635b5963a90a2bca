// The right ends of the sweep's active edges by x: the queue from which a column takes the edges that end
// on it. The columns only rise and every end is noted at or right of the current column, so it is a
// radix heap: an entry waits in the bucket of the highest bit in which its x differs from the last x taken
// (bucket 0: equal), and moves to a lower bucket only when the smallest entry of its bucket is taken; an
// entry moves at most 32 times, mostly once or twice, where a binary heap of all the ends would sift
// through log2(n) levels of memory on every push and pop.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_sweep_edge.h"

class Kg3RightEnds {
public:
    void Push(std::int32_t x, Kg3SweepEdge* e) { Put({KeyOf(x), e}); }

    // Calls f(x, edge) for every entry at or left of the column x (an entry left of every later column is
    // passed too) and drops them. Calls must come with rising x.
    template <class F>
    void TakeUpTo(std::int32_t x, F f);

private:
    struct Entry {
        std::uint32_t key;
        Kg3SweepEdge* edge;
    };
    static constexpr std::size_t kBuckets = 33;
    static std::uint32_t KeyOf(std::int32_t x) { return static_cast<std::uint32_t>(x) ^ 0x80000000u; }
    static std::int32_t XOf(std::uint32_t key) { return static_cast<std::int32_t>(key ^ 0x80000000u); }
    std::size_t BucketOf(std::uint32_t key) const { return key <= last_ ? 0 : static_cast<std::size_t>(std::bit_width(key ^ last_)); }
    void Put(const Entry& entry)
    {
        const std::size_t b = BucketOf(entry.key);
        least_[b] = std::min(least_[b], entry.key);
        buckets_[b].push_back(entry);
        filled_ |= std::uint64_t{1} << b;
    }

    // The buckets are kept with the thread between sweeps (kg3_kept_buffers.h): a sweep's buckets each
    // grow to hold a share of its edges, and a small sweep spent more on growing them afresh (a few dozen
    // allocations and copies) than on the entries themselves.
    struct Buckets {
        std::array<std::vector<Entry>, kBuckets> lists;
        std::vector<Entry> taken;
        void Recycle()
        {
            for (std::vector<Entry>& list : lists)
                Kg3RecycleVector(&list);
            Kg3RecycleVector(&taken);
        }
    };

    std::uint32_t last_ = 0;   // the key last taken: every key of bucket b > 0 differs from it first in bit b - 1
    Kg3Kept<Buckets> kept_;
    std::array<std::vector<Entry>, kBuckets>& buckets_ = kept_->lists;
    // The smallest key of each bucket that holds any; the largest key for an empty one, so that an entry
    // put in it is its least.
    std::array<std::uint32_t, kBuckets> least_ = EmptyLeast();
    static std::array<std::uint32_t, kBuckets> EmptyLeast()
    {
        std::array<std::uint32_t, kBuckets> least;
        least.fill(UINT32_MAX);
        return least;
    }
    std::uint64_t filled_ = 0;                      // bit b: bucket b holds entries
    std::vector<Entry>& taken_ = kept_->taken;
};

// Each call looks at the lowest bucket that holds entries through its smallest key: the work per column
// is that of the entries taken or moved, not of those that wait.
template <class F>
void Kg3RightEnds::TakeUpTo(std::int32_t x, F f)
{
    const std::uint32_t limit = KeyOf(x);
    for (;;) {
        if ((filled_ & 1) && last_ <= limit) {
            taken_.swap(buckets_[0]);
            filled_ &= ~std::uint64_t{1};
            least_[0] = UINT32_MAX;
            for (const Entry& entry : taken_)
                f(XOf(entry.key), entry.edge);
            taken_.clear();
        }
        const std::uint64_t above = filled_ & ~std::uint64_t{1};
        if (above == 0)
            return;
        const std::size_t b = static_cast<std::size_t>(std::countr_zero(above));
        if (least_[b] > limit)
            return;
        last_ = least_[b];
        taken_.swap(buckets_[b]);
        filled_ &= ~(std::uint64_t{1} << b);
        least_[b] = UINT32_MAX;
        for (const Entry& entry : taken_)
            Put(entry);
        taken_.clear();
    }
}
