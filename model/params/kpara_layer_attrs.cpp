// Layer attribute sets: see kpara_layer_attrs.h.
#include "model/params/kpara_layer_attrs.h"

#include "objectdb/pk_archive.h"

// Reads, writes and releases layer attribute sets: a presence word, four group counts, then the
// entries of each group in turn. KparaReadLayerAttrs checks the counts against the rest of the
// image, sizes each group and lets every entry read itself, and KparaWriteLayerAttrs mirrors that
// layout. The stored version matters only for the noun table, which is read in some versions and
// never written.
void KparaLayerAttr::ReleaseNounTable()
{
    m_nouns.Free();
    m_hasNouns = false;
}

void KparaLayerAttr::Read(PkArchive& archive, std::int32_t version)
{
    first = archive.ReadBe<std::int32_t>();
    second = archive.ReadBe<std::int32_t>();
    third = archive.ReadBe<std::int16_t>();
    fourth = archive.ReadBe<std::int16_t>();
    fifth = archive.ReadBe<std::int32_t>();
    sixth = archive.ReadBe<std::int32_t>();
    if (version < kFirstNounVersion || version > kLastNounVersion)
        return;
    // The table must be consumed although it is not kept, or the next entry would start reading
    // inside its pairs. The 8 is the size of one stored pair.
    KlayReadSized(archive, m_nouns, 8, [&](KparaNounAttr& pair) {
        pair.first = archive.ReadBe<std::int32_t>();
        pair.second = archive.ReadBe<std::int32_t>();
    });
    ReleaseNounTable();   // the table of these versions is read only to be passed over
}

void KparaLayerAttr::Write(PkArchive& archive) const
{
    archive.WriteBe<std::int32_t>(first);
    archive.WriteBe<std::int32_t>(second);
    archive.WriteBe<std::int16_t>(third);
    archive.WriteBe<std::int16_t>(fourth);
    archive.WriteBe<std::int32_t>(fifth);
    archive.WriteBe<std::int32_t>(sixth);
}

void KparaLayerAttrs::ReleaseArrays()
{
    for (auto& group : m_groups) {
        // Noun tables are let go first, while the entries holding them still exist.
        for (std::int32_t i = 0; i < group.Count(); ++i)
            group[i].ReleaseNounTable();
        group.Free();
    }
}

void KparaWriteLayerAttrs(PkArchive& archive, const KparaLayerAttrs* set)
{
    archive.WriteBe<std::int32_t>(set ? 1 : 0);
    if (!set)
        return;
    for (int g = 0; g < KparaLayerAttrs::kGroupCount; ++g)
        archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(set->Group(g).Count()));
    for (int g = 0; g < KparaLayerAttrs::kGroupCount; ++g) {
        for (std::int32_t i = 0; i < set->Group(g).Count(); ++i)
            set->Group(g)[i].Write(archive);
    }
}

bool KparaReadLayerAttrs(PkArchive& archive, KparaLayerAttrs& set, std::int32_t version)
{
    if (archive.ReadBe<std::uint32_t>() == 0)
        return false;
    std::array<std::uint16_t, KparaLayerAttrs::kGroupCount> counts{};
    std::size_t total = 0;
    for (auto& count : counts) {
        count = archive.ReadBe<std::uint16_t>();
        total += count;
    }
    // Counts of 3, 0, 2 and 1 need 6 × 20 = 120 remaining bytes. For versions with noun tables
    // this is only a lower bound, as each entry is longer there.
    if (total * KparaLayerAttrs::kEntryBytes > archive.Remaining())
        archive.Corrupt();
    for (int g = 0; g < KparaLayerAttrs::kGroupCount; ++g) {
        auto& group = set.Group(g);
        if (!group.Resize(counts[static_cast<std::size_t>(g)]))
            archive.Corrupt();
        for (std::int32_t i = 0; i < group.Count(); ++i)
            group[i].Read(archive, version);
    }
    return true;
}
