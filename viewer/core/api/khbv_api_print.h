/* The C interface of the viewer core: printing (see khbv_api.h for the conventions: with a null context a
 * setter does nothing and a getter answers 0).
 *
 *   KhbvSetPrintOrientation / KhbvGetPrintOrientation   the page orientation of page set-up (0 portrait);
 *                                                       kept for the host, the core does not read it
 *   KhbvSetPrintWholeData / KhbvGetPrintWholeData       1 (initially): the data fitted to the page;
 *                                                       0: the current view
 *   KhbvPrintOut, KhbvPrintPage                         one page of the main canvas into the page's drawing
 *                                                       context (its surface is the page in printer
 *                                                       pixels): 1 drawn, 0 nothing drawn
 *   KhbvPrintHeader                                     the header and footer lines of a page rectangle
 *                                                       {left, top, right, bottom}
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_PRINT_H
#define HBV_VIEWER_CORE_API_KHBV_API_PRINT_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
class GdiDC;
extern "C" {
#else
typedef struct GdiDC GdiDC;
#endif

void KhbvSetPrintOrientation(KhbvContext* context, int32_t orientation);
int32_t KhbvGetPrintOrientation(KhbvContext* context);
void KhbvSetPrintWholeData(KhbvContext* context, int32_t whole);
int32_t KhbvGetPrintWholeData(KhbvContext* context);
int KhbvPrintOut(KhbvContext* context, GdiDC* dc);
int KhbvPrintPage(KhbvContext* context, GdiDC* dc);
void KhbvPrintHeader(GdiDC* dc, const int32_t* page, const char* title);

#ifdef __cplusplus
}
#endif

#endif
