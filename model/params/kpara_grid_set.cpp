// Grid sets: see kpara_grid_set.h.
#include "model/params/kpara_grid_set.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_object.h"

// Stores and loads a grid set as a presence word followed by its pairs, and passes modification on
// to the owning object.
void KparaGridSet::MarkOwnerModified() const
{
    if (m_owner)
        m_owner->SetModified();
}

void KparaWriteGridSet(PkArchive& archive, const KparaGridSet* set)
{
    archive.WriteBe<std::int32_t>(set ? 1 : 0);
    if (!set)
        return;
    for (const KparaGridPair& pair : set->pairs) {
        archive.WriteBe<std::int32_t>(pair.first);
        archive.WriteBe<std::int32_t>(pair.second);
    }
}

bool KparaReadGridSet(PkArchive& archive, KparaGridSet& set, std::int32_t version)
{
    // An absent set ends here, with no pair read.
    if (archive.ReadBe<std::uint32_t>() == 0)
        return false;
    // Version 802 reads three pairs, 24 bytes, and leaves pairs[3] untouched; version 803 reads
    // four, 32 bytes.
    const std::size_t stored = version >= KparaGridSet::kPair4Version ? 4 : 3;
    for (std::size_t p = 0; p < stored; ++p) {
        set.pairs[p].first = archive.ReadBe<std::int32_t>();
        set.pairs[p].second = archive.ReadBe<std::int32_t>();
    }
    return true;
}
