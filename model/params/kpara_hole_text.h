// The hole-text settings: KparaHoleTextTable (class 17017, parameter kind 8), an owning table of a
// parameter root's list (kpara_owning_table.h), and its entries KparaHoleText (class 17070, derived from
// PkObject directly), the settings of the texts placed at holes. An entry is stored (big-endian):
//
//   #   member          default of a new entry
//   1   i32             6
//   2   i32             -1
//   3   4 × u8          255, 0, 0, 0
//   4   i32             -1
//   5   i16             -1
//   6   i16             -1
//   7-9 3 × i32         100000 each
//   10  string member   "" (stored 00 01 00)
//   11  i32             1
//   12  i32             0
//   13-15 3 string members   "" each: only in objects of version 1201 or later; an older object gets
//                            three empty texts, and one written in the layout of format 1100 leaves them out
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"
#include "model/params/kpara_owning_table.h"

#include <array>
#include <cstdint>

class KparaHoleText final : public KparaFlatObject<"2i 4b i 2h 3i t 2i"> {
    PK_PERSISTENT_CLASS(KparaHoleText, KparaClassHoleText)

public:
    // The first version that stores members 13 to 15, and the older layout written again.
    static constexpr std::int32_t kTailVersion = 1201;
    static constexpr std::int32_t kOldVersion = 1100;

    // A new entry with the defaults above.
    KparaHoleText();
    explicit KparaHoleText(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // Marks this entry modified and copies members 1 to 15 of another one, texts as text.
    void CopyValues(KparaHoleText& other);

    // Members 13 to 15.
    std::array<KlayString, 3>& Tail() { return m_tail; }
    const std::array<KlayString, 3>& Tail() const { return m_tail; }

private:
    std::array<KlayString, 3> m_tail;
};

class KparaHoleTextTable final : public KparaOwningTable {
    PK_PERSISTENT_CLASS(KparaHoleTextTable, KparaClassHoleTextTable)

public:
    using KparaOwningTable::KparaOwningTable;

    std::int32_t GetParamKind() const override { return KparaKindHoleTextTable; }
    // Deletes this table's entries, then makes one new entry for each of the other's and copies its values
    // (an entry missing there keeps the defaults). 0 and nothing changed for another kind.
    int CopyFrom(KparaParaBase* other) override;
    // Appends a new entry with the defaults; null when the database has no room.
    KparaHoleText* AddEntry();

    KparaHoleText* EntryAt(std::int32_t i) const { return EntryAs<KparaHoleText>(i); }
};
