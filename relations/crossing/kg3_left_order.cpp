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
            wind -= slots_[removed].key.contribution;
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
        const int windBelow = slot == 0 ? 0 : slots_[slot - 1].windBelow + slots_[slot - 1].key.contribution;
        slots_[slot] = {e, KeyOf(*e), windBelow};
        e->slot = static_cast<std::uint32_t>(slot);
    }
    if (newSize < n)
        Resize(newSize);
}

void Kg3LeftOrder::Resize(std::size_t size)
{
    if (size > slots_.size())
        slots_.resize(std::max(size, 2 * slots_.size()));
    size_ = size;
}

// A moving block is carried slot by slot in one pass, each slot taking its new winding number and its
// edge learning its new slot on the way: a long block on a tall column is most of a column's work, and a
// copy of the block followed by passes over it for the winding numbers and the edges read it three times.
// Blocks moving down go from the bottom, blocks moving up from the top, so that no slot is overwritten
// before it is carried.
void Kg3LeftOrder::Move(const Block& block)
{
    // One pointer walks the block and the new slot is reached by a fixed offset from it, the new slot
    // numbers counted alongside: the loop does no index arithmetic per slot.
    Slot* const first = slots_.data() + block.from;
    Slot* const end = slots_.data() + block.end;
    const std::ptrdiff_t shift = block.shift;
    const int wind = block.wind;
    const auto carry = [shift, wind](Slot* from, std::uint32_t to) {
        Slot slot = *from;
        slot.windBelow += wind;
        slot.edge->slot = to;
        from[shift] = slot;
    };
    if (shift < 0) {
        auto to = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(block.from) + shift);
        for (Slot* from = first; from != end; ++from, ++to)
            carry(from, to);
    } else if (shift > 0) {
        auto to = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(block.end) + shift);
        for (Slot* from = end; from != first;)
            carry(--from, --to);
    } else {
        for (Slot* slot = first; slot != end; ++slot)
            slot->windBelow += wind;
    }
}

bool Kg3LeftOrder::Matches(const Kg3EdgeList& active) const
{
    std::size_t slot = 0;
    int wind = 0;
    for (const Kg3SweepEdge* e = active.Head(); e; e = e->next, ++slot) {
        if (slot >= size_ || slots_[slot].edge != e || e->slot != slot || slots_[slot].windBelow != wind)
            return false;
        const Kg3SlotKey key = KeyOf(*e), kept = slots_[slot].key;
        if (key.rightX != kept.rightX || key.yMin != kept.yMin || key.yMax != kept.yMax
            || key.contribution != kept.contribution)
            return false;
        wind += key.contribution;
    }
    return slot == size_;
}
