// KgrRecordIndex: the world rows that each record of a display list's leaves can be drawn in, kept beside
// the list so that a replay limited to a few rows (a band of a window, a view zoomed in) passes over the
// records that cannot reach them without reading their words.
//
// For each leaf: its records up to the chain's end (as the replay reads the chain, kgr_replay.h) in chain
// order, each with the lowest and highest world y that its clip test looks at, and the leaf's union of
// them. A record that the replay does not test against a box (attributes, marks, rotated rectangles) spans
// every row; so does one whose rows do not fit in 32 bits. A leaf holding transform records is not indexed
// (the width by which lines widen the clip box changes with the transform), nor one whose chain goes on past
// its end (the rows' costs, kgr_row_costs.h, count every record of a chain's words, also those past its end).
//
// Beside each record, the rows that its figures reach when it is a drawing-mode record (KgrFigureRows):
// found by the first replay that needs them and kept for the later ones.
//
// The index belongs to one state of the list: it is made for the list's change count
// (KgrDisplayList::ChangeCount) and answers nothing once the list has changed. Made on the shared pool's
// threads: the leaves below a range of a first-level node's buckets collected and read by one task into a
// part of their own (the parts stay where their tasks made them, in replay order, never copied into one
// array), then each part's leaves entered into the look-up table by a task of a second run. Read by any
// number of threads at once (which may keep figures' rows).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KgrDisplayList;
struct KgrDisplayEntry;
struct KgrDisplayNode;

struct KgrIndexedRecord {
    const std::int32_t* words;
    std::int32_t low, high;   // world y, INT32_MIN and INT32_MAX: every row
};

// The world rows that the figures of a drawing-mode record reach (a band whose rows its box misses tests
// them), unknown until a replay finds and keeps them. Any thread may keep them, while others read: each
// keeps the same rows.
class KgrFigureRows {
public:
    // False while unknown; rows of no figures have low above high.
    bool Get(std::int32_t& low, std::int32_t& high) const
    {
        const std::uint64_t rows = rows_.load(std::memory_order_relaxed);
        if (rows == kUnknown)
            return false;
        low = static_cast<std::int32_t>(static_cast<std::uint32_t>(rows >> 32));
        high = static_cast<std::int32_t>(static_cast<std::uint32_t>(rows));
        return true;
    }
    void Keep(std::int32_t low, std::int32_t high)
    {
        if (low > high) {   // no figures: one pair for all, never the unknown one
            low = 1;
            high = 0;
        }
        rows_.store(Pack(low, high), std::memory_order_relaxed);
    }

private:
    static constexpr std::uint64_t Pack(std::int32_t low, std::int32_t high)
    {
        return std::uint64_t{static_cast<std::uint32_t>(low)} << 32 | static_cast<std::uint32_t>(high);
    }
    static constexpr std::uint64_t kUnknown = 0x00000000FFFFFFFFull;   // low 0, high -1

    std::atomic<std::uint64_t> rows_{kUnknown};
};

struct KgrIndexedLeaf {
    const KgrIndexedRecord* records;
    std::uint32_t count;
    std::int32_t low, high;   // the union of its records' rows (an empty leaf: low above high)
    bool widened;             // some record is tested against the clip box widened by the line width
    KgrFigureRows* figureRows;   // one beside each record (only drawing-mode records' are used)
    const KgrDisplayNode* leaf;  // the leaf whose records these are
};

class KgrRecordIndex {
public:
    // The index of `list` as it is now; its leaves are read on up to `threads` threads of the shared pool.
    KgrRecordIndex(const KgrDisplayList& list, int threads);
    ~KgrRecordIndex();
    KgrRecordIndex(const KgrRecordIndex&) = delete;
    KgrRecordIndex& operator=(const KgrRecordIndex&) = delete;

    // The list's change count the index was made at.
    std::uint64_t ChangeCount() const { return changes_; }
    // The leaf's entry, or null when the leaf is not indexed.
    const KgrIndexedLeaf* Find(const KgrDisplayNode* leaf) const;
    // The leaves that hold records, in replay order (KgrCollectLeaves): their count, the i-th, and its entry
    // (null when it is not indexed): the records without a look-up.
    std::size_t LeafCount() const { return partStarts_.back(); }
    const KgrDisplayNode* Leaf(std::size_t i) const;
    const KgrIndexedLeaf* At(std::size_t i) const;

private:
    struct Part;
    // A leaf of the look-up table and its entry: the leaf kept beside its entry, so that a look-up reads one
    // slot alone instead of the slot and then the entry it points to.
    struct Slot {
        const KgrDisplayNode* leaf;   // null: a free slot
        const KgrIndexedLeaf* entry;
    };
    struct FreeSlots {
        void operator()(Slot* slots) const;
    };

    // The part holding the i-th leaf.
    std::size_t PartOf(std::size_t i) const;
    // Where the leaf's look-up starts in slots_.
    std::size_t HomeSlot(const KgrDisplayNode* leaf) const;
    // Enters the indexed leaves of part `k` into slots_ (any number of parts at once).
    void EnterPart(std::size_t k);

    std::uint64_t changes_;
    std::vector<Part> parts_;                 // in replay order
    std::vector<std::size_t> partStarts_;     // the first leaf of each part, then the count of leaves
    // Open addressing by the leaf's address (Fibonacci hashing, at most half full). Had zeroed from the
    // system, so that its pages are first touched by the threads that fill it; while the parts are entered,
    // a slot is claimed by compare-and-swap of its leaf and its entry then written by the claiming thread
    // alone; only read after.
    std::unique_ptr<Slot[], FreeSlots> slots_;
    std::size_t slotMask_ = 0;   // the slots' count less one
    unsigned shift_ = 60;        // 64 less the log of the slots' count
};

// The lowest and highest world y at which a record's words say it is drawn, by the box its clip test looks
// at (kgr_replay.h); false for records that draw nothing of their own (attributes, transforms).
bool KgrRecordWorldRows(const std::int32_t* words, std::int64_t& low, std::int64_t& high);
// Whether the replay draws a record of this kind only where its box meets the clip box (marks and rotated
// rectangles are drawn wherever they are).
bool KgrRecordIsClipTested(int kind);
// Whether the replay tests a record of this kind against the clip box widened by half the line width
// (dots, lines, boxes, arcs, polylines, donuts, oblongs).
bool KgrRecordIsWidened(int kind);
// The leaves below `node` (of `level`, the root 0, in a list of `levels`) that hold records, in replay order.
void KgrCollectLeaves(const KgrDisplayNode* node, int level, int levels, std::vector<const KgrDisplayNode*>& leaves);
