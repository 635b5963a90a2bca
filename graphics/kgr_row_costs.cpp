// The rows' costs of a display list by its records' extents (kgr_row_costs.h).
#include "graphics/kgr_row_costs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_record_index.h"
#include "graphics/kgr_thread_pool.h"

namespace {

// World y to frame rows: the rows are linear in y.
struct RowMap {
    RowMap(const KgrDevice& device, int rows)
    {
        KgeoPoint top, bottom;
        device.InverseTransformPoint(&top, KgeoPoint{0, 0});
        device.InverseTransformPoint(&bottom, KgeoPoint{0, rows});
        if (bottom.y != top.y) {
            perUnit = double(rows) / (double(bottom.y) - top.y);
            origin = -perUnit * top.y;
        }
    }
    double origin = 0;
    double perUnit = 0;   // 0: the frame has no height in the world
};

// What the records of some leaves add: a difference array of the spans' cost by row (steps[r] -
// steps[r - 1]), and the records by their first and by their last row in the frame.
// Every count is a whole number far below 2^53, so sums of them are exact in any order.
struct Counts {
    Counts() = default;
    explicit Counts(int rows)
        : steps(static_cast<std::size_t>(rows) + 1, 0.0), tops(static_cast<std::size_t>(rows), 0.0),
          bottoms(static_cast<std::size_t>(rows), 0.0)
    {
    }
    // Adds `other`'s counts, row by row.
    void Add(const Counts& other)
    {
        for (std::size_t r = 0; r < steps.size(); ++r)
            steps[r] += other.steps[r];
        for (std::size_t r = 0; r < tops.size(); ++r) {
            tops[r] += other.tops[r];
            bottoms[r] += other.bottoms[r];
        }
    }
    std::vector<double> steps, tops, bottoms;
};

// Adds a record spanning world rows `low` to `high`.
void AddRecord(const RowMap& map, std::int64_t low, std::int64_t high, Counts& counts)
{
    const double rows = double(counts.tops.size());
    const double a = map.origin + map.perUnit * double(low), b = map.origin + map.perUnit * double(high);
    const double top = std::floor(std::min(a, b)), bottom = std::floor(std::max(a, b));
    if (bottom < 0 || top >= rows)
        return;
    const auto first = static_cast<std::size_t>(std::max(top, 0.0));
    const auto last = static_cast<std::size_t>(std::min(bottom, rows - 1));
    counts.steps[first] += 1.0;
    counts.steps[last + 1] -= 1.0;
    counts.tops[first] += 1.0;
    counts.bottoms[last] += 1.0;
}

// Adds the records of a leaf's chain.
void AddChain(const RowMap& map, const KgrDisplayNode& leaf, Counts& counts)
{
    std::int64_t low = 0, high = 0;
    for (const KgrDisplayEntry* e = leaf.firstEntry; e != nullptr && e->words != nullptr; e = e->next) {
        if (KgrRecordWorldRows(e->words, low, high))
            AddRecord(map, low, high, counts);
    }
}

// Adds the records of an indexed leaf: their rows as the index holds them, read from the words only where
// it holds every row (records it does not test against a box, and those reaching the 32-bit ends).
void AddIndexed(const RowMap& map, const KgrIndexedLeaf& leaf, Counts& counts)
{
    std::int64_t low = 0, high = 0;
    for (std::uint32_t r = 0; r < leaf.count; ++r) {
        const KgrIndexedRecord& record = leaf.records[r];
        if (record.low != INT32_MIN || record.high != INT32_MAX)
            AddRecord(map, record.low, record.high, counts);
        else if (KgrRecordWorldRows(record.words, low, high))
            AddRecord(map, low, high, counts);
    }
}

// Leaves a task of the count.
constexpr std::size_t kLeavesPerTask = 512;

}  // namespace

double KgrRowCosts::Of(int from, int to) const
{
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    const auto reachedFrom = static_cast<std::size_t>(std::max(from - marginRows, 0));
    const auto reachedTo = static_cast<std::size_t>(std::min(to + marginRows, Rows()));
    return spans[t] - spans[f] + kRecordRows * (topsBefore[reachedTo] - bottomsBefore[reachedFrom]);
}

KgrRowCosts KgrRecordCostsByRow(KgrDisplayList& list, const KgrDevice& device, int rows, int threads,
                                const KgrBesideWork& beside)
{
    KgrRowCosts costs;
    const RowMap map(device, rows);
    if (rows <= 0 || list.Root() == nullptr || map.perUnit == 0) {
        beside.Run(std::max(threads, 1));
        return costs;
    }
    // The leaves and their records as the list's record index holds them, where it has one.
    const KgrRecordIndex* index = list.RecordIndex();
    std::vector<const KgrDisplayNode*> leaves;
    if (index == nullptr)
        KgrCollectLeaves(list.Root(), 0, list.LevelCount(), leaves);
    const std::size_t leafCount = index != nullptr ? index->LeafCount() : leaves.size();
    const int tasks = static_cast<int>((leafCount + kLeavesPerTask - 1) / kLeavesPerTask);
    // Counts for each slot of the pool, made by the slot's thread at its first task: the counts are exact,
    // so their sum is the same whichever thread took which task. One per slot rather than per task keeps
    // both their making and their adding up small and off the calling thread's serial path.
    const int slots = std::max(threads, 1);
    std::vector<Counts> counts(static_cast<std::size_t>(slots));
    KgrThreadPool::Shared().Run(slots, beside.tasks + tasks, [&](int task, int slot) {
        if (task < beside.tasks) {
            beside.work(task, slot);
            return;
        }
        task -= beside.tasks;
        const std::size_t first = static_cast<std::size_t>(task) * kLeavesPerTask;
        const std::size_t end = std::min(first + kLeavesPerTask, leafCount);
        Counts& own = counts[static_cast<std::size_t>(slot)];
        if (own.tops.empty())
            own = Counts(rows);
        for (std::size_t i = first; i < end; ++i) {
            if (index == nullptr)
                AddChain(map, *leaves[i], own);
            else if (const KgrIndexedLeaf* indexed = index->At(i))
                AddIndexed(map, *indexed, own);
            else
                AddChain(map, *index->Leaf(i), own);
        }
    });
    const auto n = static_cast<std::size_t>(rows);
    costs.spans.assign(n + 1, 0.0);
    costs.topsBefore.assign(n + 1, 0.0);
    costs.bottomsBefore.assign(n + 1, 0.0);
    Counts total(rows);
    for (const Counts& c : counts)
        if (!c.tops.empty())
            total.Add(c);
    double perRow = 0;
    for (std::size_t r = 0; r < n; ++r) {
        perRow += total.steps[r];
        costs.spans[r + 1] = costs.spans[r] + perRow;
        costs.topsBefore[r + 1] = costs.topsBefore[r] + total.tops[r];
        costs.bottomsBefore[r + 1] = costs.bottomsBefore[r] + total.bottoms[r];
    }
    return costs;
}

std::vector<int> KgrEdgesOfLeastCost(const KgrRowCosts& costs, int bands, int leastRows)
{
    const int rows = costs.Rows();
    if (bands < 1 || leastRows < 1 || rows < bands * leastRows || costs.Of(0, rows) <= 0)
        return {};
    const auto n = static_cast<std::size_t>(rows) + 1;
    const auto b = static_cast<std::size_t>(bands);
    // latest[i * n + p]: the last row at or above p at which a band i + 1 from the top can end, each band
    // of the least rows and costing at most `most`; -1: none. A band ending at y can start at x when x is
    // at most y - leastRows and at least lowest[y], the first start from which a band to y costs at most
    // `most` (a band's cost shrinks with its start and grows with its end, so lowest[] never decreases).
    // Ending each band as far down as it can is not enough: a band pushed down can leave the next one
    // its least rows over the costliest rows, where a band ending higher up would not.
    std::vector<int> lowest(n), latest(b * n);
    const auto cut = [&](double most) {
        for (int y = 0, x = 0; y <= rows; ++y) {
            while (x < y && costs.Of(x, y) > most)   // at y at most: no band starts there
                ++x;
            lowest[static_cast<std::size_t>(y)] = x;
        }
        for (std::size_t i = 0; i < b; ++i) {
            int last = -1;
            for (int y = 0; y <= rows; ++y) {
                if (y >= leastRows) {
                    const int start = i == 0 ? 0 : latest[(i - 1) * n + static_cast<std::size_t>(y - leastRows)];
                    if (start >= lowest[static_cast<std::size_t>(y)])   // none (-1) is below every start
                        last = y;
                }
                latest[i * n + static_cast<std::size_t>(y)] = last;
            }
        }
        return latest[(b - 1) * n + static_cast<std::size_t>(rows)] == rows;
    };
    // Every band's cost is a whole number of rows' worth (counts of rows and records, a whole fixed part):
    // once less than one lies between a cost no cut meets and one a cut meets, the latter is the least.
    static_assert(KgrRowCosts::kRecordRows == static_cast<double>(static_cast<long>(KgrRowCosts::kRecordRows)),
                  "the bisection below stops on whole costs");
    double low = 0, high = costs.Of(0, rows);
    while (high - low >= 1) {
        const double mid = (low + high) / 2;
        if (cut(mid))
            high = mid;
        else
            low = mid;
    }
    cut(high);
    // From the bottom up, each band starting at the last end of the band above that it can start from.
    std::vector<int> edges(b + 1, rows);
    for (std::size_t i = b - 1; i > 0; --i)
        edges[i] = latest[(i - 1) * n + static_cast<std::size_t>(edges[i + 1] - leastRows)];
    edges[0] = 0;
    return edges;
}
