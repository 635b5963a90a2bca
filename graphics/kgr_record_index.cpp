// The rows each record of a display list can be drawn in (kgr_record_index.h).
#include "graphics/kgr_record_index.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "graphics/kgr_display_list.h"
#include "graphics/kgr_thread_pool.h"

namespace {

// Leaves a task of the build.
constexpr std::size_t kLeavesPerTask = 512;
// How far ahead of the leaf being read its successors' nodes, then their first entries, are prefetched.
constexpr std::size_t kNodesAhead = 16;
constexpr std::size_t kEntriesAhead = 8;

constexpr KgrIndexedRecord EveryRow(const std::int32_t* words)
{
    return {words, INT32_MIN, INT32_MAX};
}

// The records of a leaf, appended to `out`; false when the leaf holds a transform record or records past
// the end of its chain.
bool IndexChain(const KgrDisplayEntry* first, std::vector<KgrIndexedRecord>& out, KgrIndexedLeaf& leaf)
{
    std::int64_t low = 0, high = 0;
    leaf.low = INT32_MAX;
    leaf.high = INT32_MIN;
    for (const KgrDisplayEntry* e = first; e != nullptr && e->words != nullptr; e = e->next) {
        const int kind = e->words[0] & 0x7F;
        if (kind < 1 || kind > 34)
            return e->next == nullptr;   // where the replay stops
        if (kind == 1 || kind == 2)
            return false;
        if (kind == 11)
            continue;   // passed over by the replay
        KgrIndexedRecord record = EveryRow(e->words);
        // Rows short of the 32-bit ends: a query beyond them is cut to them, and a record that reaches an
        // end spans every row.
        if (KgrRecordIsClipTested(kind) && KgrRecordWorldRows(e->words, low, high) && low > INT32_MIN &&
            high < INT32_MAX)
            record = {e->words, static_cast<std::int32_t>(low), static_cast<std::int32_t>(high)};
        leaf.widened = leaf.widened || KgrRecordIsWidened(kind);
        leaf.low = std::min(leaf.low, record.low);
        leaf.high = std::max(leaf.high, record.high);
        out.push_back(record);
        ++leaf.count;
    }
    return true;
}

// The leaves of `list` in replay order, those below each first-level node read on a thread of the shared
// pool (up to `threads`) and joined in the first-level nodes' order.
std::vector<const KgrDisplayNode*> LeavesOnThreads(const KgrDisplayList& list, int threads)
{
    std::vector<const KgrDisplayNode*> leaves;
    const KgrDisplayNode* root = list.Root();
    if (root == nullptr)
        return leaves;
    if (list.LevelCount() < 2 || root->buckets == nullptr || threads < 2) {
        KgrCollectLeaves(root, 0, list.LevelCount(), leaves);
        return leaves;
    }
    std::vector<const KgrDisplayNode*> firsts;
    for (int b = 0; b < root->bucketEnd; ++b) {
        for (const KgrDisplayNode* child = root->buckets[b]; child != nullptr; child = child->next)
            firsts.push_back(child);
    }
    std::vector<std::vector<const KgrDisplayNode*>> below(firsts.size());
    KgrThreadPool::Shared().Run(threads, static_cast<int>(firsts.size()), [&](int task, int) {
        const auto t = static_cast<std::size_t>(task);
        KgrCollectLeaves(firsts[t], 1, list.LevelCount(), below[t]);
    });
    std::size_t total = 0;
    for (const auto& part : below)
        total += part.size();
    leaves.reserve(total);
    for (const auto& part : below)
        leaves.insert(leaves.end(), part.begin(), part.end());
    return leaves;
}

}  // namespace

bool KgrRecordWorldRows(const std::int32_t* w, std::int64_t& low, std::int64_t& high)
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

bool KgrRecordIsClipTested(int kind)
{
    return kind >= 3 && kind != 11 && (kind <= 14 || kind == 31 || kind == 33 || kind == 34);
}

bool KgrRecordIsWidened(int kind)
{
    return (kind >= 3 && kind <= 5) || kind == 7 || kind == 9 || kind == 13 || kind == 14 || kind == 33;
}

void KgrCollectLeaves(const KgrDisplayNode* node, int level, int levels, std::vector<const KgrDisplayNode*>& leaves)
{
    if (level == levels) {
        if (node->firstEntry != nullptr)
            leaves.push_back(node);
        return;
    }
    if (node->buckets == nullptr)
        return;
    for (int b = 0; b < node->bucketEnd; ++b) {
        for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
            KgrCollectLeaves(child, level + 1, levels, leaves);
    }
}

KgrRecordIndex::KgrRecordIndex(const KgrDisplayList& list, int threads)
    : changes_(list.ChangeCount()), leaves_(LeavesOnThreads(list, threads))
{
    indexed_.assign(leaves_.size(), KgrIndexedLeaf{nullptr, 0, INT32_MAX, INT32_MIN, false, nullptr});
    const int tasks = static_cast<int>((leaves_.size() + kLeavesPerTask - 1) / kLeavesPerTask);
    records_.resize(static_cast<std::size_t>(tasks));
    figureRows_.resize(static_cast<std::size_t>(tasks));
    kept_.assign(leaves_.size(), 0);
    KgrThreadPool::Shared().Run(std::max(threads, 1), tasks, [&](int task, int) {
        const std::size_t first = static_cast<std::size_t>(task) * kLeavesPerTask;
        const std::size_t end = std::min(first + kLeavesPerTask, leaves_.size());
        std::vector<KgrIndexedRecord>& block = records_[static_cast<std::size_t>(task)];
        std::vector<std::size_t> starts;
        for (std::size_t i = first; i < end; ++i) {
            // The walk waits on memory at every record: the leaves a few ahead, and then their first
            // records, are asked for while this one's chain is read.
            if (i + kNodesAhead < leaves_.size())
                __builtin_prefetch(leaves_[i + kNodesAhead]);
            if (i + kEntriesAhead < leaves_.size())
                __builtin_prefetch(leaves_[i + kEntriesAhead]->firstEntry);
            const std::size_t start = block.size();
            if (IndexChain(leaves_[i]->firstEntry, block, indexed_[i])) {
                kept_[i] = 1;
                starts.push_back(start);
            } else {
                block.resize(start);
                indexed_[i].count = 0;
                starts.push_back(0);
            }
        }
        // The block no longer grows: the leaves point into it.
        std::unique_ptr<KgrFigureRows[]>& rows = figureRows_[static_cast<std::size_t>(task)];
        rows = std::make_unique<KgrFigureRows[]>(block.size());
        for (std::size_t i = first; i < end; ++i) {
            indexed_[i].records = block.data() + starts[i - first];
            indexed_[i].figureRows = rows.get() + starts[i - first];
        }
    });
    std::size_t size = 16;
    shift_ = 60;
    while (size < 2 * leaves_.size()) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < leaves_.size(); ++i) {
        if (kept_[i] == 0)
            continue;
        std::size_t s = HomeSlot(leaves_[i]);
        while (slots_[s] != 0)
            s = (s + 1) & (size - 1);
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }
}

std::size_t KgrRecordIndex::HomeSlot(const KgrDisplayNode* leaf) const
{
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(leaf) * 0x9E3779B97F4A7C15ull) >> shift_);
}

const KgrIndexedLeaf* KgrRecordIndex::Find(const KgrDisplayNode* leaf) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = HomeSlot(leaf);; s = (s + 1) & mask) {
        const std::uint32_t i = slots_[s];
        if (i == 0)
            return nullptr;
        if (leaves_[i - 1] == leaf)
            return &indexed_[i - 1];
    }
}
