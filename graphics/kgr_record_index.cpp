// The rows each record of a display list can be drawn in (kgr_record_index.h).
#include "graphics/kgr_record_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

#include "graphics/kgr_display_list.h"
#include "graphics/kgr_thread_pool.h"

namespace {

// How far ahead nodes are prefetched: the leaves after the one being read (their chains kEntriesAhead
// ahead), and the nodes of the chain walks after the one being stepped (ChainsInOrder).
constexpr std::size_t kNodesAhead = 16;
constexpr std::size_t kEntriesAhead = 8;
// How far ahead of the leaf being entered into the look-up table its successors' home slots are prefetched.
constexpr std::size_t kSlotsAhead = 8;

// The chains of the kEntriesAhead leaves after the one being read, each walked an entry on at every leaf
// read: a chain's records lie apart in memory (each went where the list's memory stood when it came), so
// reading them in turn would wait on memory at each one. A chain is in cache to its kEntriesAhead-th
// entry when its leaf is read.
class ChainsAhead {
public:
    // Every chain an entry on, then `first`'s taken up.
    void Step(const KgrDisplayEntry* first)
    {
        for (const KgrDisplayEntry*& at : at_) {
            if (at != nullptr && (at = at->next) != nullptr)
                Prefetch(at);
        }
        at_[newest_] = first;
        if (first != nullptr)
            Prefetch(first);
        newest_ = (newest_ + 1) % kEntriesAhead;
    }

private:
    // The entry and its first words (what the index reads of a record may cross into the next line).
    static void Prefetch(const KgrDisplayEntry* entry)
    {
        __builtin_prefetch(entry);
        __builtin_prefetch(reinterpret_cast<const char*>(entry) + kReadBytes - 1);
    }
    static constexpr std::size_t kReadBytes = sizeof(KgrDisplayEntry) + 8 * sizeof(std::int32_t);

    std::array<const KgrDisplayEntry*, kEntriesAhead> at_{};
    std::size_t newest_ = 0;
};

constexpr KgrIndexedRecord EveryRow(const std::int32_t* words)
{
    return {words, INT32_MIN, INT32_MAX};
}

// Records in each block of a part's records (16 KiB): what a part leaves unused at its end is small beside
// a part's records (tens of thousands on a large board).
constexpr std::size_t kBlockRecords = 1024;

// The records of a part's leaves, in blocks that never move: each leaf's records lie together in one block,
// so that its entry points at them as soon as they are read. A part's records come in a number that only
// reading them tells, and a growing array would copy them at each doubling into fresh memory of up to twice
// their size; here only a leaf that a block cannot finish is copied, into the next block.
class RecordBlocks {
public:
    // Starts the records of the next leaf.
    void StartLeaf() { leafStart_ = used_; }
    void Append(const KgrIndexedRecord& record)
    {
        if (used_ == capacity_)
            MoveLeafToNewBlock();
        block_[used_++] = record;
    }
    // The records of the leaf being read: they move no more once the next leaf starts.
    const KgrIndexedRecord* LeafRecords() const { return block_ + leafStart_; }
    // Forgets the records of the leaf being read.
    void DropLeaf() { used_ = leafStart_; }

private:
    // A block for the leaf's records read so far and as many again (at least kBlockRecords), which it takes
    // with it; a block that held this leaf alone is given up.
    void MoveLeafToNewBlock()
    {
        const std::size_t leafRecords = used_ - leafStart_;
        const std::size_t capacity = std::max(kBlockRecords, 2 * leafRecords);
        auto block = std::make_unique_for_overwrite<KgrIndexedRecord[]>(capacity);
        std::copy(block_ + leafStart_, block_ + used_, block.get());
        if (leafStart_ == 0 && !blocks_.empty())
            blocks_.back() = std::move(block);
        else
            blocks_.push_back(std::move(block));
        block_ = blocks_.back().get();
        capacity_ = capacity;
        used_ = leafRecords;
        leafStart_ = 0;
    }

    std::vector<std::unique_ptr<KgrIndexedRecord[]>> blocks_;
    KgrIndexedRecord* block_ = nullptr;   // the newest block: blocks_.back(), or null before the first
    std::size_t capacity_ = 0;            // its records' count
    std::size_t used_ = 0;                // the records written into it
    std::size_t leafStart_ = 0;           // where the leaf being read starts in it
};

// The records of a leaf, appended to `out`; false when the leaf holds a transform record or records past
// the end of its chain.
bool IndexChain(const KgrDisplayEntry* first, RecordBlocks& out, KgrIndexedLeaf& leaf)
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
        out.Append(record);
        ++leaf.count;
    }
    return true;
}

// Buckets of a first-level node's children that one task of the build collects: a layer that holds most of
// a board's leaves is read by several threads.
constexpr int kBucketsPerPart = 128;

// How far ahead of the node being read the bucket array of a later one is prefetched.
constexpr std::size_t kBucketsAhead = 8;

// The nodes of some bucket chains, chain by chain in order. The chains are walked side by side, a node of
// each in turn (the nodes a few walks ahead prefetched): a bucket of a large key set holds a chain of dozens
// of nodes, each a wait on memory that one chain at a time would take in turn.
std::vector<const KgrDisplayNode*> ChainsInOrder(const std::vector<const KgrDisplayNode*>& heads)
{
    struct Walk {
        const KgrDisplayNode* at;
        std::uint32_t chain;
    };
    std::vector<Walk> walks;   // the chains not yet ended
    walks.reserve(heads.size());
    for (std::size_t c = 0; c < heads.size(); ++c)
        walks.push_back({heads[c], static_cast<std::uint32_t>(c)});
    std::vector<Walk> found;   // in the order the walk met them
    while (!walks.empty()) {
        std::size_t going = 0;
        for (std::size_t k = 0; k < walks.size(); ++k) {
            if (k + kNodesAhead < walks.size())
                __builtin_prefetch(walks[k + kNodesAhead].at);
            Walk walk = walks[k];
            found.push_back(walk);
            walk.at = walk.at->next;
            if (walk.at != nullptr)
                walks[going++] = walk;
        }
        walks.resize(going);
    }
    // Chain by chain: a stable counting sort on the chain.
    std::vector<std::size_t> starts(heads.size() + 1, 0);
    for (const Walk& walk : found)
        ++starts[walk.chain + 1];
    for (std::size_t c = 0; c < heads.size(); ++c)
        starts[c + 1] += starts[c];
    std::vector<const KgrDisplayNode*> nodes(found.size());
    for (const Walk& walk : found)
        nodes[starts[walk.chain]++] = walk.at;
    return nodes;
}

// The heads of the non-empty bucket chains of `node` from bucket `from` to `to`, appended to `heads`.
void AddHeads(const KgrDisplayNode& node, int from, int to, std::vector<const KgrDisplayNode*>& heads)
{
    for (int b = from; b < to; ++b) {
        if (node.buckets[b] != nullptr)
            heads.push_back(node.buckets[b]);
    }
}

// The leaves holding records below the chains of `heads` (nodes of `level`), in replay order, appended to
// `leaves`: a level at a time, every node of a level found before any below it (the order stays that of a
// walk depth first, buckets and chains in order), so that the waits on memory of a level overlap.
void CollectBelow(std::vector<const KgrDisplayNode*> heads, int level, int levels,
                  std::vector<const KgrDisplayNode*>& leaves)
{
    for (;; ++level) {
        const std::vector<const KgrDisplayNode*> nodes = ChainsInOrder(heads);
        if (level == levels) {
            // The leaves are at most these nodes: room for them at once, not by doublings that copy them.
            if (leaves.capacity() < leaves.size() + nodes.size())
                leaves.reserve(std::max(leaves.size() + nodes.size(), 2 * leaves.capacity()));
            for (const KgrDisplayNode* leaf : nodes) {
                if (leaf->firstEntry != nullptr)
                    leaves.push_back(leaf);
            }
            return;
        }
        heads.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (i + kBucketsAhead < nodes.size() && nodes[i + kBucketsAhead]->buckets != nullptr)
                __builtin_prefetch(nodes[i + kBucketsAhead]->buckets);
            if (nodes[i]->buckets != nullptr)
                AddHeads(*nodes[i], 0, nodes[i]->bucketEnd, heads);
        }
    }
}

// A part of a list that one task of the build collects and indexes: the leaves below `node` (of `level`)
// in its buckets from `from` to `to`, or all of them where `to` is 0.
struct PartRoot {
    const KgrDisplayNode* node;
    int level;
    int from = 0, to = 0;

    void Collect(int levels, std::vector<const KgrDisplayNode*>& leaves) const
    {
        if (level == levels) {
            if (node->firstEntry != nullptr)
                leaves.push_back(node);
            return;
        }
        if (node->buckets == nullptr)
            return;
        std::vector<const KgrDisplayNode*> heads;
        AddHeads(*node, from, to == 0 ? node->bucketEnd : to, heads);
        CollectBelow(std::move(heads), level + 1, levels, leaves);
    }
};

// The parts of a list in replay order: each first-level node's buckets kBucketsPerPart at a time (a node
// without buckets whole), or the root alone where the list has one level. Made so on one thread too: a
// part's nodes, found a level at a time, stay in cache from one level to the next.
std::vector<PartRoot> PartsOf(const KgrDisplayList& list)
{
    std::vector<PartRoot> parts;
    const KgrDisplayNode* root = list.Root();
    if (root == nullptr)
        return parts;
    if (list.LevelCount() < 2 || root->buckets == nullptr)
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

// Indexes the leaves of a part: each leaf's entry points into `records` and `figureRows` (one beside each
// record, in the order of the leaves); `kept` is 1 where the leaf is indexed.
void IndexLeaves(const std::vector<const KgrDisplayNode*>& leaves, std::vector<KgrIndexedLeaf>& indexed,
                 std::vector<char>& kept, RecordBlocks& records, std::unique_ptr<KgrFigureRows[]>& figureRows)
{
    indexed.assign(leaves.size(), KgrIndexedLeaf{nullptr, 0, INT32_MAX, INT32_MIN, false, nullptr, nullptr});
    kept.assign(leaves.size(), 0);
    std::size_t recordCount = 0;
    ChainsAhead ahead;
    for (std::size_t i = 0; i < kEntriesAhead && i < leaves.size(); ++i)
        ahead.Step(leaves[i]->firstEntry);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        // The walk waits on memory at every record: the leaves a few ahead, and then their chains, are
        // asked for while this one's chain is read.
        if (i + kNodesAhead < leaves.size())
            __builtin_prefetch(leaves[i + kNodesAhead]);
        ahead.Step(i + kEntriesAhead < leaves.size() ? leaves[i + kEntriesAhead]->firstEntry : nullptr);
        records.StartLeaf();
        indexed[i].leaf = leaves[i];
        if (IndexChain(leaves[i]->firstEntry, records, indexed[i])) {
            kept[i] = 1;
            indexed[i].records = records.LeafRecords();
            recordCount += indexed[i].count;
        } else {
            records.DropLeaf();
            indexed[i].count = 0;
        }
    }
    figureRows = std::make_unique<KgrFigureRows[]>(recordCount);
    std::size_t at = 0;
    for (KgrIndexedLeaf& leaf : indexed) {
        leaf.figureRows = figureRows.get() + at;
        at += leaf.count;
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
    // A level at a time below each first-level node, as the index's parts are read.
    if (level == 0 && levels >= 2 && node->buckets != nullptr) {
        for (int b = 0; b < node->bucketEnd; ++b) {
            for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
                PartRoot{child, 1}.Collect(levels, leaves);
        }
        return;
    }
    PartRoot{node, level}.Collect(levels, leaves);
}

// A task's part of the index: its leaves in replay order, their entries (pointing into `records` and
// `figureRows`) and whether each is indexed.
struct KgrRecordIndex::Part {
    std::vector<const KgrDisplayNode*> leaves;
    std::vector<KgrIndexedLeaf> indexed;
    std::vector<char> kept;
    RecordBlocks records;
    std::unique_ptr<KgrFigureRows[]> figureRows;
};

void KgrRecordIndex::FreeSlots::operator()(Slot* slots) const
{
    std::free(slots);
}

KgrRecordIndex::KgrRecordIndex(const KgrDisplayList& list, int threads) : changes_(list.ChangeCount())
{
    // Each task collects the leaves of its part and indexes them at once, while they are in its cache.
    const std::vector<PartRoot> roots = PartsOf(list);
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
    slots_.reset(static_cast<Slot*>(std::calloc(size, sizeof(Slot))));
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
        // Each leaf's home slot lies anywhere in a table larger than the cache: those a few leaves ahead
        // are asked for while this one is entered.
        if (j + kSlotsAhead < part.leaves.size())
            __builtin_prefetch(&slots_[HomeSlot(part.leaves[j + kSlotsAhead])], 1);
        if (part.kept[j] == 0)
            continue;
        for (std::size_t s = HomeSlot(part.leaves[j]);; s = (s + 1) & slotMask_) {
            const KgrDisplayNode* free = nullptr;
            std::atomic_ref<const KgrDisplayNode*> leaf(slots_[s].leaf);
            if (leaf.compare_exchange_strong(free, part.leaves[j], std::memory_order_relaxed)) {
                slots_[s].entry = &part.indexed[j];
                break;
            }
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
        const Slot& slot = slots_[s];
        if (slot.leaf == leaf)
            return slot.entry;
        if (slot.leaf == nullptr)
            return nullptr;
    }
}
