/*
 * Receives the messages addressed to one context and runs its stack of handlers. Receive makes the
 * context current, branches on the kind of message, then pops handlers that asked to quit and
 * finally delivers the pending message, which passes through the application object like any
 * other. Handling may therefore re-enter Receive, Push or PopTop, and the code rereads the top
 * handler and the pointer canvas instead of trusting earlier values. Those two, the last pointer
 * position and the pending slot are the state shared between steps.
 */
#include "ui/kapp_context.h"

#include "foundation/k_attrib.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_event_handler.h"
#include "ui/kapp_object_ids.h"
#include "ui/kui_macro.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

KAppContext::KAppContext(const char* name, std::int32_t owner) : name(name), owner(owner)
{
    std::snprintf(identifierText_, sizeof identifierText_, "%d", KappObjectId(this));
}

// Leaving the application first keeps PopTop from making this context current again. Canvases go
// before the graphics context, because removing one also takes its device out of that context.
// Virtual calls made from here reach this class's versions, not those of a derived context, whose
// part is already destroyed.
KAppContext::~KAppContext()
{
    KApp* app = KApp::Instance();
    if (app != nullptr)
        app->ForgetContext(this);
    delete pending_;
    pending_ = nullptr;
    while (topHandler_ != nullptr)
        PopHandler(1);
    // Each turn rereads the head of the list, so the canvas must be unlinked before it is deleted
    // or the loop would meet it again.
    while (KAppCanvas* canvas = canvases_) {
        std::uint32_t status = 0;
        if (app != nullptr)
            app->RemoveCanvas(canvas, &status);
        else
            RemoveCanvas(canvas);
        delete canvas;
    }
    delete graphicsContext_;
    delete colourTable_;
    delete attributes;
    if (traceStream_ != nullptr && (traceFlags & kTraceSuspended) == 0)
        delete traceStream_;
    KappForgetObject(this);
}

void KAppContext::AddToApp(std::uint32_t* status)
{
    KApp::Instance()->AddContext(this, status);
}

void KAppContext::SetTraceStream(std::ostream* stream, std::uint32_t flags)
{
    // Whether the old stream is owned depends on the old flags, so this test must come before they
    // are overwritten.
    if (traceStream_ != nullptr && (traceFlags & kTraceSuspended) == 0)
        delete traceStream_;
    traceStream_ = stream;
    traceFlags = flags;
}

// ---- Receiving -------------------------------------------------------------------------------------

int KAppContext::Receive(KMessage* message, std::uint32_t* status)
{
    KApp::Instance()->SetCurrentContext(this);
    int result = 0;
    switch (message->kind) {
    case KMessage::kEvent:
        result = ReceiveEvent(static_cast<KEvent*>(message), status);
        break;
    case KMessage::kCommand:
        // A forced command skips the AcceptsCommand question. A refused one is neither recorded
        // nor run, loses its accepted flag and yields 0.
        if ((message->flags & KMessage::kForceAccept) != 0 || AcceptsCommand(message) != 0) {
            result = ReceiveCommand(static_cast<KAppCommand*>(message));
        } else {
            message->flags &= ~KMessage::kAccepted;
        }
        break;
    case KMessage::kEventHandler:
    case KMessage::kCadEventHandler:
        result = ReceiveHandler(static_cast<KEventHandler*>(message), status);
        break;
    // The message is recorded even when there is no top handler or the context refuses it; the
    // result is then 0.
    case KMessage::kHandlerMessage:
        Record(message);
        if (topHandler_ != nullptr && AcceptsHandlerMessage(message) != 0) {
            BeforeHandling();
            result = topHandler_->OnHandlerMessage(message, status);
            AfterHandling();
        }
        break;
    case KMessage::kContextMessage:
        Record(message);
        result = OnContextMessage(message, status);
        // A result of 1 ends the matter; with any other value the second operation runs and its
        // result replaces the first.
        if (result != 1) {
            BeforeHandling();
            result = OnOtherContextMessage(message, status);
            AfterHandling();
        }
        break;
    default:
        break;
    }
    // A refused handler may already be deleted, so neither message nor status may be used from
    // here on. Finished handlers go before the pending message is delivered, so it meets the stack
    // as it stands without them.
    RunPendingHandlers();
    state |= kStateReceived;
    DeliverPending();
    return result;
}

int KAppContext::ReceiveEvent(KEvent* event, std::uint32_t* status)
{
    const int t = event->type;
    // Leaving clears the pointer canvas. Key, expose and menu events say nothing new about where
    // the pointer is and keep the old value.
    if (t == kEvLeave)
        pointerCanvas = nullptr;
    else if (t != kEvKeyInput && t != kEvExpose && t != kEvMenu && t != kEvMenuNoPosition)
        pointerCanvas = event->canvas;
    // Only types 1 to 5 and the menu event with a position update the last pointer. Scroll and
    // wheel events are built with position 0, 0 and would wipe it out. After a move to (40, 25), a
    // menu event without position is given (40, 25).
    if ((t >= kEvButtonUp && t <= kEvKeyInput) || t == kEvMenu)
        lastPointer = {event->x, event->y};
    else if (t == kEvMenuNoPosition)
        event->SetPosition(lastPointer);
    if (event->canvas == nullptr)
        return 0;
    // A canvas with its own handler bypasses the handler stack. The event is recorded here because
    // DispatchEvent, which records on the other path, is not reached.
    if (event->canvas->ownHandler != nullptr) {
        Record(event);
        return event->canvas->Route(event, status);
    }
    return DispatchEvent(event, status);
}

int KAppContext::ReceiveCommand(KAppCommand* command)
{
    Record(command);
    BeforeHandling();
    // Remembered for comparison only: if the command changed the top handler, the closing hook is
    // skipped, since the new top never had the opening one.
    KEventHandler* top = topHandler_;
    command->argument = commandArgument;
    const int result = command->Execute();
    OnCommandExecuted(command);
    if (topHandler_ == top)
        AfterHandling();
    return result;
}

int KAppContext::ReceiveHandler(KEventHandler* handler, std::uint32_t* status)
{
    // The context takes over the handler even when it refuses it. One that came through the
    // pending slot is left alive, because DeliverPending still reads its flags and deletes it on
    // result 0.
    if ((handler->flags & KMessage::kForceAccept) == 0 && AcceptsCommand(handler) == 0) {
        // The status word is the refused handler's own flags: nothing may be written after the delete.
        if ((handler->flags & KMessage::kOwnedByPending) == 0)
            delete handler;
        return 0;
    }
    Record(handler);
    Push(handler, status);
    return 1;
}

int KAppContext::DispatchEvent(KEvent* event, std::uint32_t* status)
{
    // Without a handler the event is not recorded either.
    if (topHandler_ == nullptr)
        return 0;
    Record(event);
    return topHandler_->DispatchByType(event, status);
}

void KAppContext::BeforeHandling()
{
    if (pointerCanvas != nullptr && pointerCanvas->ownHandler == nullptr && pointerCanvas->device != nullptr &&
        topHandler_ != nullptr)
        topHandler_->BeforeHandling(pointerCanvas->device);
}

void KAppContext::AfterHandling()
{
    // The conditions are tested afresh, since handling may have removed the pointer canvas or
    // changed the top handler.
    if (pointerCanvas != nullptr && pointerCanvas->ownHandler == nullptr && pointerCanvas->device != nullptr &&
        topHandler_ != nullptr)
        topHandler_->AfterHandling(lastPointer, pointerCanvas->device);
}

// ---- The handler stack -----------------------------------------------------------------------------

void KAppContext::Push(KEventHandler* handler, std::uint32_t* status)
{
    // A message left pending by the old handler's deactivation is delivered now, while the new
    // handler is not yet on the stack.
    if (topHandler_ != nullptr) {
        std::uint32_t quiet = 0;
        DeactivateHandler(topHandler_, &quiet);
        DeliverPending();
    }
    // That delivery may have made another context current, so this one claims the place again.
    KApp::Instance()->SetCurrentContext(this);
    handler->below = topHandler_;
    handler->argument = commandArgument;
    // The handler is on top before it is told, so a push from inside OnPush stacks above it. Its
    // below link is taken after the delivery above, which may itself have changed the stack.
    topHandler_ = handler;
    handler->OnPush(status);
    OnHandlerPushed(handler);
}

void KAppContext::PopHandler(int force)
{
    if (topHandler_ == nullptr || (force == 0 && topHandler_->below == nullptr))
        return;
    PopTop();
}

void KAppContext::PopTop()
{
    KEventHandler* old = topHandler_;
    std::uint32_t quiet = 0;
    old->OnPop(&quiet);
    topHandler_ = old->below;
    OnHandlerPopped(old);
    if (topHandler_ != nullptr) {
        // The activation gets a status word of its own, and its outcome is not reported to the
        // caller.
        std::uint32_t activation = 0;
        ActivateHandler(topHandler_, &activation);
    }
    // A context being destroyed has left the application's list: it must not take the current place.
    KApp* app = KApp::Instance();
    if (app != nullptr && app->IsRegistered(this))
        app->SetCurrentContext(this);
    delete old;
}

void KAppContext::RunPendingHandlers()
{
    // Pops a whole run of finished handlers: with A at the bottom and B and C above it, both
    // finished, C and B go and A stays even if it asked to quit. A finished handler under an
    // unfinished one waits until it is on top.
    while (topHandler_ != nullptr && topHandler_->quitRequest != 0 && topHandler_->below != nullptr) {
        BeforeHandling();
        PopHandler(0);
    }
}

int KAppContext::DeactivateHandler(KEventHandler* handler, std::uint32_t* status)
{
    return handler->OnDeactivate(status);
}

int KAppContext::ActivateHandler(KEventHandler* handler, std::uint32_t* status)
{
    return handler->OnActivate(status);
}

int KAppContext::HandlerCount() const
{
    int n = 0;
    for (const KEventHandler* h = topHandler_; h != nullptr; h = h->below)
        ++n;
    return n;
}

void KAppContext::DeliverPending()
{
    // Delivery may fill the slot again, hence the loop. The slot is emptied first because the
    // receiving context ends with its own DeliverPending and would otherwise deliver the same
    // message twice.
    while (KMessage* message = pending_) {
        pending_ = nullptr;
        message->flags |= KMessage::kOwnedByPending;
        const bool handler = message->kind == KMessage::kEventHandler || message->kind == KMessage::kCadEventHandler;
        // An accepted handler lives on in a stack and must survive delivery; other messages are
        // marked for deletion once Dispatch returns.
        if (handler)
            message->flags &= ~KMessage::kDeleteAfterPending;
        else
            message->flags |= KMessage::kDeleteAfterPending;
        const int result = KApp::Instance()->Dispatch(message, &message->flags);
        // A handler belongs to the context that pushed it; one that was refused belongs to nobody.
        if ((message->flags & KMessage::kDeleteAfterPending) != 0 || (handler && result == 0))
            delete message;
    }
}

// ---- Canvases and colours --------------------------------------------------------------------------

void KAppContext::NumberCanvas(KAppCanvas* canvas)
{
    // The new number is one above the highest among the canvases present: 1, 2 and 3 give 4. If 3
    // has been removed, 3 is issued again and its old entry in canvasNumbers_ is redirected to the
    // new UI canvas.
    int highest = 0;
    for (const KAppCanvas* c = canvases_; c != nullptr; c = c->nextInContext)
        highest = std::max(highest, c->number);
    canvas->number = highest + 1;
    for (CanvasNumber& node : canvasNumbers_) {
        if (node.number == canvas->number) {
            node.graphics = canvas->graphics;
            return;
        }
    }
    canvasNumbers_.insert(canvasNumbers_.begin(), CanvasNumber{canvas->number, canvas->graphics});
}

void KAppContext::AddCanvas(KAppCanvas* canvas)
{
    // A canvas that arrives with a number keeps it and gets no entry in canvasNumbers_.
    if (canvas->number == 0)
        NumberCanvas(canvas);
    // Must come before AddDevice, which needs the graphics context made here on first use.
    EnsureGraphicsContext();
    canvas->nextInContext = canvases_;
    canvases_ = canvas;
    if (canvas->device != nullptr)
        graphicsContext_->AddDevice(canvas->device);
}

void KAppContext::RemoveCanvas(KAppCanvas* canvas)
{
    // Walking the links rather than the canvases lets the head be removed like any other. A canvas
    // not in the list leaves it unchanged.
    for (KAppCanvas** link = &canvases_; *link != nullptr; link = &(*link)->nextInContext) {
        if (*link == canvas) {
            *link = canvas->nextInContext;
            canvas->nextInContext = nullptr;
            break;
        }
    }
    // The graphics context must not keep a device that may go with its UI canvas.
    if (graphicsContext_ != nullptr && canvas->device != nullptr)
        graphicsContext_->RemoveDevice(canvas->device);
    // The hooks read the pointer canvas later and would otherwise use one that may have been
    // deleted.
    if (pointerCanvas == canvas)
        pointerCanvas = nullptr;
}

int KAppContext::CanvasCount() const
{
    int n = 0;
    for (const KAppCanvas* c = canvases_; c != nullptr; c = c->nextInContext)
        ++n;
    return n;
}

int KAppContext::CanvasNumberOf(KuiGraphics* graphics) const
{
    for (const CanvasNumber& node : canvasNumbers_)
        if (node.graphics == graphics)
            return node.number;
    return 0;
}

KgrContext* KAppContext::EnsureGraphicsContext()
{
    if (graphicsContext_ == nullptr) {
        // Stored before CreateColors runs, since that returns 0 without a graphics context.
        graphicsContext_ = new KgrContext;
        graphicsContext_->SetColorMode(0);
        CreateColors();
    }
    return graphicsContext_;
}

int KAppContext::CreateColors()
{
    if (graphicsContext_ == nullptr)
        return 0;
    delete colourTable_;
    colourTable_ = new KgrXWinColor(10, 1);
    graphicsContext_->SetColorTable(colourTable_);
    state |= kStateColours;
    return 1;
}

// ---- Recording -------------------------------------------------------------------------------------

void KAppContext::Record(KMessage* message)
{
    // Callers record before they handle, so a message is written ahead of those that its handling
    // sends.
    TraceMessage(message);
    RecordMacro(message);
}

void KAppContext::TraceMessage(KMessage* message)
{
    if (traceStream_ == nullptr || (traceFlags & kTraceOpen) == 0 || (traceFlags & kTraceSuspended) != 0)
        return;
    const int t = message->type;
    const bool quietEvent = message->kind == KMessage::kEvent &&
                            (t == kEvMouseMove || t == kEvExpose || t == kEvEnter || t == kEvLeave);
    if (quietEvent && (traceFlags & kTraceAllEvents) == 0)
        return;
    if (message->CanWriteMacro() != 0) {
        message->WriteMacro(*traceStream_);
        *traceStream_ << "\n@@\n";
    }
}

void KAppContext::RecordMacro(KMessage* message)
{
    if (message->kind != KMessage::kEvent)
        return;
    KuiMacro* recorder = KuiGetMacro();
    // Input replayed from a macro is not recorded a second time.
    if (recorder->IsRecording() == 0 || recorder->IsPlayingBack() != 0)
        return;
    const int t = message->type;
    // Types 1 to 8 and scroll can be recorded; menu, wheel and the synthesised types cannot.
    if (!((t >= kEvButtonUp && t <= kEvLeave) || t == kEvScroll))
        return;
    // Type t uses bit t - 1 of the mask: button up is 0x1, expose (6) is 0x20, leave (8) is 0x80.
    // Scroll (11) gives 0x400 by the same rule.
    const std::uint32_t bit = t == kEvScroll ? 0x400u : 1u << (t - 1);
    if ((recorder->EventMask() & bit) == 0)
        return;
    if (message->CanWriteMacro() != 0 && recorder->IsStreamOpen() != 0 && recorder->Stream() != nullptr) {
        message->WriteMacro(*recorder->Stream());
        recorder->EndEntry();
    }
}
