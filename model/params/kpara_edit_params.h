// The component selection, insert and erase parameters: flat records (kpara_flat_object.h) derived from
// PkObject directly. No version branch; every value is written back as it was read. The selection
// parameters own their texts and their two lists (a list of numbers and a list of texts).
//
//   class                  id      members in stored order                             bytes, null texts
//   KparaCompSelectParam   17066   int; 3 text; 2 int; 2 short; 3 text; 2 int;       48, empty lists
//                                  2 short; number list; text list
//   KparaInsSfPr           17033   5 int                                               20
//   KparaErasePr           17034   int                                                 4
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_OBJECT(KparaCompSelectParam, KparaClassCompSelectParam, "i 3t 2i 2h 3t 2i 2h w l");
KPARA_FLAT_OBJECT(KparaInsSfPr, KparaClassInsSfPr, "5i");
KPARA_FLAT_OBJECT(KparaErasePr, KparaClassErasePr, "i");
