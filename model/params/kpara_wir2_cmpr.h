// Kpara_WIR2_CmPr (class 17067): the parameters of the second wiring command, derived from PkObject
// directly: an integer table, a real table, a text table, a table of typed entries and a list of records.
// Stored (big-endian):
//
//   integer table           u32 count; i32 items                (319 items in the layout of format 1100)
//   real table              u32 count; f64 items, 8-byte units
//   text table              u32 count; string members           (56 in the 1100 layout)
//   typed table             kpara_typed_table.h                 (90 entries in the 1100 layout); reals at
//                           entry 29, numbers at the entries listed in KindOf, texts elsewhere (16 and
//                           every entry beyond 92 included)
//   record array            u32 count; records of 26 bytes: i16 f1, f2, f3; i32 f4, f5, f6; i16 f7, f8,
//                           f9, f10   (only in objects of version 802 or later)
//
// After loading the integer table has 333 items, the real table 25 and the typed table 93 entries, and an
// object of an older version has every default that the later versions introduced (Upgrade). The 1100
// layout item 205 holds at most 7 (a larger value is written 0). Item 20 of the integer table answers the
// wiring flag as the first wiring parameters do (GetFlag20).
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_typed_table.h"
#include "objectdb/pk_object.h"

#include <cstdint>

struct KparaWir2Record {
    std::int16_t f1 = 0, f2 = 0, f3 = 0;
    std::int32_t f4 = 0, f5 = 0, f6 = 0;
    std::int16_t f7 = 64, f8 = 0, f9 = 0, f10 = 0;

    bool operator==(const KparaWir2Record&) const = default;
};

class Kpara_WIR2_CmPr final : public PkObject {
    PK_PERSISTENT_CLASS(Kpara_WIR2_CmPr, KparaClassWir2CmPr)

public:
    static constexpr std::int32_t kIntCount = 333;
    static constexpr std::int32_t kRealCount = 25;
    static constexpr std::int32_t kEntryCount = 93;
    // The layout of format 1100.
    static constexpr std::int32_t kOldVersion = 1100;
    static constexpr std::int32_t kOldIntCount = 319;
    static constexpr std::int32_t kOldTextCount = 56;
    static constexpr std::int32_t kOldEntryCount = 90;
    // The first version that stores the record array.
    static constexpr std::int32_t kRecordsVersion = 802;

    Kpara_WIR2_CmPr() = default;
    explicit Kpara_WIR2_CmPr(PkArchive& archive);

    // Writes the 1100 layout when the object's stored version is 1100 (the object stays as it is).
    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    static KparaEntryKind KindOf(std::int32_t index);
    // Bit 0 of integer item 20 (0 when the table is shorter); a plain read.
    int GetFlag20() const;
    // The entry of an index, or null when it is absent; a plain read.
    const KparaTypedEntry* FindEntry(std::int32_t index) const { return m_entries.At(index); }
    // The entry of an index from 0 to 44 or 51 to 92, made empty when absent (the object then marked
    // modified); null for another index (20004 pushed) or when the heap has no room.
    KparaTypedEntry* GetEntry(std::int32_t index);

    double RealAt(std::int32_t i) const;
    void SetRealAt(std::int32_t i, double value);

    KlayWordArray& Ints() { return m_ints; }
    KrulPairArray& Reals() { return m_reals; }
    KlayStringArray& Texts() { return m_texts; }
    KparaTypedTable& Entries() { return m_entries; }
    KlayHeapArray<KparaWir2Record>& Records() { return m_records; }

private:
    void Upgrade();
    void WriteOldInts(PkArchive& archive) const;
    void WriteTexts(PkArchive& archive, std::int32_t count) const;

    KlayWordArray m_ints;
    KrulPairArray m_reals;
    KlayStringArray m_texts;
    KparaTypedTable m_entries{&KindOf};
    KlayHeapArray<KparaWir2Record> m_records;
};
