// The C interface: view commands, coordinate conversions and the messages to the context (see khbv_api.h).
#include "viewer/core/api/khbv_api.h"

#include "geometry/kgeo_box.h"
#include "graphics/kgr_device.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"

#include <cstring>

namespace {

// Carries C calls to the context's top viewer handler, to a canvas's device or to the context
// itself. The handler commands share one path: hold a KhbvBusyScope, look up the top handler, and
// do nothing, or answer 0, when there is none. The key commands take that path with a made-up key
// event, so they run whatever the handler does for that key. The coordinate conversions work on
// the main canvas's device instead, and undo and redo only send a named message.
KhbvBaseEH* Top(KhbvContext* context)
{
    return context != nullptr ? context->TopViewerHandler() : nullptr;
}

// A key event with no position, canvas or modifiers, given to the top handler's key operation.
void SendKey(KhbvContext* context, int key)
{
    // Held until the function returns, so both the handler lookup and the handler's own work fall
    // inside the scope.
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    if (top == nullptr)
        return;
    // The event and the flag live on this stack frame and are valid only during the call. The flag
    // is not read afterwards, so a caller does not learn whether the key was used.
    KKeyEvent event(key, 0, 0, nullptr, 0);
    std::uint32_t handled = 0;
    top->OnKeyInput(&event, &handled);
}

// A null context, a context without a main canvas and a canvas without a device all end in null,
// so callers test one pointer.
KgrDevice* MainDevice(KhbvContext* context)
{
    KAppCanvas* canvas = context != nullptr ? context->MainCanvas() : nullptr;
    return canvas != nullptr ? canvas->device : nullptr;
}

}  // namespace

extern "C" {

void KhbvRedraw(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->Redraw();
}

void KhbvZoomIn(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ZoomIn();
}

void KhbvZoomOut(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ZoomOut();
}

void KhbvPrevView(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->PreviousView();
}

void KhbvWholeArea(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ShowWholeArea();
}

void KhbvAllData(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ShowAllData();
}

// The four pan commands pass the same -1.0; the direction comes from the method called, not from
// the sign.
void KhbvPanUp(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ScrollUp(-1.0);
}

void KhbvPanDown(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ScrollDown(-1.0);
}

void KhbvPanRight(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ScrollRight(-1.0);
}

void KhbvPanLeft(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->ScrollLeft(-1.0);
}

// Without a handler the answer is 0, so a 0 does not prove that there is one.
int32_t KhbvGetStrokeMode(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr ? top->StrokeFlag() : 0;
}

int32_t KhbvGetCommandMode(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr ? top->Mode() : 0;
}

// The key commands: each safe on a null context.
void KhbvZoom(KhbvContext* context) { SendKey(context, 'z'); }
void KhbvPan(KhbvContext* context) { SendKey(context, 'p'); }
void KhbvNext(KhbvContext* context) { SendKey(context, 'n'); }
void KhbvAnother(KhbvContext* context) { SendKey(context, 'a'); }
void KhbvCancel(KhbvContext* context) { SendKey(context, 27); }
void KhbvCancelLastPoint(KhbvContext* context) { SendKey(context, 8); }

// Takes a rectangle in device coordinates and draws on the first canvas, whereas the point
// conversions below use the main canvas.
void KhbvRedrawRect(KhbvContext* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const KhbvBusyScope held(context);
    KAppCanvas* canvas = context != nullptr ? context->FirstCanvas() : nullptr;
    // The canvas is null whenever the context is, so this test also guards the uses of the context
    // below.
    if (canvas == nullptr || canvas->device == nullptr)
        return;
    KgeoBox world;
    canvas->device->InverseTransformBox(&world, KgeoBox(x1, y1, x2, y2));
    context->DrawCanvas(canvas, &world);
    context->RaiseCanvasUpdated();
}

// Both outputs are needed for a result. Whichever one is given is set to 0 first, so a failed call
// leaves no stale coordinate behind.
int KhbvDCtoVDC(KhbvContext* context, int32_t x, int32_t y, int32_t* vx, int32_t* vy)
{
    const KhbvBusyScope held(context);
    if (vx != nullptr)
        *vx = 0;
    if (vy != nullptr)
        *vy = 0;
    KgrDevice* device = MainDevice(context);
    if (device == nullptr || vx == nullptr || vy == nullptr)
        return 0;
    KgeoPoint data;
    device->InverseTransformPoint(&data, KgeoPoint{x, y});
    *vx = data.x;
    *vy = data.y;
    return 1;
}

// The reverse of KhbvDCtoVDC on the same device, with the same zeroing and the same 0 on failure.
int KhbvVDCtoDC(KhbvContext* context, int32_t vx, int32_t vy, int32_t* x, int32_t* y)
{
    const KhbvBusyScope held(context);
    if (x != nullptr)
        *x = 0;
    if (y != nullptr)
        *y = 0;
    KgrDevice* device = MainDevice(context);
    if (device == nullptr || x == nullptr || y == nullptr)
        return 0;
    KgeoPoint pixel;
    device->TransformPoint(&pixel, KgeoPoint{vx, vy});
    *x = pixel.x;
    *y = pixel.y;
    return 1;
}

// 1 says that the message was sent, not that something was undone.
int KhbvCommentUndo(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return 0;
    context->SendContextMessage("clientMessage.undo");
    return 1;
}

int KhbvCommentRedo(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return 0;
    context->SendContextMessage("clientMessage.redo");
    return 1;
}

void KhbvClearRuler(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return;
    // The ruler goes before the redraw, so that the new picture is made without it. With no top
    // handler it is still removed, but nothing is redrawn here.
    context->RemoveRuler();
    if (KhbvBaseEH* top = Top(context))
        top->Redraw();
}

}  // extern "C"
