// Conductive layers of the technology: see ktech_cond_layer.h.
#include "model/layout/ktech_cond_layer.h"

#include "objectdb/pk_archive.h"

// Loads, writes and extends a conductive layer with its list of associated layers. The constructor
// and Write share one field order: base part, associations, text, then the numbers. AddAssoc grows
// the list by one record, and ReleaseMembers frees it after the base has released its own members.
KtechCondLayer::KtechCondLayer(PkArchive& archive) : KtechBoardLayer(archive)
{
    // The record size is the sum of what the lambda reads, 4 + 4 + 2 + 1 + 1 = 12, so a new field
    // must change both.
    KlayReadSized(archive, m_assocs, kAssocRecordSize, [&](KtechLayerAssoc& assoc) {
        KrulReadRef(archive, assoc.layer);
        assoc.kind = archive.ReadBe<std::int32_t>();
        assoc.number = archive.ReadBe<std::int16_t>();
        assoc.byte1 = archive.ReadBe<std::uint8_t>();
        assoc.byte2 = archive.ReadBe<std::uint8_t>();
    });
    KparaReadString(archive, text);
    word = archive.ReadBe<std::int32_t>();
    m_number = archive.ReadBe<std::int16_t>();
    secondNumber = archive.ReadBe<std::int16_t>();
}

void KtechCondLayer::Write(PkArchive& archive)
{
    KtechBoardLayer::Write(archive);
    KlayWriteEach(archive, m_assocs, [&](const KtechLayerAssoc& assoc) {
        KlayWriteRef(archive, assoc.layer);
        archive.WriteBe<std::int32_t>(assoc.kind);
        archive.WriteBe<std::int16_t>(assoc.number);
        archive.WriteBe<std::uint8_t>(assoc.byte1);
        archive.WriteBe<std::uint8_t>(assoc.byte2);
    });
    KparaWriteString(archive, text);
    archive.WriteBe<std::int32_t>(word);
    archive.WriteBe<std::int16_t>(m_number);
    archive.WriteBe<std::int16_t>(secondNumber);
}

void KtechCondLayer::ReleaseMembers()
{
    KtechBoardLayer::ReleaseMembers();
    m_assocs.Free();
}

bool KtechCondLayer::AddAssoc(const KtechLayer* layer, std::int32_t kind)
{
    SetModified();
    if (!m_assocs.AppendDefault(1))
        return false;
    // The appended record is the last one. Its number and two bytes keep their defaults, since the
    // caller gives just the layer and the kind.
    KtechLayerAssoc& assoc = m_assocs[m_assocs.Count() - 1];
    assoc.layer.Assign(layer);
    assoc.kind = kind;
    return true;
}
