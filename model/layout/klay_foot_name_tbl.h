// KlayFootNameTbl (class 12028): the table through which the pad manager, the padstack manager, the padstack
// group manager and the footprint manager number their names (1-based). It is a string table
// (klay_string_tbl.h) in form and storage; it adds its own FindOrAdd, which reuses empty entries and holds
// at most 65534 names.
#pragma once

#include "model/layout/klay_string_tbl.h"

class KlayFootNameTbl : public KlayStringTbl {
    PK_PERSISTENT_CLASS(KlayFootNameTbl, KlayClassFootNameTbl)

public:
    static constexpr std::int32_t kMaxNames = 65534;

    KlayFootNameTbl() = default;
    explicit KlayFootNameTbl(PkArchive& archive) : KlayStringTbl(archive) {}

    // Marks the table modified; the number of an equal entry (an absent text equals an empty name), else of
    // the first empty entry, which takes the name, else of a new last entry. 0 after posting 20015 when the
    // table is full (or the heap has no room).
    std::int32_t FindOrAdd(const char* name);
    // The text of a number, null for 0, a number above the count and an empty text.
    const char* NameText(std::int32_t number) const;
    std::int32_t PageTableCapacity() const { return PageCapacity(); }
};
