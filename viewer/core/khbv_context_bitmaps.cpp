// KhbvContext: making the overlays that exist once the window is shown (the bitmap manager, the ruler
// parameters).
#include "viewer/core/khbv_context.h"

#include "ui/kapp_app.h"

int KhbvContext::CreateOverlays()
{
    KAppCanvas* canvas = FirstCanvas();
    bitmaps = std::make_unique<KhbvBitmapMgr>(canvas != nullptr ? canvas->device : nullptr);
    RulerParameters();
    return 0;
}
