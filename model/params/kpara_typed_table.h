// KparaTypedTable: the table of typed entries that the layout parameter table and the two wiring command
// parameter classes keep. An entry is absent or holds one array whose item kind is fixed by the entry's
// index (the owning class's kind function): 32-bit integers, string members or 8-byte items. Entries are
// allocated in the heap that owns the table. Stored form (big-endian):
//
//   u32 count n; then per entry: u32 presence (0 absent, any other value present; written 1), and when
//   present the entry's array by its kind:
//     words   u32 count m; m × i32                 (KparaWriteWordArray)
//     texts   u32 count m; m string members        (KparaWriteStringArray)
//     pairs   u32 count m; m × 8-byte unit         (KparaWritePairArray)
//
// A count that the image cannot hold (4 bytes at least an entry), or above the owner's limit, refuses the
// image. Writing may stop after the first entries or pad with absent ones (the older layouts of the
// wiring classes) without changing the table.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"

#include <cstdint>

class PkArchive;
class PkObject;

enum class KparaEntryKind : std::uint8_t { Words, Texts, Pairs };
using KparaEntryKindOf = KparaEntryKind (*)(std::int32_t index);

// A present entry: the array of its kind is used, the other two stay empty.
struct KparaTypedEntry {
    KlayWordArray words;
    KlayStringArray texts;
    KrulPairArray pairs;
};

class KparaTypedTable {
public:
    explicit KparaTypedTable(KparaEntryKindOf kindOf) : m_kindOf(kindOf) {}
    ~KparaTypedTable() { Free(); }
    KparaTypedTable(const KparaTypedTable&) = delete;
    KparaTypedTable& operator=(const KparaTypedTable&) = delete;

    std::int32_t Count() const { return m_entries.Count(); }
    KparaEntryKind KindOf(std::int32_t index) const { return m_kindOf(index); }
    // The entry of an index; null when it is absent or beyond the count.
    KparaTypedEntry* At(std::int32_t index) const;
    // The entry of an index, growing the table with absent entries up to it and making an empty entry when
    // it is absent (`created` tells which); null for a negative index or when the heap has no room.
    KparaTypedEntry* Obtain(std::int32_t index, bool* created = nullptr);
    // The entry of an index as Obtain makes it, the owner marked modified when the table changes (a
    // present entry is only handed out).
    KparaTypedEntry* ObtainFor(PkObject& owner, std::int32_t index);
    // Count := n; added entries are absent, entries from n on are freed.
    bool SetCount(std::int32_t n);
    // Makes the entry of an index (made when absent) a copy of another entry of the same kind.
    bool CopyEntry(std::int32_t index, const KparaTypedEntry& from);
    // Frees every entry and the table's storage.
    void Free();

    // Reads a stored table over this (empty) one; more than `maxCount` entries (when not -1) refuse the image.
    void Read(PkArchive& archive, std::int32_t maxCount = -1);
    // Writes `count` entries (-1: the table's count); entries beyond the table are written absent.
    void Write(PkArchive& archive, std::int32_t count = -1) const;

private:
    void FreeEntry(KparaTypedEntry* entry);

    KlayHeapArray<KparaTypedEntry*> m_entries;
    KparaEntryKindOf m_kindOf;
};
