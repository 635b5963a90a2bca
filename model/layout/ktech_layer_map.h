// KtechLayerMap (class 13004): how the footprint layers of the technology map onto its board layers. Each
// entry names one footprint layer and the board layers that footprint shapes on it go to; an entry may be
// null (stored so, skipped by look-ups). Entries live in the heap of the map's database. Stored after the
// object header (big-endian; the map has no property list):
//
//   u32 entry count N; N times: u32 presence word, 0 for a null entry (nothing follows), otherwise (written
//   as 1) the footprint layer (object id, -1 for none) and the board layers (u32 count n, n object ids)
//
// A new entry reserves room for 256 board layers; a stored entry is sized by its stored count, so a file
// never makes the map reserve more than the file holds.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"

class KtechLayerMap;

struct KtechLayerMapEntry {
    KlayRef footLayer;
    KlayWordArray boardLayers;   // references (directory entries)
    KtechLayerMap* map = nullptr;
};

class KtechLayerMap : public KlayObject {
    PK_PERSISTENT_CLASS(KtechLayerMap, KtechClassLayerMap)

public:
    static constexpr std::int32_t kReservedBoardLayers = 256;

    KtechLayerMap() = default;
    explicit KtechLayerMap(PkArchive& archive);
    // Frees every entry, then the entry array.
    ~KtechLayerMap() override;

    void Write(PkArchive& archive) override;

    std::int32_t EntryCount() const { return m_entries.Count(); }
    // The entry at an index (null for a null entry or an index outside the array).
    KtechLayerMapEntry* EntryAt(std::int32_t i) const;
    // Appends an entry for a footprint layer (marks modified); null when the heap has no room.
    KtechLayerMapEntry* AddEntry(const PkObject* footLayer);
    // Appends a null entry (marks modified); false when the heap has no room.
    bool AddNullEntry();
    // Appends a board layer to an entry of this map (marks modified); false when the heap has no room.
    bool AddBoardLayer(KtechLayerMapEntry* entry, const PkObject* boardLayer);

private:
    void FreeEntries();

    KlayHeapArray<KtechLayerMapEntry*> m_entries;
};
