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

// Finds the viewer context through the application's list of canvases. The answer is null without
// an application, for a canvas it does not know, and when the canvas's context is not a
// KhbvContext, because the dynamic_cast then gives null.
KhbvContext* ContextOf(KuiGraphics* canvas)
{
    KApp* app = KApp::Instance();
    KAppCanvas* found = app != nullptr ? app->FindCanvasByGraphics(canvas) : nullptr;
    return found != nullptr ? dynamic_cast<KhbvContext*>(found->context) : nullptr;
}

// Gives null as well once destruction of the context has been asked for: the busy scope still
// keeps the context alive then, but no further event goes to its handler.
KhbvBaseEH* TopHandlerOf(KuiGraphics* canvas)
{
    KhbvContext* context = ContextOf(canvas);
    return context != nullptr && !context->destroyAsked ? context->TopViewerHandler() : nullptr;
}

}  // namespace

// The scope comes first in each event: when the context is destroyed inside, it (with its canvas and this
// handler) is deleted as the scope ends, the last thing the event does.
#define HBV_GUARDED_EVENT(Name, Parameters, Arguments)                                                          \
    void KhbvCanvasHandler::Name Parameters                                                                    \
    {                                                                                                          \
        const KhbvBusyScope entry(ContextOf(canvas));                                                          \
        KAppCanvasHandler::Name Arguments;                                                                     \
    }

// These events only open the scope and forward to the base class. OnButtonUp and OnExpose are
// written out below because they have work to do after the base call.
HBV_GUARDED_EVENT(OnMotion, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnButtonDown, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnButtonMotion, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnKeyInput, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnButtonDbClick, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnEnter, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnLeave, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnWheel, (KuiGraphics * canvas, int up, KuiEvent* event), (canvas, up, event))
HBV_GUARDED_EVENT(OnScroll, (KuiGraphics * canvas, int axis, int code), (canvas, axis, code))
HBV_GUARDED_EVENT(OnMenuEvent, (KuiGraphics * canvas, KuiEvent* event), (canvas, event))
HBV_GUARDED_EVENT(OnMenuSignal, (KuiGraphics * canvas), (canvas))

#undef HBV_GUARDED_EVENT

void KhbvCanvasHandler::OnButtonUp(KuiGraphics* canvas, KuiEvent* event)
{
    const KhbvBusyScope entry(ContextOf(canvas));
    KAppCanvasHandler::OnButtonUp(canvas, event);
    // Looked up only after the base class has run, since its callbacks may have asked for the
    // context's destruction.
    KhbvBaseEH* handler = TopHandlerOf(canvas);
    // The release is passed on only while the stroke flag is 0 and the handler's last event is
    // still the press. After any other event the handler gets nothing more here.
    if (handler == nullptr || handler->StrokeFlag() != 0 || handler->LastEventCode() != KhbvBaseEH::kDown)
        return;
    // The CAD context kept the release of a click from the handler: it gets it directly.
    const std::uint32_t button = event->Button() == 1   ? kEvStateButton1
                                 : event->Button() == 2 ? kEvStateButton2
                                                        : kEvStateButton3;
    // Button numbers other than 1 and 2 all arrive as kEvStateButton3. The event is a local
    // object, so it lives only for the call below.
    KMouseEvent up(kEvButtonUp, event->Position().x, event->Position().y, canvas, button, 0);
    KApp* app = KApp::Instance();
    up.canvas = app != nullptr ? app->FindCanvasByGraphics(canvas) : nullptr;
    // Without a known canvas both the canvas and the device of the event are null.
    up.device = up.canvas != nullptr ? up.canvas->device : nullptr;
    std::uint32_t status = 0;
    handler->OnButtonUp(&up, &status);
}

void KhbvCanvasHandler::OnExpose(KuiGraphics* canvas, const KuiBox* area, const KuiBox* exposed)
{
    const KhbvBusyScope entry(ContextOf(canvas));
    KAppCanvasHandler::OnExpose(canvas, area, exposed);
    KhbvBaseEH* handler = TopHandlerOf(canvas);
    // The base class has handled the expose by now; without an exposed box only the report to the
    // top handler is left out.
    if (handler == nullptr || exposed == nullptr)
        return;
    const KgeoBox box(exposed->left, exposed->bottom, exposed->right, exposed->top);
    handler->ReportEndExpose(canvas->GetDevice(), box);
}
