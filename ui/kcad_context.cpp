/*
 * Sorts raw input events into clicks, drags, strokes and plain events for the top handler.
 * DispatchEvent runs the before hook, lets ByType update the click state and call the handler,
 * offers a result of 0 to TryBindings and from there to TryFallback, then runs the after hook.
 * Press, Move and Release share clickState and clickPhase: a press sets the state to -1, the first
 * move beyond the threshold settles it as 0, and the release turns a state still at -1 into 1 or
 * 0. RunPendingHandlers separately restarts or pops a handler that asked to quit.
 */
#include "ui/kcad_context.h"

#include "geometry/kgeo_box.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_xwindow.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_event_handler.h"
#include "ui/kapp_graphics.h"
#include "ui/kapp_messages.h"
#include "ui/kcad_bindings.h"

#include <cmath>
#include <cstring>

KCadContext::KCadContext(const char* name, std::int32_t owner) : KAppContext(name, owner) {}

KCadContext::~KCadContext()
{
    delete bindings_;
}

void KCadContext::SetBindingTable(KCadBindingTable* table)
{
    if (table != bindings_)
        delete bindings_;
    bindings_ = table;
}

int KCadContext::AcceptsCommand(KMessage* message)
{
    return message->kind != KMessage::kEventHandler;
}

KCadEventHandler* KCadContext::TopCadHandler() const
{
    // Null means either that there is no top handler or that it is of another kind.
    return dynamic_cast<KCadEventHandler*>(TopHandler());
}

// ---- Click tracking --------------------------------------------------------------------------------

bool KCadContext::WithinThreshold(const KEvent* e) const
{
    const double dx = static_cast<double>(e->DataX()) - pressPoint.x;
    const double dy = static_cast<double>(e->DataY()) - pressPoint.y;
    // The limit is a circle, not a box: with 16, an offset of (12, 10) measures about 15.6 and is
    // still a click, while (12, 12) measures about 17 and is not.
    return std::sqrt(dx * dx + dy * dy) <= static_cast<double>(clickThreshold);
}

void KCadContext::Press(KEvent* e)
{
    clickPhase = 2;
    // Without a toolkit event no press position is recorded, and the state 0 keeps Move and
    // Release from measuring against an older one.
    if (e->toolkitEvent == nullptr) {
        clickState = 0;
        return;
    }
    pressPoint = {e->DataX(), e->DataY()};
    pressPosition = {e->x, e->y};
    clickState = -1;
}

KCadContext::Motion KCadContext::Move(KEvent* e)
{
    if (clickState != -1 || clickPhase != 2 || e->toolkitEvent == nullptr)
        return Motion::kNothing;
    if (e->Button() == 3) {
        if (!KappTrailIsStroke(e->TargetGraphics()))
            return Motion::kNothing;
        clickState = 0;
        return Motion::kStroke;
    }
    if (WithinThreshold(e))
        return Motion::kNothing;
    // Leaving the threshold once is final: Release measures only while the state is -1, so moving
    // 20 pixels away and back to the start makes no click.
    clickState = 0;
    return dragMode != 0 ? Motion::kDrag : Motion::kNothing;
}

void KCadContext::Release(KEvent* e)
{
    clickPhase = 1;
    if (clickState == -1 && e->toolkitEvent != nullptr)
        clickState = WithinThreshold(e) ? 1 : 0;
}

void KCadContext::TrackPointer(KEvent* e)
{
    KCadEventHandler* top = TopCadHandler();
    if (pointerTracking != 0 && top != nullptr && top->noPointerTracking == 0)
        OnPointerTracked(e, KgeoPoint{e->x, e->y});
    // Updated after the callback, so OnPointerTracked can still find the previous position here
    // and compare it with the new one it is given.
    lastPointer = {e->x, e->y};
}

// ---- Dispatch --------------------------------------------------------------------------------------

void KCadContext::HooksBefore(KEvent* e)
{
    switch (e->type) {
    case kEvKeyInput:
        // Keys run the hooks only when the pointer is in the canvas that got the key; HooksAfter
        // makes the same test so that the two match.
        if (pointerCanvas == e->canvas)
            BeforeHandling();
        break;
    case kEvLeave:
        if (KEventHandler* top = TopHandler()) {
            // The leave's hook tells the follower without counting a nesting level: no after-hook follows.
            KCadEventHandler* cad = TopCadHandler();
            const std::int32_t depth = cad != nullptr ? cad->depth : 0;
            top->BeforeHandling(e->device);
            if (cad != nullptr)
                cad->depth = depth;
        }
        break;
    case kEvExpose:
    case kEvEnter:
    case kEvMenu:
    case kEvMenuNoPosition:
        break;
    default:
        BeforeHandling();
        break;
    }
}

void KCadContext::HooksAfter(KEvent* e)
{
    switch (e->type) {
    case kEvKeyInput:
        if (pointerCanvas == e->canvas)
            AfterHandling();
        break;
    // An enter gets only the after hook and a leave only the before hook, so the two together
    // bracket the time the pointer is away.
    case kEvEnter:
        if (KEventHandler* top = TopHandler())
            top->AfterHandling(KgeoPoint{e->x, e->y}, e->device);
        break;
    case kEvExpose:
    case kEvLeave:
    case kEvMenu:
    case kEvMenuNoPosition:
        break;
    default:
        AfterHandling();
        break;
    }
}

int KCadContext::DispatchEvent(KEvent* e, std::uint32_t* status)
{
    if (TopHandler() == nullptr)
        return 0;
    HooksBefore(e);
    int r = ByType(e, status);
    if (r == 0)
        r = TryBindings(e, status);
    HooksAfter(e);
    return r;
}

// The top handler is looked up after every step that may change the stack (the hooks, pointer tracking
// and handler calls): a handler may pop others, or itself as the last one, while it runs.
int KCadContext::ByType(KEvent* e, std::uint32_t* status)
{
    switch (e->type) {
    case kEvButtonUp: return ButtonUp(e, status);
    case kEvMouseMove: return MouseMove(e, status);
    case kEvExpose: return Expose(e, status);
    case kEvButtonDown:
        Record(e);
        TrackPointer(e);
        // The state is set before the handler is called, because a handler change during that call
        // sets clickState to 1, which a later Press would overwrite.
        Press(e);
        break;
    case kEvButtonDbClick:
        Record(e);
        TrackPointer(e);
        clickPhase = 3;
        clickState = 2;
        break;
    case kEvKeyInput:
        Record(e);
        TrackPointer(e);
        break;
    case kEvEnter: Record(e); break;
    case kEvLeave:
        Record(e);
        if (dragMode == 0)
            clickState = 1;
        break;
    default: break;
    }
    KEventHandler* top = TopHandler();
    if (top == nullptr)
        return 0;
    switch (e->type) {
    case kEvButtonDown:
        if (dragMode == 0)
            return top->OnButtonDown(e, status);
        {
            // The copy carries the changed type, so e keeps kEvButtonDown for the binding lookup
            // and the after hook that follow.
            KMouseEvent press(*e);
            press.type = kEvPress;
            return top->OnPress(&press, status);
        }
    case kEvButtonDbClick: return top->OnButtonDbClick(e, status);
    case kEvKeyInput: return top->OnKeyInput(e, status);
    case kEvEnter: return top->OnEnter(e, status);
    case kEvLeave: return top->OnLeave(e, status);
    case kEvMenu: return top->OnMenuEvent9(e, status);
    case kEvMenuNoPosition: return top->OnMenuEvent10(e, status);
    case kEvScroll: return top->OnScroll(e, status);
    case kEvWheel: return top->OnWheel(e, status);
    default: return 0;
    }
}

int KCadContext::MouseMove(KEvent* e, std::uint32_t* status)
{
    const Motion motion = Move(e);
    if (motion == Motion::kStroke) {
        stroke = 1;
        if (KEventHandler* top = TopHandler())
            top->OnStrokeBegin(e);
    } else if (motion == Motion::kDrag) {
        // The drag start is delivered ahead of the move that revealed it and carries the press
        // position. Move has already set clickState to 0, so a press starts at most one drag.
        KMouseEvent start(*e);
        start.type = kEvDragStart;
        start.SetPosition(pressPosition);
        Record(&start);
        if (KEventHandler* top = TopHandler())
            top->OnDragStart(&start, status);
    }
    Record(e);
    TrackPointer(e);
    KEventHandler* top = TopHandler();
    return top != nullptr ? top->OnMouseMove(e, status) : 0;
}

int KCadContext::ButtonUp(KEvent* e, std::uint32_t* status)
{
    TrackPointer(e);
    int r = 0;
    if (dragMode != 0) {
        // Release sets clickPhase to 1, so the phase is saved first; 2 shows that a press, and not
        // a double click, came before.
        const int phase = clickPhase;
        Release(e);
        r = 1;
        if (clickState != 2 && phase == 2) {
            KMouseEvent copy(*e);
            if (clickState == 1) {
                copy.type = kEvClick;
                copy.SetPosition(pressPosition);
                if (KEventHandler* top = TopHandler())
                    r = top->OnClick(&copy, status);
            } else {
                copy.type = kEvDragEnd;
                if (KEventHandler* top = TopHandler())
                    r = top->OnDragEnd(&copy, status);
            }
        }
    } else {
        Release(e);
        if (clickState == 1) {
            // The release of a click, or one that was to be ignored, reaches no handler.
            clickState = 0;
            // The 1 also stops DispatchEvent from looking up a binding for the swallowed release.
            r = 1;
        } else {
            Record(e);
            KEventHandler* top = TopHandler();
            r = top != nullptr ? top->OnButtonUp(e, status) : 0;
        }
    }
    // The switch waits until this release is handled, so that a press and its release are judged
    // in the same mode. 0 means no request; 2, for example, turns the mode off.
    if (pendingDragMode != 0) {
        dragMode = pendingDragMode == 1;
        pendingDragMode = 0;
    }
    if (stroke != 0 && e->Button() == 3) {
        KEventHandler* top = TopHandler();
        if (KappTrailIsStroke(e->TargetGraphics()) && top != nullptr)
            top->OnStrokeEnd(e);
        stroke = 0;
    }
    return r;
}

int KCadContext::Expose(KEvent* e, std::uint32_t* status)
{
    Record(e);
    KgrXWindow* window = e->device != nullptr && e->device->IsWindow() != 0 ? e->device->AsWindow() : nullptr;
    if (window != nullptr) {
        const auto* expose = static_cast<KExposeEvent*>(e);
        const KgeoBox box(expose->x1, expose->y1, expose->x2, expose->y2);
        // A nonzero answer ends the event before the handler is asked to draw. Otherwise the
        // backing store is set after the handler's OnExpose, not before it.
        if (window->RestoreArea(&box) != 0)
            return 1;
    }
    KEventHandler* top = TopHandler();
    const int r = top != nullptr ? top->OnExpose(e, status) : 0;
    if (window != nullptr)
        window->SetBackingStore(1);
    return r;
}

// ---- Bindings and the fallback handler -------------------------------------------------------------

int KCadContext::TryBindings(KEvent* e, std::uint32_t* status)
{
    const int t = e->type;
    const bool bindable = t == kEvButtonUp || t == kEvButtonDown || t == kEvButtonDbClick || t == kEvKeyInput ||
                          (t >= kEvPress && t <= kEvDragStart);
    int r = 0;
    if (bindings_ != nullptr && bindable) {
        const std::uintptr_t entry = bindings_->At(KCadBindingIndex(e));
        if (KCadBindingTable::Tag(entry) == 1) {
            // The mask passes the own actions 1..6 through but turns the larger numbers into 0, as
            // 512 & 0xFF is 0. When RunAction answers 0, TryFallback decodes the full number.
            if (KCadEventHandler* top = TopCadHandler())
                r = top->RunAction(static_cast<int>((entry >> 3) & 0xFF), e, status);
        } else if (KCadBindingTable::Tag(entry) == 2) {
            KHandlerMessage* message = KCadBindingTable::MessageOf(entry);
            if (AcceptsHandlerMessage(message) != 0 && TopHandler() != nullptr)
                r = TopHandler()->OnHandlerMessage(message, status);
        }
        if (r != 0)
            return r;
    }
    return fallback_ != nullptr && t >= kEvButtonUp && t <= kEvScroll ? TryFallback(e, status) : r;
}

int KCadContext::TryFallback(KEvent* e, std::uint32_t* status)
{
    const int t = e->type;
    // With a table present, these four event types reach the fallback only through an entry, and
    // an empty slot ends the search with 0. Other events, and these too when there is no table, go
    // to DispatchByType.
    if (bindings_ != nullptr && (t == kEvButtonUp || t == kEvButtonDown || t == kEvButtonDbClick || t == kEvKeyInput)) {
        const std::uintptr_t entry = bindings_->At(KCadBindingIndex(e));
        if (KCadBindingTable::Tag(entry) == 2)
            return fallback_->OnHandlerMessage(KCadBindingTable::MessageOf(entry), status);
        if (KCadBindingTable::Tag(entry) != 1)
            return 0;
        const std::uintptr_t n = entry >> 3;
        if (n >= 1 && n <= 6)
            return fallback_->RunAction(static_cast<int>(n), e, status);
        if (n == kCadActionIgnoreNextUp) {
            // Bindings are tried after Press has set -1, so this 1 lasts until the release:
            // Release leaves it alone, and ButtonUp swallows the event when drag mode is off.
            clickState = 1;
            return 0;
        }
        if (n % 256 == 0 && n / 256 >= 1 && n / 256 <= kCadFurtherActionCount)
            return fallback_->OnFurtherAction(static_cast<int>(n / 256), e, status);
        return 0;
    }
    if (t == kEvMouseMove)
        TrackPointer(e);
    return fallback_->DispatchByType(e, status);
}

// ---- Handlers and messages -------------------------------------------------------------------------

void KCadContext::RunPendingHandlers()
{
    KEventHandler* top = TopHandler();
    if (top == nullptr || top->quitRequest != 1)
        return;
    KCadEventHandler* cad = TopCadHandler();
    if (cad != nullptr && cad->restartable != 0 && cad->CanRestart() != 0) {
        // Cleared before Restart, so a quit requested while restarting stays set for the next
        // call.
        cad->quitRequest = 0;
        std::uint32_t status = 0;
        BeforeHandling();
        cad->Restart(&status);
        AfterHandling();
        // In drag mode a state of 0 must survive, because ButtonUp reads 0 as the end of a drag
        // and 1 as a click.
        if (!(dragMode != 0 && clickState == 0))
            clickState = 1;
        OnHandlerRestarted(cad);
        return;
    }
    PopHandler(0);
}

int KCadContext::DeactivateHandler(KEventHandler* handler, std::uint32_t* status)
{
    // The before hook here and the after hook in ActivateHandler form a pair around a change of
    // handlers. Outside drag mode, the state 1 makes ButtonUp swallow the release of a press that
    // an earlier handler received.
    BeforeHandling();
    clickState = 1;
    return handler->OnDeactivate(status);
}

int KCadContext::ActivateHandler(KEventHandler* handler, std::uint32_t* status)
{
    AfterHandling();
    clickState = 1;
    return handler->OnActivate(status);
}

int KCadContext::OnContextMessage(KMessage* message, std::uint32_t*)
{
    auto* named = static_cast<KBaseMessage*>(message);
    if (named->name.IsEqual("SET_CLICK_THRESHOLD")) {
        // Only the low 16 bits are kept, so 65552 becomes 16.
        clickThreshold = static_cast<std::uint16_t>(named->value.AsInt());
        return 0;
    }
    if (named->name.IsEqual("GET_CLICK_THRESHOLD")) {
        named->value.SetInt(clickThreshold);
        return 1;
    }
    return 0;
}
