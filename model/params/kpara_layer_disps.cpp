// Layer display sets: see kpara_layer_disps.h.
#include "model/params/kpara_layer_disps.h"

#include "objectdb/pk_archive.h"

#include <algorithm>

// Sizes, copies, reads and writes layer display sets, each a flags word and four groups of 32-bit
// values. ResizeGroup is the common step: CopyFrom and KparaReadLayerDisps both size a group
// through it before filling in the values. The stored form puts all four counts ahead of the
// values, so the reader can check their total before it allocates.
bool KparaLayerDisps::ResizeGroup(int group, std::int32_t n)
{
    if (group < 0 || group >= kGroupCount)
        return false;
    auto& values = Group(group);
    // The cut to 16 bits comes before the zero test, so 65536 becomes 0 and frees the group.
    const std::int32_t count = static_cast<std::uint16_t>(n);
    if (count == 0) {
        values.Free();
        return true;
    }
    return values.Resize(count, true);
}

KparaLayerDisps& KparaLayerDisps::CopyFrom(const KparaLayerDisps& other)
{
    // Without this test, ReleaseArrays would empty the source before it is copied.
    if (&other == this)
        return *this;
    // Own flags 0x1A and other flags 0x25 give 0x18 | 0x05 = 0x1D.
    flags = (flags & ~kCopiedFlags) | (other.flags & kCopiedFlags);
    ReleaseArrays();
    for (int g = 0; g < kGroupCount; ++g) {
        const auto& from = other.Group(g);
        // The groups were emptied above, so an empty source group needs no work.
        if (from.Count() == 0 || !ResizeGroup(g, from.Count()))
            continue;
        std::copy(from.Items(), from.Items() + from.Count(), Group(g).Items());
    }
    return *this;
}

void KparaLayerDisps::ReleaseArrays()
{
    for (auto& group : m_groups)
        group.Free();
}

void KparaWriteLayerDisps(PkArchive& archive, const KparaLayerDisps* set)
{
    archive.WriteBe<std::int32_t>(set ? 1 : 0);
    if (!set)
        return;
    archive.WriteBe<std::uint32_t>(set->flags);
    for (int g = 0; g < KparaLayerDisps::kGroupCount; ++g)
        archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(set->Group(g).Count()));
    for (int g = 0; g < KparaLayerDisps::kGroupCount; ++g) {
        for (std::int32_t i = 0; i < set->Group(g).Count(); ++i)
            archive.WriteBe<std::int32_t>(set->Group(g)[i]);
    }
}

void KparaReadLayerDisps(PkArchive& archive, KparaLayerDisps& set)
{
    if (archive.ReadBe<std::uint32_t>() == 0)
        return;
    set.flags = archive.ReadBe<std::uint32_t>();
    std::array<std::uint16_t, KparaLayerDisps::kGroupCount> counts{};
    std::size_t total = 0;
    for (auto& count : counts) {
        count = archive.ReadBe<std::uint16_t>();
        total += count;
    }
    // Each value takes 4 bytes: counts of 10, 20, 0 and 5 need 140 remaining bytes.
    if (total * 4 > archive.Remaining())
        archive.Corrupt();
    for (int g = 0; g < KparaLayerDisps::kGroupCount; ++g) {
        if (!set.ResizeGroup(g, counts[static_cast<std::size_t>(g)]))
            archive.Corrupt();
        for (std::int32_t i = 0; i < set.Group(g).Count(); ++i)
            set.Group(g)[i] = archive.ReadBe<std::int32_t>();
    }
}
