/* The C interface of the viewer core: the host's pictures on the canvas (see khbv_api.h for the
 * conventions). They exist once the overlays are made (KhbvCreateOverlays, when the host's window is first
 * shown); before that, and for a null context, every call answers 0 and KhbvLoadBitmap -1.
 *
 *   KhbvLoadBitmap(file, mask)        the new bitmap number (from 0), or -1 when a file cannot be loaded
 *   KhbvDrawBitmap(number, x, y)      places the bitmap at a world point and draws it: 1, or 0 for a
 *                                     number never loaded or a placement that exists
 *   KhbvSetBitmapPos / Unset...Pos    place / remove one placement without drawing: 1 done, 0 not
 *   KhbvUnsetAllBitmapPos(number)     removes every placement of the number (all for a negative one): 1
 *   KhbvEraseBitmap(number, x, y)     removes one placement and draws its area again: 1, 0 when none
 *   KhbvEraseAllBitmap(number)        removes every placement of the number and draws their area again: 1
 *   KhbvShowBitmap(number, on)        shows or hides every placement of the number; hidden ones are
 *                                     drawn away at once, shown ones come back with the next drawing: 1
 *   KhbvSetBitmapAtCenter / Is...     placement points are the pictures' centres (1) or upper-left
 *                                     corners (0)
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_BITMAPS_H
#define HBV_VIEWER_CORE_API_KHBV_API_BITMAPS_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
extern "C" {
#endif

void KhbvCreateOverlays(KhbvContext* context);
int32_t KhbvLoadBitmap(KhbvContext* context, const char* file, const char* maskFile);
int KhbvDrawBitmap(KhbvContext* context, int32_t number, int32_t x, int32_t y);
int KhbvEraseBitmap(KhbvContext* context, int32_t number, int32_t x, int32_t y);
int KhbvEraseAllBitmap(KhbvContext* context, int32_t number);
int KhbvSetBitmapPos(KhbvContext* context, int32_t number, int32_t x, int32_t y);
int KhbvUnsetBitmapPos(KhbvContext* context, int32_t number, int32_t x, int32_t y);
int KhbvUnsetAllBitmapPos(KhbvContext* context, int32_t number);
int KhbvShowBitmap(KhbvContext* context, int32_t number, int on);
void KhbvSetBitmapAtCenter(KhbvContext* context, int on);
int KhbvIsBitmapAtCenter(KhbvContext* context);

#ifdef __cplusplus
}
#endif

#endif
