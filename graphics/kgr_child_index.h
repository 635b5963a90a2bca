// KgrChildIndex: the display list's index of child nodes by (parent, key), an open-addressed table with
// linear probing. A redraw asks it for every (layer, net, pass) the viewer may draw, most of which do not
// exist: a miss costs one probe run in one flat array instead of a walk through separately allocated
// nodes. Reads are safe from several threads at once (the bands of a redraw); changes are not.
//
// Invariants: at most half the slots are used; an empty slot has a null parent; every entry lies on the
// probe run from its home slot with no empty slot between (removal shifts later entries back), the run
// wrapping from the last slot to the first. The slots' count is any number (not only a power of two), so
// that a reservation takes twice the entries it is made for and no more: a large board's index is tens of
// megabytes of fresh memory, which costs more to touch than the probes cost to compute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct KgrDisplayNode;

class KgrChildIndex {
public:
    KgrDisplayNode* Find(const KgrDisplayNode* parent, std::int32_t key) const;
    // Starts fetching the slot where Find(parent, key) begins its probe run; reads nothing of the table.
    void PrefetchHome(const KgrDisplayNode* parent, std::int32_t key) const
    {
        if (used_ != 0)
            __builtin_prefetch(&slots_[Home(parent, key)]);
    }
    // Adds the child; the pair must not be present.
    void Insert(const KgrDisplayNode* parent, std::int32_t key, KgrDisplayNode* child);
    void Erase(const KgrDisplayNode* parent, std::int32_t key);
    // Adds every entry of `other`, none of which may be present here: read in one pass over its slots
    // rather than found by walking the nodes it indexes.
    void InsertAll(const KgrChildIndex& other);
    // Room for `count` entries in all without growing again: an empty index takes exactly the slots they
    // need; one that holds entries grows at least twofold, so that reservations a little apart each time
    // do not rehash each time.
    void Reserve(std::size_t count);
    std::size_t Size() const { return used_; }
    // Has the system make the table's whole pages present now, then touches each of them once, changing
    // nothing in them: a large table taken fresh would otherwise fault in page by page under the inserts
    // that fill it, on the thread that inserts. Where the system cannot do it in one call, the touches
    // alone fault them in.
    void MakePresent();

private:
    struct Slot {
        const KgrDisplayNode* parent;
        std::int32_t key;
        KgrDisplayNode* child;
    };

    struct FreeSlots {
        void operator()(Slot* slots) const;
    };

    std::size_t Home(const KgrDisplayNode* parent, std::int32_t key) const;
    std::size_t After(std::size_t i) const { return i + 1 == slotCount_ ? 0 : i + 1; }
    void Grow();
    void Rehash(std::size_t slots);
    // Adds the entries among `count` slots of another table, with room for them all already made.
    void InsertSlots(const Slot* from, std::size_t count);
    // Puts the entry in the first empty slot of the probe run from `home`, its home slot.
    void Place(const Slot& slot, std::size_t home);

    // Taken zeroed from the system (an empty slot is all zero bits): a fresh table is not written twice, once
    // to clear it and once as it fills.
    std::unique_ptr<Slot[], FreeSlots> slots_;
    std::size_t slotCount_ = 0;
    std::size_t used_ = 0;
};
