// The CAM command parameters: flat records (kpara_flat_object.h) derived from PkObject directly, holding
// the settings of the CAM panel, the common CAM command, CAM generation and artwork. No version branch;
// every value is written back as it was read. The common command parameter owns the objects of its seven
// references: deleting it deletes them, the five trailing ones first, then the two leading ones.
//
//   class                  id      members in stored order                             bytes, null text
//   KparaCamPnlParam       17011   int; text; int; pair; int; short; byte; byte        26
//   KparaCamComCmdParam    17004   2 ref; 10 int; double; 4 int; double; 2 int;       118
//                                  double; 5 ref; text
//   KparaCamCamParam       17003   int                                                 4
//   KparaCamArtParam       17002   int; short; byte; byte                              8
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_OBJECT(KparaCamPnlParam, KparaClassCamPnlParam, "i t i 2i i h 2b");
KPARA_OWNING_OBJECT(KparaCamComCmdParam, KparaClassCamComCmdParam, "2r 10i d 4i d 2i d 5r t", 2);
KPARA_FLAT_OBJECT(KparaCamCamParam, KparaClassCamCamParam, "i");
KPARA_FLAT_OBJECT(KparaCamArtParam, KparaClassCamArtParam, "i h 2b");
