// KlayKeyedGeoList: a geometry list under a 16-bit layer key, the entry of a padstack instance's extra lists
// (own shapes under layer keys that its padstack's optional pads do not have). Stored (big-endian):
//
//   i16 key (-1 in a new entry); u8 byte 1; u8 byte 2; the list as an optional list (klay_geo_list.h)
//
// The list block lives in the heap of the entry's database; the entry does not free it on its own: owners
// call Release (shapes and block) or Discard (block only).
#pragma once

#include <cstdint>

class KlayGeoList;
class PkArchive;
class PkMemHeap;

struct KlayKeyedGeoList {
    std::int16_t key = -1;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    KlayGeoList* list = nullptr;

    // The key and a new list (in `heap`) with copies of the source's shapes; the two bytes stay 0. False
    // when a shape could not be copied (the copies made so far stay).
    bool Copy(const KlayKeyedGeoList& source, PkMemHeap* heap);
    void Release();
    void Discard();
    void Write(PkArchive& archive) const;
    void Read(PkArchive& archive);
};
