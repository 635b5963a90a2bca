/* The C interface of the viewer core: the ruler (see khbv_api.h for the conventions).
 *
 *   KhbvIsRulerMode     1 while the ruler handler is on top of the context's handler stack
 *   KhbvSetRulerMode    pushes the ruler (only while the ruler is enabled) or pops it; the ruler-mode
 *                       callback follows every change
 *   KhbvSetRulerParam   pitch and height in the display unit (kept only between 0 and 19900 mm), the
 *                       search, edge, text and x/y-distance flags, the lock (x lock wins over y lock)
 *   KhbvGetRulerParam   the same back; 0 without a context
 * KhbvClearRuler and KhbvCancelLastPoint are in khbv_api.h.
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_RULER_H
#define HBV_VIEWER_CORE_API_KHBV_API_RULER_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
extern "C" {
#endif

int32_t KhbvIsRulerMode(KhbvContext* context);
void KhbvSetRulerMode(KhbvContext* context, int32_t value);
void KhbvSetRulerParam(KhbvContext* context, double pitch, double height, int32_t search, int32_t edge,
                       int32_t text, int32_t xyDistance, int32_t xLock, int32_t yLock);
int32_t KhbvGetRulerParam(KhbvContext* context, double* pitch, double* height, int32_t* search, int32_t* edge,
                          int32_t* text, int32_t* xyDistance, int32_t* xLock, int32_t* yLock);

#ifdef __cplusplus
}
#endif

#endif
