// Kpara_WIR_CmPr (class 17057): the settings of the interactive wiring command, derived from PkObject
// directly. Its settings are a value table of 32-bit items addressed by item number (0 to 125) and a table
// of typed entries, each a list of texts or of numbers by its item number. Stored (big-endian):
//
//   value table             u32 count; i32 items      (124 items in the layout of format 1100)
//   array of 8-byte units   u32 count; items
//   array of string members u32 count; members
//   entry table             kpara_typed_table.h; texts at items 3-5, 48-68, 93, 96, 100, 103, 106, 109,
//                           111 and beyond 125, numbers elsewhere
//
// After loading the value table has exactly 126 items, the 8-byte array 4 and the entry table 126 entries,
// and objects of older versions get the defaults of later ones (Upgrade). The viewer reads bit 0 of item 20
// (GetFlag20) as a setting of its wire-bond layer.
#pragma once

#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_typed_table.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class Kpara_WIR_CmPr final : public PkObject {
    PK_PERSISTENT_CLASS(Kpara_WIR_CmPr, KparaClassWirCmPr)

public:
    static constexpr std::int32_t kItemCount = 126;
    static constexpr std::int32_t kPairCount = 4;
    // The value table of the layout of format 1100.
    static constexpr std::int32_t kOldItemCount = 124;
    static constexpr std::int32_t kOldVersion = 1100;

    Kpara_WIR_CmPr() = default;
    explicit Kpara_WIR_CmPr(PkArchive& archive);

    // Writes the 1100 layout when the object's stored version is 1100 (the object stays as it is).
    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    static KparaEntryKind KindOf(std::int32_t item);
    // Bit 0 of item 20 (0 when the table is shorter); a plain read.
    int GetFlag20() const;
    // The entry of an item, or null when it is absent; a plain read.
    const KparaTypedEntry* FindEntry(std::int32_t item) const { return m_entries.At(item); }
    // The entry of an item from 0 to 125, made empty when absent (the object then marked modified); null
    // for another item (20004 pushed) or when the heap has no room. A caller that changes the entry marks the
    // object modified itself.
    KparaTypedEntry* GetEntryArray(std::int32_t item);

    KlayWordArray& Values() { return m_values; }
    const KlayWordArray& Values() const { return m_values; }
    KrulPairArray& Pairs() { return m_pairs; }
    KlayStringArray& Texts() { return m_texts; }
    KparaTypedTable& Entries() { return m_entries; }

private:
    void Upgrade();

    KlayWordArray m_values;
    KrulPairArray m_pairs;
    KlayStringArray m_texts;
    KparaTypedTable m_entries{&KindOf};
};
