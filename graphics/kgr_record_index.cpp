// The rows each record of a display list can be drawn in (kgr_record_index.h).
#include "graphics/kgr_record_index.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

#include "graphics/kgr_display_list.h"
#include "graphics/kgr_thread_pool.h"

namespace {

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

// Buckets of a first-level node's children that one task of the build collects: a layer that holds most of
// a board's leaves is read by several threads.
constexpr int kBucketsPerPart = 128;

// A part of a list that one task of the build collects and indexes: the leaves below `node` (of `level`)
// in its buckets from `from` to `to`, or all of them where `to` is 0.
struct PartRoot {
    const KgrDisplayNode* node;
    int level;
    int from = 0, to = 0;

    void Collect(int levels, std::vector<const KgrDisplayNode*>& leaves) const
    {
        if (to == 0) {
            KgrCollectLeaves(node, level, levels, leaves);
            return;
        }
        for (int b = from; b < to; ++b) {
            for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
                KgrCollectLeaves(child, level + 1, levels, leaves);
        }
    }
};

// The parts of a list in replay order: each first-level node's buckets kBucketsPerPart at a time (a node
// without buckets whole), or the root alone where the list has one level or the build one thread.
std::vector<PartRoot> PartsOf(const KgrDisplayList& list, int threads)
{
    std::vector<PartRoot> parts;
    const KgrDisplayNode* root = list.Root();
    if (root == nullptr)
        return parts;
    if (list.LevelCount() < 2 || root->buckets == nullptr || threads < 2)
        return {{root, 0}};
    for (int b = 0; b < root->bucketEnd; ++b) {
        for (const KgrDisplayNode* child = root->buckets[b]; child != nullptr; child = child->next) {
            if (child->buckets == nullptr) {
                parts.push_back({child, 1});
                continue;
            }
            for (int from = 0; from < child->bucketEnd; from += kBucketsPerPart)
                parts.push_back({child, 1, from, std::min(from + kBucketsPerPart, child->bucketEnd)});
        }
    }
    return parts;
}

// Indexes the leaves of a part: each leaf's entry points into `records` (which then no longer grows) and
// `figureRows`; `kept` is 1 where the leaf is indexed.
void IndexLeaves(const std::vector<const KgrDisplayNode*>& leaves, std::vector<KgrIndexedLeaf>& indexed,
                 std::vector<char>& kept, std::vector<KgrIndexedRecord>& records,
                 std::unique_ptr<KgrFigureRows[]>& figureRows)
{
    indexed.assign(leaves.size(), KgrIndexedLeaf{nullptr, 0, INT32_MAX, INT32_MIN, false, nullptr, nullptr});
    kept.assign(leaves.size(), 0);
    std::vector<std::size_t> starts;
    starts.reserve(leaves.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        // The walk waits on memory at every record: the leaves a few ahead, and then their first records,
        // are asked for while this one's chain is read.
        if (i + kNodesAhead < leaves.size())
            __builtin_prefetch(leaves[i + kNodesAhead]);
        if (i + kEntriesAhead < leaves.size())
            __builtin_prefetch(leaves[i + kEntriesAhead]->firstEntry);
        const std::size_t start = records.size();
        indexed[i].leaf = leaves[i];
        if (IndexChain(leaves[i]->firstEntry, records, indexed[i])) {
            kept[i] = 1;
            starts.push_back(start);
        } else {
            records.resize(start);
            indexed[i].count = 0;
            starts.push_back(0);
        }
    }
    figureRows = std::make_unique<KgrFigureRows[]>(records.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        indexed[i].records = records.data() + starts[i];
        indexed[i].figureRows = figureRows.get() + starts[i];
    }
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

// A task's part of the index: its leaves in replay order, their entries (pointing into `records` and
// `figureRows`) and whether each is indexed.
struct KgrRecordIndex::Part {
    std::vector<const KgrDisplayNode*> leaves;
    std::vector<KgrIndexedLeaf> indexed;
    std::vector<char> kept;
    std::vector<KgrIndexedRecord> records;
    std::unique_ptr<KgrFigureRows[]> figureRows;
};

void KgrRecordIndex::FreeSlots::operator()(const KgrIndexedLeaf** slots) const
{
    std::free(slots);
}

KgrRecordIndex::KgrRecordIndex(const KgrDisplayList& list, int threads) : changes_(list.ChangeCount())
{
    // Each task collects the leaves of its part and indexes them at once, while they are in its cache.
    const std::vector<PartRoot> roots = PartsOf(list, threads);
    parts_.resize(roots.size());
    KgrThreadPool::Shared().Run(std::max(threads, 1), static_cast<int>(roots.size()), [&](int task, int) {
        Part& part = parts_[static_cast<std::size_t>(task)];
        roots[static_cast<std::size_t>(task)].Collect(list.LevelCount(), part.leaves);
        IndexLeaves(part.leaves, part.indexed, part.kept, part.records, part.figureRows);
    });
    partStarts_.assign(1, 0);
    for (const Part& part : parts_)
        partStarts_.push_back(partStarts_.back() + part.leaves.size());
    std::size_t size = 16;
    shift_ = 60;
    while (size < 2 * LeafCount()) {
        size *= 2;
        --shift_;
    }
    slots_.reset(static_cast<const KgrIndexedLeaf**>(std::calloc(size, sizeof(const KgrIndexedLeaf*))));
    if (slots_ == nullptr)
        throw std::bad_alloc();
    slotMask_ = size - 1;
    KgrThreadPool::Shared().Run(std::max(threads, 1), static_cast<int>(parts_.size()),
                                [this](int task, int) { EnterPart(static_cast<std::size_t>(task)); });
}

KgrRecordIndex::~KgrRecordIndex() = default;

void KgrRecordIndex::EnterPart(std::size_t k)
{
    const Part& part = parts_[k];
    for (std::size_t j = 0; j < part.leaves.size(); ++j) {
        if (part.kept[j] == 0)
            continue;
        for (std::size_t s = HomeSlot(part.leaves[j]);; s = (s + 1) & slotMask_) {
            const KgrIndexedLeaf* free = nullptr;
            std::atomic_ref<const KgrIndexedLeaf*> slot(slots_[s]);
            if (slot.compare_exchange_strong(free, &part.indexed[j], std::memory_order_relaxed))
                break;
        }
    }
}

std::size_t KgrRecordIndex::PartOf(std::size_t i) const
{
    const auto after = std::upper_bound(partStarts_.begin() + 1, partStarts_.end(), i);
    return static_cast<std::size_t>(after - partStarts_.begin()) - 1;
}

const KgrDisplayNode* KgrRecordIndex::Leaf(std::size_t i) const
{
    const std::size_t k = PartOf(i);
    return parts_[k].leaves[i - partStarts_[k]];
}

const KgrIndexedLeaf* KgrRecordIndex::At(std::size_t i) const
{
    const std::size_t k = PartOf(i);
    const std::size_t j = i - partStarts_[k];
    return parts_[k].kept[j] != 0 ? &parts_[k].indexed[j] : nullptr;
}

std::size_t KgrRecordIndex::HomeSlot(const KgrDisplayNode* leaf) const
{
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(leaf) * 0x9E3779B97F4A7C15ull) >> shift_);
}

const KgrIndexedLeaf* KgrRecordIndex::Find(const KgrDisplayNode* leaf) const
{
    for (std::size_t s = HomeSlot(leaf);; s = (s + 1) & slotMask_) {
        const KgrIndexedLeaf* entry = slots_[s];
        if (entry == nullptr || entry->leaf == leaf)
            return entry;
    }
}
