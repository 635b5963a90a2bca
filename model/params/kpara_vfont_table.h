// KparaVFontTable (class 17078, parameter kind 6): the vector-font table of a design, a flat parameter
// object of the root's list (kpara_flat_object.h) of one member, stored after the KparaParaBase part:
//
//   array of string members (u32 count; members): the font table
//
// Copying takes the first ten fonts only.
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

class KparaVFontTable final : public KparaFlatParam<"l", KparaKindVFontTable> {
    PK_PERSISTENT_CLASS(KparaVFontTable, KparaClassVFontTable)

public:
    static constexpr std::int32_t kCopiedFonts = 10;

    using KparaFlatParam::KparaFlatParam;

    // Marks this object modified; then, for another vector-font table, grows this table to at least ten
    // fonts and makes fonts 0 to 9 copies of the other's (null where the other has fewer); fonts from 10 on
    // stay. Returns 1, or 0 for this object itself or an object of another class. The other table stays
    // as it is.
    int CopyFrom(KparaParaBase* other) override;

    KlayStringArray& Fonts() { return Values().textLists[0]; }
    const KlayStringArray& Fonts() const { return Values().textLists[0]; }
};
