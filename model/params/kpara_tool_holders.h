// The holders of layout command parameters and the CAM tools: flat records (kpara_flat_object.h) derived
// from PkObject directly. No version branch. The wiring and utility holders and the CAM tools own the
// objects of their references and delete them with themselves, in stored order (kpara_owned.h); the
// layout tool parameters name the wiring holder as their first reference, and the wiring holder's
// twenty-first reference names the wiring command parameters (kpara_lay_tools.h). The placement holder,
// which also keeps reference arrays, is KparaLayPlace (kpara_lay_place.h).
//
//   class           id      members in stored order                    bytes
//   KparaCdbTools   17013   int                                        4
//   KparaLayUtil    17035   2 references                               8
//   KparaLayWire    17036   22 references                              88
//   KparaCamTools   17012   int; reference; 5 int; 5 references       48
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_OBJECT(KparaCdbTools, KparaClassCdbTools, "i");
KPARA_OWNING_OBJECT(KparaLayUtil, KparaClassLayUtil, "2r");
KPARA_OWNING_OBJECT(KparaLayWire, KparaClassLayWire, "22r");
KPARA_OWNING_OBJECT(KparaCamTools, KparaClassCamTools, "i r 5i 5r");

// The wiring holder's reference to the wiring command parameters (the twenty-first).
inline constexpr int KparaLayWireWiringRef = 20;
