// The rows' costs of a display list by its records' extents (kgr_row_costs.h).
#include "graphics/kgr_row_costs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/kgeo_point.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"

namespace {

// A record's cost beyond the rows it spans, in rows' worth of filling.
constexpr double kFixedRows = 24.0;

// The lowest and highest world y a record's words say it draws at; false for records that draw nothing
// of their own (attributes, transforms) or that the replay draws wherever they are.
bool RecordSpan(const std::int32_t* w, std::int64_t& low, std::int64_t& high)
{
    const auto span = [&](std::int64_t a, std::int64_t b, std::int64_t reach) {
        low = std::min(a, b) - reach;
        high = std::max(a, b) + reach;
        return true;
    };
    switch (w[0] & 0x7F) {
    case 3:    // dot
    case 30:   // marker
        return span(w[2], w[2], 0);
    case 4:   // line
        return span(w[2], w[4], 0);
    case 5:   // box
        return span(w[2], std::int64_t{w[2]} + w[4], 0);
    case 6:    // circle
    case 13:   // donut
        return span(w[2], w[2], std::llabs(std::int64_t{w[3]}));
    case 7:   // arc: its box
        return span(w[5], w[7], 0);
    case 8:    // point lists, texts, drawing-mode data and mesh planes: their boxes
    case 9:
    case 10:
    case 12:
    case 31:
    case 34:
        return span(w[3], w[5], 0);
    case 14:   // oblongs
    case 33:
        return span(w[2], w[4], std::llabs(std::int64_t{w[5]}));
    case 32:   // rectangle about its centre, turned any way
        return span(w[2], w[2], std::max(std::llabs(std::int64_t{w[3]}), std::llabs(std::int64_t{w[4]})));
    default:
        return false;
    }
}

class RowCosts {
public:
    RowCosts(const KgrDevice& device, int rows) : steps_(static_cast<std::size_t>(rows) + 1, 0.0), rows_(rows)
    {
        // The world y of the frame's top and bottom rows' edges: rows are linear in y.
        KgeoPoint top, bottom;
        device.InverseTransformPoint(&top, KgeoPoint(0, 0));
        device.InverseTransformPoint(&bottom, KgeoPoint(0, rows));
        if (bottom.y != top.y) {
            perUnit_ = double(rows) / (double(bottom.y) - top.y);
            origin_ = -perUnit_ * top.y;
        }
    }

    void AddLeaf(const KgrDisplayNode* leaf)
    {
        std::int64_t low = 0, high = 0;
        for (const KgrDisplayEntry* e = leaf->firstEntry; e != nullptr && e->words != nullptr; e = e->next) {
            if (RecordSpan(e->words, low, high))
                AddSpan(low, high);
        }
    }

    void AddBelow(const KgrDisplayNode* node, int level, int levels)
    {
        if (level == levels) {
            AddLeaf(node);
            return;
        }
        if (node->buckets == nullptr)
            return;
        for (int b = 0; b < node->bucketEnd; ++b) {
            for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
                AddBelow(child, level + 1, levels);
        }
    }

    std::vector<double> Rows() const
    {
        std::vector<double> cost(static_cast<std::size_t>(rows_));
        double running = 0;
        for (int r = 0; r < rows_; ++r)
            cost[static_cast<std::size_t>(r)] = running += steps_[static_cast<std::size_t>(r)];
        return cost;
    }

private:
    // The record's cost spread over its rows (a difference array: the value from `first` to `last`).
    void AddSpan(std::int64_t low, std::int64_t high)
    {
        if (perUnit_ == 0)
            return;
        const double a = origin_ + perUnit_ * double(low), b = origin_ + perUnit_ * double(high);
        const double top = std::floor(std::min(a, b)), bottom = std::floor(std::max(a, b));
        if (bottom < 0 || top >= rows_)
            return;
        const double spanned = bottom - top + 1;
        const double perRow = 1.0 + kFixedRows / spanned;
        const int first = static_cast<int>(std::max(top, 0.0));
        const int last = static_cast<int>(std::min(bottom, double(rows_ - 1)));
        steps_[static_cast<std::size_t>(first)] += perRow;
        steps_[static_cast<std::size_t>(last) + 1] -= perRow;
    }

    std::vector<double> steps_;
    int rows_;
    double origin_ = 0;
    double perUnit_ = 0;
};

}  // namespace

std::vector<double> KgrRecordCostsByRow(KgrDisplayList& list, const KgrDevice& device, int rows)
{
    if (rows <= 0 || list.Root() == nullptr)
        return {};
    RowCosts costs(device, rows);
    costs.AddBelow(list.Root(), 0, list.LevelCount());
    return costs.Rows();
}
