// The viewer's canvas handler: see khbv_canvas_handler.h.
#include "viewer/core/khbv_canvas_handler.h"

#include "geometry/kgeo_box.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kui_canvas_event.h"
#include "ui/kui_graphics.h"
#include "ui/kui_object.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"

namespace {

KhbvBaseEH* TopHandlerOf(KuiGraphics* canvas)
{
    KApp* app = KApp::Instance();
    KAppCanvas* found = app != nullptr ? app->FindCanvasByGraphics(canvas) : nullptr;
    auto* context = found != nullptr ? dynamic_cast<KhbvContext*>(found->context) : nullptr;
    return context != nullptr ? context->TopViewerHandler() : nullptr;
}

}  // namespace

void KhbvCanvasHandler::OnButtonUp(KuiGraphics* canvas, KuiEvent* event)
{
    KAppCanvasHandler::OnButtonUp(canvas, event);
    KhbvBaseEH* handler = TopHandlerOf(canvas);
    if (handler == nullptr || handler->StrokeFlag() != 0 || handler->LastEventCode() != KhbvBaseEH::kDown)
        return;
    // The CAD context kept the release of a click from the handler: it gets it directly.
    const std::uint32_t button = event->Button() == 1   ? kEvStateButton1
                                 : event->Button() == 2 ? kEvStateButton2
                                                        : kEvStateButton3;
    KMouseEvent up(kEvButtonUp, event->Position().x, event->Position().y, canvas, button, 0);
    KApp* app = KApp::Instance();
    up.canvas = app != nullptr ? app->FindCanvasByGraphics(canvas) : nullptr;
    up.device = up.canvas != nullptr ? up.canvas->device : nullptr;
    std::uint32_t status = 0;
    handler->OnButtonUp(&up, &status);
}

void KhbvCanvasHandler::OnExpose(KuiGraphics* canvas, const KuiBox* area, const KuiBox* exposed)
{
    KAppCanvasHandler::OnExpose(canvas, area, exposed);
    KhbvBaseEH* handler = TopHandlerOf(canvas);
    if (handler == nullptr || exposed == nullptr)
        return;
    const KgeoBox box(exposed->left, exposed->bottom, exposed->right, exposed->top);
    handler->ReportEndExpose(canvas->GetDevice(), box);
}
