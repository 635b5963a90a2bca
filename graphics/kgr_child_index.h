// KgrChildIndex: the display list's index of child nodes by (parent, key), an open-addressed table with
// linear probing. A redraw asks it for every (layer, net, pass) the viewer may draw, most of which do not
// exist: a miss costs one probe run in one flat array instead of a walk through separately allocated
// nodes. Reads are safe from several threads at once (the bands of a redraw); changes are not.
//
// Invariants: at most half the slots are used; an empty slot has a null parent; every entry lies on the
// probe run from its home slot with no empty slot between (removal shifts later entries back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // Room for `count` entries in all without growing again.
    void Reserve(std::size_t count);
    std::size_t Size() const { return used_; }

private:
    struct Slot {
        const KgrDisplayNode* parent;
        std::int32_t key;
        KgrDisplayNode* child;
    };

    std::size_t Home(const KgrDisplayNode* parent, std::int32_t key) const;
    void Grow();
    void Rehash(std::size_t slots);

    std::vector<Slot> slots_;   // a power of two in size, or empty
    std::size_t used_ = 0;
};
