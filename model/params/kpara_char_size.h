// The character sizes: KparaCharSizeTable (class 17074, parameter kind 1), an owning table of a parameter
// root's list (kpara_owning_table.h), and its entries KparaCharSize (class 17014, derived from PkObject
// directly), named character sizes whose names are their 1-based positions. Resizing the table never
// removes entries below the tenth, and copying into it keeps at most ten. An entry is stored (big-endian):
//
//   #   member          default of a new entry
//   1   string member   the name: null until the table names it
//   2   i32             100000
//   3   i32             100000
//   4   i32             0
//   5   i32             0
//   6   i32             10000
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"
#include "model/params/kpara_owning_table.h"

#include <cstdint>

class KparaCharSize final : public KparaFlatObject<"t 5i"> {
    PK_PERSISTENT_CLASS(KparaCharSize, KparaClassCharSize)

public:
    // A new entry with the defaults above.
    KparaCharSize();
    using KparaFlatObject::KparaFlatObject;

    const KlayString& Name() const { return Values().texts[0]; }
    // Assigns the name and marks the entry modified when it differs from the text (null counting as
    // empty): 1; otherwise 0 and nothing changed.
    int SetName(const char* text);
};

class KparaCharSizeTable final : public KparaOwningTable {
    PK_PERSISTENT_CLASS(KparaCharSizeTable, KparaClassCharSizeTable)

public:
    // The table never shrinks below this many entries through SetSize.
    static constexpr std::int32_t kKeptEntries = 10;

    using KparaOwningTable::KparaOwningTable;

    std::int32_t GetParamKind() const override { return KparaKindCharSizeTable; }
    // Takes the names and values of the other table's entries (new entries made here as needed), then cuts
    // this table to ten entries when it holds more. 0 and nothing changed for another kind.
    int CopyFrom(KparaParaBase* other) override;
    // Grows the table to n entries (new ones with the defaults), or deletes the entries from n on when n is
    // at least ten; entries from the old count on are named by their 1-based positions.
    void SetSize(std::int32_t n);

    KparaCharSize* EntryAt(std::int32_t i) const { return EntryAs<KparaCharSize>(i); }

private:
    void AppendNew(std::int32_t n);
};
