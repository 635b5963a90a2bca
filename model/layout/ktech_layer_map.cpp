// The technology's layer map: see ktech_layer_map.h.
#include "model/layout/ktech_layer_map.h"

#include "model/layout/klay_heap_object.h"
#include "objectdb/pk_archive.h"

// Holds a list of map entries, each pairing one footprint layer with its board layers, and moves
// it to and from the archive. The map owns the entries, so FreeEntries deletes them before it
// frees the array of pointers. A slot may be null and keeps its position through loading and
// writing. AddEntry makes an entry without board layers, which AddBoardLayer then adds one at a
// time.
KtechLayerMap::KtechLayerMap(PkArchive& archive) : KlayObject(archive)
{
    // The destructor does not run when a constructor throws, so the entries made so far are freed
    // in the catch below.
    try {
        // 4 bytes is the least an entry takes, the flag of a null slot.
        const std::uint32_t count = archive.ReadCount(4);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The slot is added before its flag is read, so flags 1, 0, 1 give three slots with
            // the middle one null.
            if (!m_entries.AppendDefault(1))
                archive.Corrupt();
            if (archive.ReadBe<std::uint32_t>() == 0)
                continue;
            auto* entry = KlayHeapNew<KtechLayerMapEntry>(PkMemHeap::Of(this));
            if (!entry)
                archive.Corrupt();
            // The entry goes into its slot before its references are read, so that FreeEntries
            // finds it if a read throws.
            m_entries[m_entries.Count() - 1] = entry;
            entry->map = this;
            KrulReadRef(archive, entry->footLayer);
            KrulReadRefArray(archive, entry->boardLayers);
        }
    } catch (...) {
        FreeEntries();
        throw;
    }
}

KtechLayerMap::~KtechLayerMap()
{
    FreeEntries();
}

void KtechLayerMap::FreeEntries()
{
    for (std::int32_t i = 0; i < m_entries.Count(); ++i)
        KlayHeapDelete(m_entries[i]);
    m_entries.Free();
}

void KtechLayerMap::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_entries.Count());
    for (std::int32_t i = 0; i < m_entries.Count(); ++i) {
        const KtechLayerMapEntry* entry = m_entries[i];
        archive.WriteBe<std::uint32_t>(entry ? 1 : 0);
        if (!entry)
            continue;
        KlayWriteRef(archive, entry->footLayer);
        KrulWriteRefArray(archive, entry->boardLayers);
    }
}

KtechLayerMapEntry* KtechLayerMap::EntryAt(std::int32_t i) const
{
    return i >= 0 && i < m_entries.Count() ? m_entries[i] : nullptr;
}

KtechLayerMapEntry* KtechLayerMap::AddEntry(const PkObject* footLayer)
{
    SetModified();
    auto* entry = KlayHeapNew<KtechLayerMapEntry>(PkMemHeap::Of(this));
    // The steps that can fail come before the entry is put in a slot, so deleting it leaves no
    // stale pointer in m_entries.
    if (!entry || !entry->boardLayers.Reserve(kReservedBoardLayers) || !m_entries.AppendDefault(1)) {
        KlayHeapDelete(entry);
        return nullptr;
    }
    entry->footLayer.Assign(footLayer);
    entry->map = this;
    m_entries[m_entries.Count() - 1] = entry;
    return entry;
}

bool KtechLayerMap::AddNullEntry()
{
    SetModified();
    return m_entries.AppendDefault(1);
}

bool KtechLayerMap::AddBoardLayer(KtechLayerMapEntry* entry, const PkObject* boardLayer)
{
    SetModified();
    if (!entry->boardLayers.AppendNull(1))
        return false;
    entry->boardLayers.SetEntryAt(entry->boardLayers.Count() - 1, boardLayer ? boardLayer->GetRodEntry() : nullptr);
    return true;
}
