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

#include "relations/crossing/kg3_sweep_edge.h"

class Kg3RightEnds {
public:
    void Push(std::int32_t x, Kg3SweepEdge* e)
    {
        const std::uint32_t key = KeyOf(x);
        buckets_[BucketOf(key)].push_back({key, e});
    }

    // Calls f(x, edge) for every entry at or left of the column x (an entry left of every later column is
    // passed too) and drops them. Calls must come with rising x.
    template <class F>
    void TakeUpTo(std::int32_t x, F f);

private:
    struct Entry {
        std::uint32_t key;
        Kg3SweepEdge* edge;
    };
    static std::uint32_t KeyOf(std::int32_t x) { return static_cast<std::uint32_t>(x) ^ 0x80000000u; }
    static std::int32_t XOf(std::uint32_t key) { return static_cast<std::int32_t>(key ^ 0x80000000u); }
    std::size_t BucketOf(std::uint32_t key) const { return key <= last_ ? 0 : static_cast<std::size_t>(std::bit_width(key ^ last_)); }

    std::uint32_t last_ = 0;   // the key last taken: every key of bucket b > 0 differs from it first in bit b - 1
    std::array<std::vector<Entry>, 33> buckets_;
    std::vector<Entry> taken_;
};

template <class F>
void Kg3RightEnds::TakeUpTo(std::int32_t x, F f)
{
    const std::uint32_t limit = KeyOf(x);
    for (;;) {
        if (!buckets_[0].empty() && last_ <= limit) {
            taken_.swap(buckets_[0]);
            for (const Entry& entry : taken_)
                f(XOf(entry.key), entry.edge);
            taken_.clear();
        }
        std::size_t b = 1;
        while (b < buckets_.size() && buckets_[b].empty())
            ++b;
        if (b == buckets_.size())
            return;
        std::uint32_t least = buckets_[b].front().key;
        for (const Entry& entry : buckets_[b])
            least = std::min(least, entry.key);
        if (least > limit)
            return;
        last_ = least;
        taken_.swap(buckets_[b]);
        for (const Entry& entry : taken_)
            buckets_[BucketOf(entry.key)].push_back(entry);
        taken_.clear();
    }
}
