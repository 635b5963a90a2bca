// Keyed geometry lists: see klay_keyed_geo_list.h.
#include "model/layout/klay_keyed_geo_list.h"

#include "model/layout/klay_geo_list.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_mem_heap.h"

// Copies, frees and stores a keyed entry that points to a separately allocated geometry list. Copy
// and Read set the pointer without freeing a list already held, so the entry has to be empty
// before either is called.
bool KlayKeyedGeoList::Copy(const KlayKeyedGeoList& source, PkMemHeap* heap)
{
    key = source.key;
    byte1 = 0;
    byte2 = 0;
    if (!source.list)
        return true;
    list = KlayGeoList::New(heap);
    // False also when no list could be allocated.
    return list && list->Copy(*source.list);
}

void KlayKeyedGeoList::Release()
{
    KlayGeoList::Delete(list);
    list = nullptr;
}

void KlayKeyedGeoList::Discard()
{
    // Returns only the block to the heap it came from; the shapes inside are not released.
    if (list)
        PkMemHeap::Of(list)->Free(list);
    list = nullptr;
}

void KlayKeyedGeoList::Write(PkArchive& archive) const
{
    archive.WriteBe<std::int16_t>(key);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
    KlayGeoList::WriteOptional(archive, list);
}

void KlayKeyedGeoList::Read(PkArchive& archive)
{
    key = archive.ReadBe<std::int16_t>();
    byte1 = archive.ReadBe<std::uint8_t>();
    byte2 = archive.ReadBe<std::uint8_t>();
    list = KlayGeoList::ReadOptional(archive);
}
