/* The C interface of the viewer core: single items of a footprint library (see khbv_api.h for the
 * conventions: a null context answers 0).
 *
 *   KhbvOpenFoot, KhbvOpenPadstk, KhbvOpenPad   the named footprint, padstack or pad of the data file shown
 *                                               alone, fitted to the view; 1 when shown, 0 when the file or
 *                                               the item is missing (nothing is shown then)
 *   KhbvReloadFoot                               the footprint shown read again (after the display options
 *                                               changed); 1 when read
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_LIBRARY_H
#define HBV_VIEWER_CORE_API_KHBV_API_LIBRARY_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
extern "C" {
#endif

int KhbvOpenFoot(KhbvContext* context, const char* name);
int KhbvOpenPadstk(KhbvContext* context, const char* name);
int KhbvOpenPad(KhbvContext* context, const char* name);
int KhbvReloadFoot(KhbvContext* context);

#ifdef __cplusplus
}
#endif

#endif
