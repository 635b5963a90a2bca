// KparaSICheck (class 17063, parameter kind 4): the SI-check settings of a design, a flat parameter object
// of the root's list (kpara_flat_object.h). Stored after the KparaParaBase part, no version branch:
//
//   5 i32; string member; 6 i32; array of string members (the string list); 2 string members; 3 i32;
//   3 string members; 39 doubles (8 bytes each, big-endian as one unit)
//
// The values mean nothing to this system; they are copied and written back unchanged.
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

class KparaSICheck final : public KparaFlatParam<"5i t 6i l 2t 3i 3t 39d", KparaKindSICheck> {
    PK_PERSISTENT_CLASS(KparaSICheck, KparaClassSICheck)

public:
    using KparaFlatParam::KparaFlatParam;

    // Fills the caller's array with copies of the string list.
    void GetStringList(KlayStringArray& result) const;
    // Marks the object modified, makes the string list a copy of the array, then frees the array.
    void SetStringList(KlayStringArray& strings);
};
