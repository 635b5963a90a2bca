// KparaFlexArt (class 17072, parameter kind 10): the flexible-artwork parameters, a flat parameter object
// of the root's list (kpara_flat_object.h). Stored after the KparaParaBase part, no version branch:
//
//   string list 0 (array of string members); 11 i32; string lists 1 to 8; i32; string member; 10 i32;
//   5 string members; 5 doubles (8 bytes each, big-endian as one unit)
//
// The values mean nothing to this system; they are copied and written back unchanged.
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

class KparaFlexArt final : public KparaFlatParam<"l 11i 8l i t 10i 5t 5d", KparaKindFlexArt> {
    PK_PERSISTENT_CLASS(KparaFlexArt, KparaClassFlexArt)

public:
    static constexpr int kListCount = 9;

    using KparaFlatParam::KparaFlatParam;

    // Fills the caller's array with copies of string list 0 to 8; false (and 20004 pushed) for another
    // list number.
    bool GetList(int list, KlayStringArray& result) const;
    // Marks the object modified, makes the list a copy of the array, then frees the array; false (and
    // 20004 pushed, the array kept) for another list number.
    bool SetList(int list, KlayStringArray& strings);
};
