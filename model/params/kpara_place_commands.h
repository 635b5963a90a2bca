// The placement command parameters: flat records (kpara_flat_object.h) derived from PkObject directly,
// holding the settings of grid, expansion, component forming, area generation, editing and moving,
// jumpers, external placement, component moving and arranging. No version branch; every value is written
// back as it was read. A pair is two i32 kept together and stored first then second. The reference of
// the component-moving parameters only names its object: deleting the parameters leaves it alone.
//
//   class                  id      members in stored order                 layout          bytes, null texts
//   KparaPGridParam        17027   int; text; text; int; int; pair         i 2t 2i 2i      24
//   KparaPExpandParam      17028   text; pair                              t 2i            10
//   KparaFormCompParam     17020   5 int; 2 short                          5i 2h           24
//   KparaGeneAreaParam     17021   3 int                                   3i              12
//   KparaEditAreaParam     17022   int                                     i               4
//   KparaMoveAreaParam     17023   int; pair; short; byte; byte            i 2i h 2b       16
//   KparaJumperParam       17024   int; text; text; int                    i 2t i          12
//   KparaExPlaceParam      17025   5 int                                   5i              20
//   KparaMoveCompParam     17018   int; pair; reference; int; 4 short      i 2i r i 4h     28
//   KparaArrangeCompParam  17019   2 int                                   2i              8
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_OBJECT(KparaPGridParam, KparaClassPGridParam, "i 2t 2i 2i");
KPARA_FLAT_OBJECT(KparaPExpandParam, KparaClassPExpandParam, "t 2i");
KPARA_FLAT_OBJECT(KparaFormCompParam, KparaClassFormCompParam, "5i 2h");
KPARA_FLAT_OBJECT(KparaGeneAreaParam, KparaClassGeneAreaParam, "3i");
KPARA_FLAT_OBJECT(KparaEditAreaParam, KparaClassEditAreaParam, "i");
KPARA_FLAT_OBJECT(KparaMoveAreaParam, KparaClassMoveAreaParam, "i 2i h 2b");
KPARA_FLAT_OBJECT(KparaJumperParam, KparaClassJumperParam, "i 2t i");
KPARA_FLAT_OBJECT(KparaExPlaceParam, KparaClassExPlaceParam, "5i");
KPARA_FLAT_OBJECT(KparaMoveCompParam, KparaClassMoveCompParam, "i 2i r i 4h");
KPARA_FLAT_OBJECT(KparaArrangeCompParam, KparaClassArrangeCompParam, "2i");
