// Printing: one page of the main canvas, through the print dialog or in the control's print preview, in
// the orientation of the context (0 portrait, else landscape) that the page settings dialog changes. The
// orientation is applied after the print dialog, so the page prints as set whatever the dialog showed.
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
    platform_->OpenPreview([this, ctx] { return core_.GetPrintOrientation(ctx) != 0; },
                           [this, ctx](GdiDC* dc) { core_.PrintPage(ctx, dc); },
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
