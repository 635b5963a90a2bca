/* The C interface of the viewer core: display switches and properties (see khbv_api.h for the
 * conventions: with a null context a setter does nothing and a getter answers 0).
 *
 *   stored words  comments, pin numbers, object information, popup menus, user lines and labels, the
 *                 execution and selection modes, the ruler switch, the parameter-file switch, the
 *                 structure-assembly mode (the display unit: KhbvGetUnit and KhbvSetUnit of khbv_units.h);
 *                 the parameter-file switch turned on while a design is open reads nothing: a parameter
 *                 file that the open did not read stays as it is (a warning says so)
 *   overlays      cursor position, grid, scale and origin (display flags 1, 2, 4, 8)
 *   view          KhbvGetViewSettings / KhbvSetViewSettings: flip X, flip Y, reverse drawing order
 *   user drawing  KhbvAppendDrawingLine / KhbvDeleteDrawingLine, KhbvAppendDrawingLabel /
 *                 KhbvDeleteDrawingLabel (colours 0 to 151, line styles 0 to 3)
 *   layer groups  KhbvCreateVisLayerGroup / KhbvDeleteVisLayerGroup (-1 name taken or unknown, 0 saved,
 *                 1 not saved, 2 not saved to the parameter file that the open kept, as the core has
 *                 told the user), KhbvSelectVisLayerGroup, KhbvGetPredefVisLayerGroups,
 *                 KhbvGetUserVisLayerGroups
 *   panels        KhbvGetBoardAssembly, KhbvGetTargetBoardID, KhbvSetTargetBoardID (an empty name: no
 *                 target, every board listed)
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_SWITCHES_H
#define HBV_VIEWER_CORE_API_KHBV_API_SWITCHES_H

#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_search.h"

#ifdef __cplusplus
extern "C" {
#endif

int32_t KhbvIsCommentShown(KhbvContext* context);
void KhbvShowComment(KhbvContext* context, int32_t value);
int32_t KhbvIsPinNoShown(KhbvContext* context);
void KhbvShowPinNo(KhbvContext* context, int32_t value);
int32_t KhbvIsObjectInfoShown(KhbvContext* context);
void KhbvShowObjectInfo(KhbvContext* context, int32_t value);
int32_t KhbvIsPopupMenuShown(KhbvContext* context);
void KhbvSetPopupMenuShown(KhbvContext* context, int32_t value);
int32_t KhbvIsLineShown(KhbvContext* context);
void KhbvShowLine(KhbvContext* context, int32_t value);
int32_t KhbvIsLabelShown(KhbvContext* context);
void KhbvShowLabel(KhbvContext* context, int32_t value);
int32_t KhbvGetExecutionMode(KhbvContext* context);
void KhbvSetExecutionMode(KhbvContext* context, int32_t value);
int32_t KhbvGetSelectMode(KhbvContext* context);
void KhbvSetSelectMode(KhbvContext* context, int32_t value);
int32_t KhbvIsRulerEnabled(KhbvContext* context);
void KhbvSetEnableRuler(KhbvContext* context, int32_t value);
int32_t KhbvGetUseParamFile(KhbvContext* context);
void KhbvSetUseParamFile(KhbvContext* context, int32_t value);
int32_t KhbvGetStructureAssyMode(KhbvContext* context);
void KhbvSetStructureAssyMode(KhbvContext* context, int32_t value);

int32_t KhbvIsCursorPosShown(KhbvContext* context);
void KhbvShowCursorPos(KhbvContext* context, int32_t value);
int32_t KhbvIsGridShown(KhbvContext* context);
void KhbvShowGrid(KhbvContext* context, int32_t value);
int32_t KhbvIsScaleShown(KhbvContext* context);
void KhbvShowScale(KhbvContext* context, int32_t value);
int32_t KhbvIsOriginShown(KhbvContext* context);
void KhbvShowOrigin(KhbvContext* context, int32_t value);

void KhbvGetViewSettings(KhbvContext* context, int32_t* flipX, int32_t* flipY, int32_t* reverse);
void KhbvSetViewSettings(KhbvContext* context, int32_t flipX, int32_t flipY, int32_t reverse);

int KhbvAppendDrawingLine(KhbvContext* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                          int32_t width, uint32_t style);
int KhbvDeleteDrawingLine(KhbvContext* context);
int KhbvAppendDrawingLabel(KhbvContext* context, const char* text, int32_t x, int32_t y, uint32_t colour, int32_t draw);
int KhbvDeleteDrawingLabel(KhbvContext* context);

int KhbvCreateVisLayerGroup(KhbvContext* context, const char* name);
int KhbvDeleteVisLayerGroup(KhbvContext* context, const char* name);
int KhbvSelectVisLayerGroup(KhbvContext* context, const char* name, int32_t user);
int KhbvGetPredefVisLayerGroups(KhbvContext* context, KStringArray* names);
int KhbvGetUserVisLayerGroups(KhbvContext* context, KStringArray* names);

int KhbvGetBoardAssembly(KhbvContext* context, KStringArray* names, KhbvIntArray* flags);
const char* KhbvGetTargetBoardID(KhbvContext* context);
int32_t KhbvSetTargetBoardID(KhbvContext* context, const char* name);

#ifdef __cplusplus
}
#endif

#endif
