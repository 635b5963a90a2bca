// KparaLayParam (class 17073, parameter kind 9): the layout parameter table of a design, an object of a
// parameter root's list. Stored after the KparaParaBase part (big-endian, no version branch):
//
//   array of i32            u32 count; items
//   array of 8-byte units   u32 count; items
//   array of string members u32 count; members
//   entry table             kpara_typed_table.h: u32 count (at most 114); per entry u32 presence and the
//                           entry's array, whose kind the index fixes:
//     words  0, 1, 3-7, 9, 10, 12-15, 20-71 every third from 20, 77, 80, 83, 86, 89-111   (58 entries)
//     texts  2, 8, 16-19, the two after each of those words in 20-73 and 77-88, 74-76, 112, 113   (55)
//     pairs  11                                                                             (1)
//
// A table of more than 114 entries has no kind for the rest and is refused as a damaged image. Reading an
// entry never marks the object modified; making an absent one does.
#pragma once

#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_para_base.h"
#include "model/params/kpara_typed_table.h"

#include <cstdint>

class KparaLayParam final : public KparaParaBase {
    PK_PERSISTENT_CLASS(KparaLayParam, KparaClassLayParam)

public:
    static constexpr std::int32_t kEntryCount = 114;

    KparaLayParam() = default;
    explicit KparaLayParam(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    std::int32_t GetParamKind() const override { return KparaKindLayParam; }
    // Takes the three arrays and every entry present in the other table (made here when absent; entries the
    // other lacks stay); marks this object modified. 0 and nothing changed for another kind.
    int CopyFrom(KparaParaBase* other) override;

    // The kind of the entry of an index from 0 to 113.
    static KparaEntryKind KindOf(std::int32_t index);
    // The entry of an index, or null when it is absent; a plain read.
    const KparaTypedEntry* FindEntry(std::int32_t index) const { return m_entries.At(index); }
    // The entry of an index from 0 to 113, made empty when absent (the table grown with absent entries up to
    // it, the object then marked modified); null for another index (20004 pushed) or when the heap has no
    // room. A caller that changes the entry's items marks the object modified itself.
    KparaTypedEntry* GetEntry(std::int32_t index);

    const KparaTypedTable& Entries() const { return m_entries; }
    KlayWordArray& Words() { return m_words; }
    KrulPairArray& Pairs() { return m_pairs; }
    KlayStringArray& Texts() { return m_texts; }

private:
    KlayWordArray m_words;
    KrulPairArray m_pairs;
    KlayStringArray m_texts;
    KparaTypedTable m_entries{&KindOf};
};
