// Conversion of a canvas widget's toolkit events into UI events and handler calls.
#include "ui/kui_canvas_event.h"

#include "toolkit/ktk_event.h"
#include "ui/kui_action.h"
#include "ui/kui_graphics.h"

#include <memory>

// Translates toolkit events of a canvas, one at a time, into calls on the canvas or its handler.
// The callback receives the canvas as its data pointer and passes it to KuiDispatchCanvasEvent,
// which has KuiMakeCanvasEvent build a temporary KuiEvent and then runs two switches. The first
// serves focus and resize events, which need no handler; the second calls the handler and, for
// button and wheel events, copies the handled flag back into the toolkit event.
KuiEvent::KuiEvent(KuiGraphics* canvas, const KuiPoint& position, int type, int button, int keyState)
    : position_(position), type_(type), button_(button), keyState_(keyState), canvas_(canvas)
{
}

KuiEvent::KuiEvent(KuiGraphics* canvas, const KuiPoint& position, int type, const KtkKey& key, int keyState)
    : position_(position), type_(type), button_(KuiNoButton), keyState_(keyState), key_(key), canvas_(canvas)
{
}

// Without a canvas the point keeps its value.
void KuiEvent::ClientToScreen(KuiPoint* point) const
{
    if (canvas_)
        canvas_->ClientToScreen(point);
}

namespace {

// Kinds without a case here, such as Wheel, get KuiEventOther; a handler knows them by the method
// called, not by the type.
int pointerType(int kind)
{
    switch (kind) {
    case KtkEv::ButtonPress: return KuiEventButtonDown;
    case KtkEv::ButtonRelease: return KuiEventButtonUp;
    case KtkEv::DoubleClick: return KuiEventDoubleClick;
    case KtkEv::Motion:
    case KtkEv::Enter:
    case KtkEv::Leave:
    case KtkEv::Drag: return KuiEventMotion;
    default: return KuiEventOther;
    }
}

// A toolkit box (corners in window pixels) as a box of the canvas's own coordinates.
KuiBox mappedBox(const KgeoBox& box, KuiGraphics* canvas)
{
    KuiPoint first{box.x1, box.y1};
    KuiPoint second{box.x2, box.y2};
    canvas->MapFromWindow(&first);
    canvas->MapFromWindow(&second);
    // KuiBox takes y before x: if mapping changes nothing, corners (10, 20) and (110, 70) give
    // {20, 10, 70, 110}. The corners are mapped separately and not sorted afterwards.
    return KuiBox{first.y, first.x, second.y, second.x};
}

}  // namespace

KuiEvent* KuiMakeCanvasEvent(const KtkEvent* event, KuiGraphics* canvas)
{
    KuiPoint position{event->position.x, event->position.y};
    canvas->MapFromWindow(&position);
    if (event->kind == KtkEv::KeyPress) {
        const bool deleteKey = event->key.IsSpecial() && event->key.SpecialCode() == KtkKeyDelete;
        const KtkKey key = deleteKey ? KtkKey(127) : event->key;
        return new KuiEvent(canvas, position, KuiEventKey, key, event->modifiers);
    }
    // Button 2 stays 2, while 0 or 5 becomes 4.
    const int button = event->button >= 1 && event->button <= 3 ? event->button : KuiNoButton;
    return new KuiEvent(canvas, position, pointerType(event->kind), button, event->modifiers);
}

void KuiCanvasEventCallback(void* canvas, KtkEvent* event)
{
    KuiDispatchCanvasEvent(event, static_cast<KuiGraphics*>(canvas));
}

// One dispatch per toolkit event: the table at the top of kui_canvas_event.h.
void KuiDispatchCanvasEvent(KtkEvent* event, KuiGraphics* canvas)
{
    if (!canvas || !event)
        return;
    // Built before the handler is looked at; the unique_ptr frees it on every return path, so a
    // handler must not keep the pointer.
    std::unique_ptr<KuiEvent> e(KuiMakeCanvasEvent(event, canvas));
    KuiGraphicsHandler* handler = canvas->Handler();
    switch (event->kind) {
    case KtkEv::FocusIn:
        if (KuiAction* action = canvas->GetFocusInAction())
            action->Run();
        return;
    case KtkEv::FocusOut:
        if (KuiAction* action = canvas->GetFocusOutAction())
            action->Run();
        return;
    case KtkEv::Resize: {
        const KuiBox area{event->targetBox.y1, event->targetBox.x1, event->targetBox.y2, event->targetBox.x2};
        canvas->OnResize(&area);
        return;
    }
    default:
        break;
    }
    // With no handler the remaining kinds are dropped and event->result stays as it came in.
    if (!handler)
        return;
    switch (event->kind) {
    case KtkEv::KeyPress:
        // Set before the call, because the handler reads it through Detail().
        e->SetDetail(event->value);
        handler->OnKeyInput(canvas, e.get());
        break;
    case KtkEv::ButtonPress:
        handler->OnButtonDown(canvas, e.get());
        // Read after the handler returns, since SetHandled may change it during the call;
        // otherwise it is 0.
        event->result = e->Handled();
        break;
    case KtkEv::ButtonRelease:
        handler->OnButtonUp(canvas, e.get());
        event->result = e->Handled();
        break;
    case KtkEv::DoubleClick: handler->OnButtonDbClick(canvas, e.get()); break;
    case KtkEv::Motion: handler->OnMotion(canvas, e.get()); break;
    case KtkEv::Expose: {
        const KuiBox area = mappedBox(event->targetBox, canvas);
        const KuiBox exposed = mappedBox(event->area, canvas);
        handler->OnExpose(canvas, &area, &exposed);
        break;
    }
    case KtkEv::ScrollForward:
    case KtkEv::ScrollBack:
    case KtkEv::ScrollPageForward:
    case KtkEv::ScrollPageBack:
    case KtkEv::ScrollTo:
    case KtkEv::ScrollTrack:
        // The subtraction needs the six scroll kinds to stay consecutive and in this order: kind
        // 28 gives code 4, position set. A horizontal value other than 1 counts as vertical.
        handler->OnScroll(canvas, event->horizontal != 1 ? 1 : 0, event->kind - KtkEv::ScrollForward);
        break;
    case KtkEv::Enter: handler->OnEnter(canvas, e.get()); break;
    case KtkEv::Leave: handler->OnLeave(canvas, e.get()); break;
    case KtkEv::Drag: handler->OnButtonMotion(canvas, e.get()); break;
    case KtkEv::Wheel:
        // With wheels switched off the handler isn't called and the result is left alone. A value
        // of zero or below is passed as 0, not up.
        if (KuiGraphics::WheelEnabled() == 1) {
            handler->OnWheel(canvas, event->value > 0 ? 1 : 0, e.get());
            event->result = e->Handled();
        }
        break;
    case KtkEv::MenuLoopEnter: handler->OnMenuEvent(canvas, e.get()); break;
    case KtkEv::MenuLoopExit: handler->OnMenuSignal(canvas); break;
    default: break;
    }
}
