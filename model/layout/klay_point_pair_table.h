// KlayPointPairTable: a member record of the toeprint and of the logical board's null primitive: a 16-bit
// and a 32-bit value and a table of point-pair entries (kind, two points). Entries live in the heap of the
// owner's database, or in the process heap for a table without owner; their pointers in a word array.
// Stored form (big-endian):
//
//   i16 value; i32 value; u32 entry count n (at most 65535); n entries of five i32: kind, x1, y1, x2, y2
//
// A stored count above 65535 or beyond the rest of the image refuses the image; Add refuses a 65536th
// entry (20015, severity 3).
#pragma once

#include "model/layout/klay_word_array.h"

#include <cstdint>

class PkArchive;
class PkObject;

struct KlayPointPairEntry {
    std::int32_t kind = 1;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    PkObject* owner = nullptr;
};

class KlayPointPairTable {
public:
    static constexpr std::int32_t kMaxEntries = 65535;

    KlayPointPairTable() = default;
    KlayPointPairTable(const KlayPointPairTable&) = delete;
    KlayPointPairTable& operator=(const KlayPointPairTable&) = delete;

    // Values 0 and no entries; InitOne adds one entry of kind 1.
    void Init(PkObject* owner);
    void InitOne(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, PkObject* owner);
    // Appends an entry of kind 1; 0 after posting 20015 when the table is full or the heap has no room.
    int Add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Frees the entries, last to first, and the array.
    void Free();
    // A table read for an owner, in the owner's heap; a heap without room refuses the image.
    static KlayPointPairTable* ReadNew(PkArchive& archive, PkObject* owner);
    // Frees the entries and the table; the pointer becomes null.
    static void Delete(KlayPointPairTable*& table);

    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;

    std::int32_t Count() const { return m_entries.Count(); }
    const KlayPointPairEntry& Entry(std::int32_t i) const;
    KlayPointPairEntry& Entry(std::int32_t i);
    std::int16_t Value16() const { return m_value16; }
    std::int32_t Value32() const { return m_value32; }

private:
    PkMemHeap* EntryHeap() const;
    KlayPointPairEntry* NewEntry();

    std::int16_t m_value16 = 0;
    std::int32_t m_value32 = 0;
    KlayWordArray m_entries;   // KlayPointPairEntry pointers
    PkObject* m_owner = nullptr;
};
