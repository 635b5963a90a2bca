// What the application framework asks of a UI canvas (KuiGraphics): its drawing device, its reference
// count, the box of the pointer trail since the button went down, and its scroll bars. The framework keeps
// UI canvases as opaque pointers and reaches them only through these functions.
#pragma once

#include "geometry/kgeo_box_rep.h"

class KgrDevice;
class KuiGraphics;

KgrDevice* KappGraphicsDevice(KuiGraphics* graphics);
void KappGraphicsAddRef(KuiGraphics* graphics);
void KappGraphicsRelease(KuiGraphics* graphics);
// The box, in pixels, spanned by the pointer since the button went down.
KgeoBoxRep KappGraphicsDragBox(KuiGraphics* graphics);
// orientation 0 the horizontal bar, 1 the vertical one.
int KappGraphicsScrollPosition(KuiGraphics* graphics, int orientation);
// Scrolls as a scroll-bar action does: 0 line forward, 1 line back, 2 page forward, 3 page back, 4 and 5
// to the position.
void KappGraphicsScroll(KuiGraphics* graphics, int orientation, int action, int position);

// 1 when the pointer trail's box is at least 16 pixels wide or high: a right-button drag is a stroke.
bool KappTrailIsStroke(KuiGraphics* graphics);

// The UI canvas a Scheme handle holds, or null when the handle holds another object; typeName receives
// the type name of what it holds ("kui-graphics" for a UI canvas).
KuiGraphics* KappGraphicsOfHandle(void* handle, const char** typeName);
