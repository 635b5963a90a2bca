// Flat parameter objects of a parameter root's list (kpara_flat_object.h): the KparaParaBase part
// (properties and list links), then the members in one fixed order; no version branch, no downgrade
// report. CopyFrom takes every member from an object of the same kind, except the four bytes of the second
// SI-check parameters, which stay.
//
//   class            id      kind  members after the base part                         layout
//   KparaWirNetEdt   17079   2     2 int                                               2i
//   KparaThermal     17077   3     23 int; 2 text; 3 int; 3 text; 17 double           23i 2t 3i 3t 17d
//   KparaPlot        17076   5     int; 3 text; 2 int; 6 text; 3 int; text; int;     (below)
//                                  7 text; 2 int; 6 text; 2 int; 6 text; 2 int;
//                                  6 text; 2 int; 2 text  (15 int, 37 text)
//   KparaSICheck2    17080   11    8 int; 4 byte; 8 double                             8i 4b 8d
//
// The SI-check parameters (kind 4), the flexible artwork (10) and the other kinds have classes of their
// own.
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_PARAM(KparaWirNetEdt, KparaClassWirNetEdt, "2i", KparaKindWirNetEdt);
KPARA_FLAT_PARAM(KparaThermal, KparaClassThermal, "23i 2t 3i 3t 17d", KparaKindThermal);
KPARA_FLAT_PARAM(KparaPlot, KparaClassPlot, "i 3t 2i 6t 3i t i 7t 2i 6t 2i 6t 2i 6t 2i 2t", KparaKindPlot);
KPARA_FLAT_PARAM(KparaSICheck2, KparaClassSICheck2, "8i 4b 8d", KparaKindSICheck2, KparaKeepBytes);
