// The command parameter objects: the settings of the interactive commands of the layout editor, one class
// per command (the letters of the name name the command). Each is a flat record derived from PkObject
// directly (kpara_flat_object.h): no base part, no version branch, no downgrade report, no reference. The
// values mean nothing to this system; they load with the design and are written back unchanged. Stored
// members in order (layout letters of kpara_fields.h: i i32, h i16, b u8, d 8-byte double, t string member):
//
//   class            id      layout                        bytes with null texts
//   Kpara_WT_Comm    17037   2i                            8
//   Kpara_IL_CmPr    17038   2i d 2i 2d 6i 2t 6i           92
//   Kpara_IS_CmPr    17039   21i 4b 2d                     104
//   Kpara_WM_CmPr    17040   i t i t i                     16
//   Kpara_HG_CmPr    17041   3i                            12
//   Kpara_OP_CmPr    17042   8i                            32
//   Kpara_MV_CmPr    17043   3i                            12
//   Kpara_ER_CmPr    17044   3i                            12
//   Kpara_RQ_CmPr    17045   9i                            36
//   Kpara_DC_CmPr    17046   23i                           92
//   Kpara_EV_CmPr    17047   3i t 2i                       22
//   Kpara_WA_CmPr    17048   22i 5d                        128
//   Kpara_AT_CmPr    17049   3i                            12
//   Kpara_FO_CmPr    17050   8i                            32
//   Kpara_AR_CmPr    17051   4i                            16
//   Kpara_SIC_CmPr   17052   7i                            28
//   Kpara_LC_CmPr    17053   4i                            16
//   Kpara_IB_CmPr    17054   4i                            16
//   Kpara_PR_CmPr    17055   i                             4
//   Kpara_CP_CmPr    17056   i 2h 5i                       28
//
// The wiring command parameters, which keep a typed value table, are Kpara_WIR_CmPr (kpara_wir_cmpr.h).
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_flat_object.h"

KPARA_FLAT_OBJECT(Kpara_WT_Comm, KparaClassWtComm, "2i");
KPARA_FLAT_OBJECT(Kpara_IL_CmPr, KparaClassIlCmPr, "2i d 2i 2d 6i 2t 6i");
KPARA_FLAT_OBJECT(Kpara_IS_CmPr, KparaClassIsCmPr, "21i 4b 2d");
KPARA_FLAT_OBJECT(Kpara_WM_CmPr, KparaClassWmCmPr, "i t i t i");
KPARA_FLAT_OBJECT(Kpara_HG_CmPr, KparaClassHgCmPr, "3i");
KPARA_FLAT_OBJECT(Kpara_OP_CmPr, KparaClassOpCmPr, "8i");
KPARA_FLAT_OBJECT(Kpara_MV_CmPr, KparaClassMvCmPr, "3i");
KPARA_FLAT_OBJECT(Kpara_ER_CmPr, KparaClassErCmPr, "3i");
KPARA_FLAT_OBJECT(Kpara_RQ_CmPr, KparaClassRqCmPr, "9i");
KPARA_FLAT_OBJECT(Kpara_DC_CmPr, KparaClassDcCmPr, "23i");
KPARA_FLAT_OBJECT(Kpara_EV_CmPr, KparaClassEvCmPr, "3i t 2i");
KPARA_FLAT_OBJECT(Kpara_WA_CmPr, KparaClassWaCmPr, "22i 5d");
KPARA_FLAT_OBJECT(Kpara_AT_CmPr, KparaClassAtCmPr, "3i");
KPARA_FLAT_OBJECT(Kpara_FO_CmPr, KparaClassFoCmPr, "8i");
KPARA_FLAT_OBJECT(Kpara_AR_CmPr, KparaClassArCmPr, "4i");
KPARA_FLAT_OBJECT(Kpara_SIC_CmPr, KparaClassSicCmPr, "7i");
KPARA_FLAT_OBJECT(Kpara_LC_CmPr, KparaClassLcCmPr, "4i");
KPARA_FLAT_OBJECT(Kpara_IB_CmPr, KparaClassIbCmPr, "4i");
KPARA_FLAT_OBJECT(Kpara_PR_CmPr, KparaClassPrCmPr, "i");
KPARA_FLAT_OBJECT(Kpara_CP_CmPr, KparaClassCpCmPr, "i 2h 5i");
