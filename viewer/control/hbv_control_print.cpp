// Printing: one page of the main canvas, through the print dialog or in the control's print preview, in
// the orientation of the context (0 portrait, else landscape) that the page settings dialog changes. The
// orientation is applied after the print dialog, so the page prints as set whatever the dialog showed.
// The open preview shows what would print now: it draws its page again when it comes to the front, when
// the orientation changed, and after the canvas was drawn anew (a zoom, a pan, layers shown or hidden,
// data opened), the data closed or the whole-data setting changed.
#include "viewer/control/hbv_control.h"

void HbvControl::PrintOut()
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    platform_->PrintWithDialog(core_.GetPrintOrientation(ctx) != 0,
                               [this, ctx](GdiDC* dc) { core_.PrintOut(ctx, dc); });
}

void HbvControl::PrintPreview()
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    // The open preview draws its page whenever it comes to the front, which may be while the core drains
    // window messages inside an open: then the context is not to be touched, and the page stays blank.
    platform_->OpenPreview([this, ctx] { return core_.GetPrintOrientation(ctx) != 0; },
                           [this](GdiDC* dc) {
                               if (KhbvContext* now = context())
                                   core_.PrintPage(now, dc);
                           },
                           [this] { PrintOut(); });
}

void HbvControl::SetupPage()
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    bool landscape = core_.GetPrintOrientation(ctx) != 0;
    if (!platform_->RunPageSetup(landscape))
        return;
    core_.SetPrintOrientation(ctx, landscape ? 1 : 0);
    if (platform_->IsPreviewOpen())
        platform_->RefreshPreview();
}

void HbvControl::previewFollows()
{
    // Later, not now: the canvas-updated callback comes while the core draws the canvas, and the page is
    // drawn by the same core. Many changes in a row draw the page once.
    if (platform_ && platform_->IsPreviewOpen())
        platform_->RefreshPreviewLater();
}
