// The left order carried from column to column in place.
#include "relations/crossing/kg3_left_order.h"

#include <algorithm>

// The slots are moved in place: between two changes (a slot that ends, a run placed above a slot) the
// surviving slots move as one block by the count of slots added and removed below them, and their winding
// numbers change by the contributions added and removed below them. Blocks that neither move nor change
// their winding number are not touched, so a column whose changes cancel out locally (an edge cut at a
// column point takes its old place again) costs only its changes; only moved edges have their slot
// written.
void Kg3LeftOrder::Carry(std::int32_t x, const std::vector<std::size_t>& ending, std::vector<Run>* runs)
{
    if (ending.empty() && runs->empty())
        return;
    std::sort(runs->begin(), runs->end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    // The blocks of survivors and the places of the new edges, in slot order.
    blocks_.clear();
    placed_.clear();
    const std::size_t n = size_;
    std::ptrdiff_t shift = 0;   // new slot minus old slot, for the survivors from `from` on
    int wind = 0;               // the change of their winding numbers
    std::size_t from = 0;
    const auto addBlock = [&](std::size_t end) {
        if (from < end && (shift != 0 || wind != 0))
            blocks_.push_back({from, end, shift, wind});
    };
    auto removal = ending.begin();
    auto run = runs->begin();
    while (removal != ending.end() || run != runs->end()) {
        const std::size_t removed = removal != ending.end() ? *removal : n + 1;
        const std::size_t inserted = run != runs->end() ? static_cast<std::size_t>(run->first + 1) : n + 1;
        if (inserted <= removed) {   // the run goes in before the slot `inserted`
            addBlock(inserted);
            from = inserted;
            for (Kg3SweepEdge* e = run->second; e && e->LeftX() == x; e = e->next) {
                placed_.emplace_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(inserted) + shift), e);
                ++shift;
                wind += e->Contribution();
            }
            ++run;
        } else {
            addBlock(removed);
            from = removed + 1;
            --shift;
            wind -= keys_[removed].contribution;
            ++removal;
        }
    }
    addBlock(n);
    const std::size_t newSize = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(n) + shift);
    if (newSize > n)
        Resize(newSize);
    // Blocks moving down go first, from the bottom, then those moving up, from the top: no block lands
    // on the old slots of one not yet moved (the new slots keep the old order).
    for (const Block& block : blocks_) {
        if (block.shift <= 0)
            Move(block);
    }
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
        if (it->shift > 0)
            Move(*it);
    }
    for (const auto& [slot, e] : placed_) {
        edges_[slot] = e;
        keys_[slot] = KeyOf(*e);
        windBelow_[slot] = slot == 0 ? 0 : windBelow_[slot - 1] + keys_[slot - 1].contribution;
        e->slot = static_cast<std::uint32_t>(slot);
    }
    if (newSize < n)
        Resize(newSize);
}

void Kg3LeftOrder::Resize(std::size_t size)
{
    if (size > edges_.size()) {
        const std::size_t room = std::max(size, 2 * edges_.size());
        edges_.resize(room);
        keys_.resize(room);
        windBelow_.resize(room);
    }
    size_ = size;
}

void Kg3LeftOrder::Move(const Block& block)
{
    const auto at = [](auto& v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
    const std::size_t to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(block.from) + block.shift);
    const std::size_t count = block.end - block.from;
    if (block.shift < 0) {
        std::copy(at(edges_, block.from), at(edges_, block.end), at(edges_, to));
        std::copy(at(keys_, block.from), at(keys_, block.end), at(keys_, to));
        std::copy(at(windBelow_, block.from), at(windBelow_, block.end), at(windBelow_, to));
    } else if (block.shift > 0) {
        std::copy_backward(at(edges_, block.from), at(edges_, block.end), at(edges_, to + count));
        std::copy_backward(at(keys_, block.from), at(keys_, block.end), at(keys_, to + count));
        std::copy_backward(at(windBelow_, block.from), at(windBelow_, block.end), at(windBelow_, to + count));
    }
    if (block.wind != 0) {
        for (std::size_t i = to; i < to + count; ++i)
            windBelow_[i] += block.wind;
    }
    if (block.shift != 0) {
        // The moved edges learn their slots: a long block on a tall column is most of a column's work, so
        // the loop takes four edges a step.
#pragma GCC unroll 4
        for (std::size_t i = to; i < to + count; ++i)
            edges_[i]->slot = static_cast<std::uint32_t>(i);
    }
}

bool Kg3LeftOrder::Matches(const Kg3EdgeList& active) const
{
    std::size_t slot = 0;
    int wind = 0;
    for (const Kg3SweepEdge* e = active.Head(); e; e = e->next, ++slot) {
        if (slot >= size_ || edges_[slot] != e || e->slot != slot || windBelow_[slot] != wind)
            return false;
        const Kg3SlotKey key = KeyOf(*e), kept = keys_[slot];
        if (key.rightX != kept.rightX || key.yMin != kept.yMin || key.yMax != kept.yMax
            || key.contribution != kept.contribution)
            return false;
        wind += key.contribution;
    }
    return slot == size_ && windBelow_.size() == edges_.size() && keys_.size() == edges_.size();
}
