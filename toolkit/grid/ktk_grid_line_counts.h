// KtkGridCellSet::LineCounts: how many listed selected cells each view row (or column) holds, so that a
// row's header highlight can go off as soon as its last selected cell is unselected, without a walk over
// the selection. Positions may be negative (header lines).
#pragma once

#include "toolkit/grid/ktk_grid_cell_set.h"

#include <vector>

class KtkGridCellSet::LineCounts {
public:
    void Reset()
    {
        counts_.clear();
        offset_ = 0;
    }
    // Adds delta to the count of a position; answers the new count.
    int Add(int position, int delta)
    {
        if (position + offset_ < 0) {
            const int grow = -(position + offset_);
            counts_.insert(counts_.begin(), static_cast<std::size_t>(grow), 0);
            offset_ += grow;
        }
        const std::size_t i = static_cast<std::size_t>(position + offset_);
        if (i >= counts_.size())
            counts_.resize(i + 1, 0);
        return counts_[i] += delta;
    }
    int Count(int position) const
    {
        const long i = static_cast<long>(position) + offset_;
        return i < 0 || i >= static_cast<long>(counts_.size()) ? 0 : counts_[static_cast<std::size_t>(i)];
    }
    bool operator==(const LineCounts& other) const
    {
        auto covers = [](const LineCounts& a, const LineCounts& b) {
            for (std::size_t i = 0; i < a.counts_.size(); ++i) {
                if (a.counts_[i] != b.Count(static_cast<int>(i) - a.offset_))
                    return false;
            }
            return true;
        };
        return covers(*this, other) && covers(other, *this);
    }

private:
    std::vector<int> counts_;   // counts_[position + offset_]
    int offset_ = 0;
};
