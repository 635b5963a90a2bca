// The CAM drawing definitions: flat records (kpara_flat_object.h) derived from PkObject directly, holding
// the settings of texts, symbols, radius dimensions, leaders, dimensions, angle and linear dimensions of
// CAM drawings. No version branch, no downgrade report; every value is written back as it was read, a
// double as one 8-byte big-endian unit. The dimension parameter of the same family, which knows the older
// format 1100, is KparaDimParameter (kpara_dim_parameter.h).
//
//   class                  id      members in stored order                 layout          bytes
//   KparaCamDefText        17010   4 byte; 8 int; 2 short; 2 double        4b 8i 2h 2d     56
//   KparaCamDefSymbol      17009   8 byte; 2 double                        8b 2d           24
//   KparaCamDefDimRadius   17008   int                                     i               4
//   KparaCamDefLeader      17007   2 int; double; int; 4 byte              2i d i 4b       24
//   KparaCamDefDimension   17006   10 int; 4 byte; 7 int; 2 short          10i 4b 7i 2h    76
//   KparaCamDefDimAngle    17005   5 int                                   5i              20
//   KparaCamDefDimLinear   17030   8 int                                   8i              32
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_OBJECT(KparaCamDefText, KparaClassCamDefText, "4b 8i 2h 2d");
KPARA_FLAT_OBJECT(KparaCamDefSymbol, KparaClassCamDefSymbol, "8b 2d");
KPARA_FLAT_OBJECT(KparaCamDefDimRadius, KparaClassCamDefDimRadius, "i");
KPARA_FLAT_OBJECT(KparaCamDefLeader, KparaClassCamDefLeader, "2i d i 4b");
KPARA_FLAT_OBJECT(KparaCamDefDimension, KparaClassCamDefDimension, "10i 4b 7i 2h");
KPARA_FLAT_OBJECT(KparaCamDefDimAngle, KparaClassCamDefDimAngle, "5i");
KPARA_FLAT_OBJECT(KparaCamDefDimLinear, KparaClassCamDefDimLinear, "8i");
