// The left order carried from column to column in place.
#include "relations/crossing/kg3_left_order.h"

#include <algorithm>

#include "relations/crossing/kg3_sort_unless_sorted.h"

// The slots are moved in place: between two changes (a slot that ends, a run placed above a slot) the
// surviving slots move as one block by the count of slots added and removed below them, and their winding
// numbers change by the contributions added and removed below them. The base of the slots moves too
// (NewBase), so that the longest stretch of survivors keeps its places: a block that then neither moves
// nor changes its winding number is not touched, so a column whose changes cancel out locally (an edge
// cut at a column point takes its old place again) costs only its changes; only moved slots have their
// handle's place written.
void Kg3LeftOrder::Carry(std::int32_t x, const std::vector<std::size_t>& ending, std::vector<Run>* runs)
{
    if (ending.empty() && runs->empty())
        return;
    Kg3SortSmall(runs->begin(), runs->end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    // The blocks of survivors and the places of the new edges, in slot order.
    blocks_.clear();
    placed_.clear();
    const std::size_t n = size_;
    std::ptrdiff_t shift = 0;   // new slot minus old slot, for the survivors from `from` on
    int wind = 0;               // the change of their winding numbers
    std::size_t from = 0;
    const auto addBlock = [&](std::size_t end) {
        if (from < end)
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
            wind -= At(removed).key.contribution;
            freeHandles_[freeCount_++] = At(removed).handle;
            ++removal;
        }
    }
    addBlock(n);
    const std::size_t newSize = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(n) + shift);
    const std::size_t newBase = NewBase(newSize);
    // In places of the array: each block moves by its shift and the move of the base.
    const std::ptrdiff_t baseMove = static_cast<std::ptrdiff_t>(newBase) - static_cast<std::ptrdiff_t>(base_);
    for (Block& block : blocks_) {
        block.from += base_;
        block.end += base_;
        block.shift += baseMove;
    }
    // Blocks moving down go first, from the bottom, then those moving up, from the top: no block lands
    // on the old places of one not yet moved (the new places keep the old order).
    for (const Block& block : blocks_) {
        if (block.shift < 0 || (block.shift == 0 && block.wind != 0))
            Move(block);
    }
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
        if (it->shift > 0)
            Move(*it);
    }
    base_ = newBase;
    size_ = newSize;
    zero_ = slots_.data() + base_;
    for (const auto& [slot, e] : placed_) {
        const int windBelow = slot == 0 ? 0 : At(slot - 1).windBelow + At(slot - 1).key.contribution;
        std::uint32_t handle = 0;
        if (freeCount_ > 0) {
            handle = freeHandles_[--freeCount_];
        } else {   // a new handle, and room for it on the stack of free ones for when its slot leaves
            handle = static_cast<std::uint32_t>(places_.size());
            places_.push_back(0);
            freeHandles_.push_back(0);
        }
        At(slot) = {e, KeyOf(*e), windBelow, handle};
        e->slot = handle;
        places_[handle] = static_cast<std::uint32_t>(base_ + slot);
    }
}

// The candidates are the base as it is (the slots below the first change keep their places), the one that
// keeps the top block and the one that keeps the longest block whose winding numbers stay: each keeps the
// blocks of its shift whose winding numbers stay.
std::size_t Kg3LeftOrder::NewBase(std::size_t newSize)
{
    std::ptrdiff_t longest = 0;
    std::size_t longestSize = 0;
    for (const Block& block : blocks_) {
        if (block.wind == 0 && block.end - block.from > longestSize) {
            longest = block.shift;
            longestSize = block.end - block.from;
        }
    }
    const std::ptrdiff_t top = blocks_.empty() ? 0 : blocks_.back().shift;
    std::size_t kept[3] = {0, 0, 0};
    const std::ptrdiff_t candidates[3] = {0, top, longest};
    for (const Block& block : blocks_) {
        for (int c = 0; c < 3; ++c)
            kept[c] += block.wind == 0 && block.shift == candidates[c] ? block.end - block.from : 0;
    }
    const int best = kept[2] > kept[1] && kept[2] > kept[0] ? 2 : kept[1] > kept[0] ? 1 : 0;
    const std::ptrdiff_t base = static_cast<std::ptrdiff_t>(base_) - candidates[best];
    if (base >= 0 && static_cast<std::size_t>(base) + newSize <= slots_.size())
        return static_cast<std::size_t>(base);
    // Room for the slots with as much again spare, half of it on each side.
    constexpr std::size_t kSpare = 64;
    if (2 * newSize + kSpare > slots_.size())
        slots_.resize(std::max(2 * newSize + kSpare, 2 * slots_.size()));
    return (slots_.size() - newSize) / 2;
}

// A moving block is carried slot by slot in one pass, each slot taking its new winding number and its
// handle's place on the way: a long block on a tall column is most of a column's work, and a copy of the
// block followed by passes over it for the winding numbers and the places reads it three times.
// Blocks moving down go from the bottom, blocks moving up from the top, so that no slot is overwritten
// before it is carried. The block is in places of the array.
void Kg3LeftOrder::Move(const Block& block)
{
    // One pointer walks the block and the new place is reached by a fixed offset from it, the new places
    // counted alongside: the loop does no index arithmetic per slot.
    Slot* const first = slots_.data() + block.from;
    Slot* const end = slots_.data() + block.end;
    const std::ptrdiff_t shift = block.shift;
    const int wind = block.wind;
    std::uint32_t* const places = places_.data();
    const auto carry = [shift, wind, places](Slot* from, std::uint32_t to) {
        Slot* const moved = from + shift;
        *moved = *from;   // whole, in two 16-byte moves
        moved->windBelow += wind;
        places[moved->handle] = to;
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
        if (slot >= size_ || At(slot).edge != e || e->slot != At(slot).handle || SlotOf(*e) != slot
            || At(slot).windBelow != wind)
            return false;
        const Kg3SlotKey key = KeyOf(*e), kept = At(slot).key;
        if (key.rightX != kept.rightX || key.yMin != kept.yMin || key.yMax != kept.yMax
            || key.contribution != kept.contribution)
            return false;
        wind += key.contribution;
    }
    return slot == size_;
}
