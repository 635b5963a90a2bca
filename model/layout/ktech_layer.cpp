// The bases of the technology's layers: see ktech_layer.h.
#include "model/layout/ktech_layer.h"

#include "model/layout/klay_fault.h"
#include "model/layout/ktech_layer_map.h"
#include "objectdb/pk_archive.h"

// Finds the map entry that names a layer, and keeps the three references of a board layer. The
// search compares rod entries instead of object pointers. The setters mark the object modified
// before they change a reference.
KtechLayerMapEntry* KtechLayer::FindMapEntry(const KtechLayerMap* map) const
{
    if (!map || (!IsFootLayer() && !IsBoardLayer()))
        return nullptr;
    const PkRodEntry* self = GetRodEntry();
    for (std::int32_t i = 0; i < map->EntryCount(); ++i) {
        KtechLayerMapEntry* entry = map->EntryAt(i);
        if (!entry)
            continue;
        // A footprint layer is matched by footLayer alone, so the board layers of the entry are
        // not searched for it.
        if (IsFootLayer()) {
            if (entry->footLayer.Entry() == self)
                return entry;
            continue;
        }
        // The first match wins: if entries 0 and 2 both list this layer, entry 0 is returned.
        for (std::int32_t j = 0; j < entry->boardLayers.Count(); ++j)
            if (entry->boardLayers.EntryAt(j) == self)
                return entry;
    }
    return nullptr;
}

KtechBoardLayer::KtechBoardLayer(PkArchive& archive) : KtechLayer(archive)
{
    // This order is the stored order and must stay the same as in Write.
    for (KlayRef* ref : {&m_layoutLayer, &m_companion, &m_third})
        KrulReadRef(archive, *ref);
}

void KtechBoardLayer::Write(PkArchive& archive)
{
    KtechLayer::Write(archive);
    for (const KlayRef* ref : {&m_layoutLayer, &m_companion, &m_third})
        KlayWriteRef(archive, *ref);
}

int KtechBoardLayer::SetLayoutLayer(const PkObject* layer)
{
    SetModified();
    m_layoutLayer.Assign(layer);
    return 1;
}

KtechLayer* KtechBoardLayer::GetCompanion() const
{
    return KlayExpectClass<KtechLayer>(m_companion.Get(), this);
}

void KtechBoardLayer::SetCompanion(const KtechLayer* companion)
{
    SetModified();
    m_companion.Assign(companion);
}
