/* The C interface of the viewer core: what the control (and any host) calls. Every function takes the
 * context handle made by KhbvCreateContext first and accepts a null handle (returning 0, null or nothing).
 * Texts are multibyte C strings; those handed to callbacks are the core's, valid during the call only.
 * The user value that every callback gets last is pointer-wide, so that a host can pass itself.
 *
 *   creation      KhbvCreateContext, KhbvInitResources, KhbvGetPalette, KhbvMayDestroyContext, KhbvDestroyContext
 *   data          KhbvOpenData, KhbvCloseData, KhbvSaveParamFile, KhbvGetPathName, KhbvGetOpenMode,
 *                 KhbvGetAllFoots, KhbvGetAllPadstks, KhbvGetAllPads, KhbvFitViewToData,
 *                 KhbvClearDisplay, KhbvApplyDisplaySettings
 *   view          KhbvRedraw, KhbvZoomIn, KhbvZoomOut, KhbvPrevView, KhbvWholeArea, KhbvAllData,
 *                 KhbvPanUp/Down/Left/Right, KhbvZoom, KhbvPan, KhbvNext, KhbvAnother, KhbvCancel,
 *                 KhbvCancelLastPoint, KhbvGetStrokeMode, KhbvGetCommandMode, KhbvRedrawRect,
 *                 KhbvDCtoVDC, KhbvVDCtoDC
 *   messages      KhbvCommentUndo, KhbvCommentRedo, KhbvCheckComments, KhbvClearRuler
 *   callbacks     the ten KhbvSet...Callback registrations
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_H
#define HBV_VIEWER_CORE_API_KHBV_API_H

#include <stdint.h>

#ifdef __cplusplus
class KhbvContext;
class KStringArray;
class KgrColorResource;
extern "C" {
#else
typedef struct KhbvContext KhbvContext;
typedef struct KStringArray KStringArray;
typedef struct KgrColorResource KgrColorResource;
#endif

/* The callbacks: the last argument is the user value given to KhbvCreateContext. */
typedef void (*KhbvOutputStrCallback)(const char* text, intptr_t user);
typedef void (*KhbvOutputFileCallback)(const char* file, intptr_t user);
typedef void (*KhbvCompSelectedCallback)(const char* reference, intptr_t user);
typedef void (*KhbvPinSelectedCallback)(const char* pin, intptr_t user);
typedef int32_t (*KhbvEndExposeCallback)(const int32_t* box, intptr_t user);
typedef void (*KhbvCanvasUpdatedCallback)(intptr_t user);
typedef void (*KhbvButtonCallback)(int32_t x, int32_t y, int32_t button, const char* text, intptr_t user);
typedef void (*KhbvSelPinUpdatedCallback)(intptr_t user);
typedef void (*KhbvRulerModeCallback)(intptr_t user);

KhbvContext* KhbvCreateContext(intptr_t user);
/* Ends a context made by KhbvCreateContext: from the moment it returns no callback of the context is
 * called, and its design, canvas, overlays and drawing resources are released (the settings file is written
 * first). Asked while the context is in use (opening, closing or drawing its data, handling a canvas event,
 * sending the window messages that wait before an open, or running any other function of this interface
 * that has called the host back), it is accepted all the same: the context falls silent at once and is
 * deleted when the outermost of those calls returns, which then finishes without further effect. The handle
 * must not be used after this call. Nothing for null. */
void KhbvDestroyContext(KhbvContext* context);
/* The canvas widget (the toolkit's widget object) that the host embeds, or null. */
void* KhbvInitResources(KhbvContext* context);
KgrColorResource* KhbvGetPalette(KhbvContext* context);

/* 1 when the design is open; 0 when it is not, also when the context was destroyed during the call (from a
 * host callback or a message sent while the open runs). A design still open is closed first as
 * KhbvCloseData closes it (its parameter file saved): every design starts from its own settings. */
int KhbvOpenData(KhbvContext* context, const char* path, int32_t pathCheck);
void KhbvCloseData(KhbvContext* context);
/* 1 when a destroy would delete the context at once (also for a null handle); 0 while the context is in
 * use (see KhbvDestroyContext): message 55049 is then recorded in the application error log, and a destroy
 * asked now silences the context at once and deletes it when that use ends. */
int32_t KhbvMayDestroyContext(KhbvContext* context);
int KhbvSaveParamFile(KhbvContext* context);
const char* KhbvGetPathName(KhbvContext* context);
int32_t KhbvGetOpenMode(KhbvContext* context);
/* The names of the footprints, padstacks or pads of the footprint library open, sorted, added to the array;
 * 1 when listed; 0 when no data is open or its file no longer opens, and for a library with a damaged
 * record: the array is then left as it was and the user is told in the core's error box that the library
 * is damaged (message 55057, also logged in the application error log and left on the error stack). */
int KhbvGetAllFoots(KhbvContext* context, KStringArray* names);
int KhbvGetAllPadstks(KhbvContext* context, KStringArray* names);
int KhbvGetAllPads(KhbvContext* context, KStringArray* names);
int KhbvFitViewToData(KhbvContext* context);
void KhbvClearDisplay(KhbvContext* context);
void KhbvApplyDisplaySettings(KhbvContext* context);

void KhbvRedraw(KhbvContext* context);
void KhbvZoomIn(KhbvContext* context);
void KhbvZoomOut(KhbvContext* context);
void KhbvPrevView(KhbvContext* context);
void KhbvWholeArea(KhbvContext* context);
void KhbvAllData(KhbvContext* context);
void KhbvPanUp(KhbvContext* context);
void KhbvPanDown(KhbvContext* context);
void KhbvPanRight(KhbvContext* context);
void KhbvPanLeft(KhbvContext* context);
int32_t KhbvGetStrokeMode(KhbvContext* context);
int32_t KhbvGetCommandMode(KhbvContext* context);
void KhbvZoom(KhbvContext* context);
void KhbvPan(KhbvContext* context);
void KhbvNext(KhbvContext* context);
void KhbvAnother(KhbvContext* context);
void KhbvCancel(KhbvContext* context);
void KhbvCancelLastPoint(KhbvContext* context);
void KhbvRedrawRect(KhbvContext* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int KhbvDCtoVDC(KhbvContext* context, int32_t x, int32_t y, int32_t* vx, int32_t* vy);
int KhbvVDCtoDC(KhbvContext* context, int32_t vx, int32_t vy, int32_t* x, int32_t* y);

int KhbvCommentUndo(KhbvContext* context);
int KhbvCommentRedo(KhbvContext* context);
int KhbvCheckComments(KhbvContext* context);
void KhbvClearRuler(KhbvContext* context);

KhbvContext* KhbvSetOutputStrCallback(KhbvContext* context, KhbvOutputStrCallback function);
KhbvContext* KhbvSetOutputFileCallback(KhbvContext* context, KhbvOutputFileCallback function);
KhbvContext* KhbvSetCompSelectedCallback(KhbvContext* context, KhbvCompSelectedCallback function);
KhbvContext* KhbvSetPinSelectedCallback(KhbvContext* context, KhbvPinSelectedCallback function);
KhbvContext* KhbvSetEndExposeCallback(KhbvContext* context, KhbvEndExposeCallback function);
KhbvContext* KhbvSetCanvasUpdatedCallback(KhbvContext* context, KhbvCanvasUpdatedCallback function);
KhbvContext* KhbvSetDoubleClickedCallback(KhbvContext* context, KhbvButtonCallback function);
KhbvContext* KhbvSetSelPinUpdatedCallback(KhbvContext* context, KhbvSelPinUpdatedCallback function);
KhbvContext* KhbvSetButtonUpCallback(KhbvContext* context, KhbvButtonCallback function);
KhbvContext* KhbvSetRulerModeCallback(KhbvContext* context, KhbvRulerModeCallback function);

#ifdef __cplusplus
}
#endif

#endif
