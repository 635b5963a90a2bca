// KgrCompactArcs: the kept arcs of compact point lists, found by their words through an open-addressed
// table of indices into the arcs, and their walks for one view scale in one pool of offsets.
//
// A redraw meets the arcs in the order of the one before, which is the order they were kept in: the arc after
// the last one found is tried first, so a redraw reads the arcs and their walks front to back instead of
// jumping through the table (a miss in the processor's cache at every arc would cost more than the arc's
// computation saves).
#include "graphics/kgr_compact_arcs.h"

#include <algorithm>

namespace {

constexpr std::size_t kFirstSlots = 1024;

// The words in pairs, each pair multiplied into the sum, the high half folded down: the table's index is
// taken from the low bits.
std::uint64_t HashOf(const KgrCompactArcs::Key& key)
{
    const auto pair = [&](int i) {
        return (std::uint64_t{static_cast<std::uint32_t>(key[static_cast<std::size_t>(i)])} << 32) |
               static_cast<std::uint32_t>(key[static_cast<std::size_t>(i + 1)]);
    };
    std::uint64_t h = (pair(1) ^ 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ pair(3)) * 0x94D049BB133111EBULL;
    h = (h ^ pair(5) ^ static_cast<std::uint32_t>(key[0])) * 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 29);
}

bool SameKey(const KgrCompactArcs::Key& a, const KgrCompactArcs::Key& b)
{
    return a[1] == b[1] && a[2] == b[2] && a[3] == b[3] && a[4] == b[4] && a[5] == b[5] && a[6] == b[6] && a[0] == b[0];
}

}  // namespace

KgrCompactArcs::KgrCompactArcs(std::size_t maxArcs, std::size_t maxWalkPoints)
    : maxArcs_(maxArcs), maxWalkPoints_(maxWalkPoints)
{
}

void KgrCompactArcs::UseScale(const Scale& scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    walkPoints_.clear();
    ++scaleGeneration_;
    // A full table keeps the arcs of lists that may be gone: the new scale starts afresh. So does the (never
    // reached in practice) wrap of the generation, which would make old walks look current.
    if (arcs_.size() >= maxArcs_ || scaleGeneration_ == 0)
        Clear();
}

void KgrCompactArcs::Clear()
{
    arcs_.clear();
    slots_.clear();
    next_ = 0;
    walkPoints_.clear();
    scaleGeneration_ = 1;
}

std::size_t KgrCompactArcs::SlotOf(const Key& key) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(HashOf(key)) & mask;
    while (slots_[i] != 0 && !SameKey(arcs_[slots_[i] - 1].key, key))
        i = (i + 1) & mask;
    return i;
}

KgrCompactArcs::Arc* KgrCompactArcs::Find(const Key& key)
{
    if (next_ < arcs_.size() && SameKey(arcs_[next_].key, key))
        return &arcs_[next_++];
    if (slots_.empty())
        return nullptr;
    const std::uint32_t index = slots_[SlotOf(key)];
    if (index == 0)
        return nullptr;
    next_ = index;
    return &arcs_[index - 1];
}

void KgrCompactArcs::GrowSlots()
{
    slots_.assign(std::max(kFirstSlots, 2 * slots_.size()), 0);
    for (std::size_t i = 0; i < arcs_.size(); ++i)
        slots_[SlotOf(arcs_[i].key)] = static_cast<std::uint32_t>(i + 1);
}

KgrCompactArcs::Arc* KgrCompactArcs::Keep(const Arc& arc)
{
    if (arcs_.size() >= maxArcs_)
        return nullptr;
    if (2 * (arcs_.size() + 1) > slots_.size())
        GrowSlots();
    const std::size_t slot = SlotOf(arc.key);
    if (slots_[slot] != 0)
        return &arcs_[slots_[slot] - 1];
    arcs_.push_back(arc);
    arcs_.back().walkScale = 0;
    slots_[slot] = static_cast<std::uint32_t>(arcs_.size());
    next_ = arcs_.size();
    return &arcs_.back();
}

std::span<const KgeoPoint> KgrCompactArcs::Walk(const Arc& arc) const
{
    if (arc.walkScale != scaleGeneration_)
        return {};
    return {walkPoints_.data() + arc.walkFirst, arc.walkCount};
}

void KgrCompactArcs::KeepWalk(Arc& arc, const std::vector<KgeoPoint>& offsets)
{
    if (offsets.empty() || walkPoints_.size() + offsets.size() > maxWalkPoints_)
        return;
    arc.walkScale = scaleGeneration_;
    arc.walkFirst = static_cast<std::uint32_t>(walkPoints_.size());
    arc.walkCount = static_cast<std::uint32_t>(offsets.size());
    walkPoints_.insert(walkPoints_.end(), offsets.begin(), offsets.end());
}
