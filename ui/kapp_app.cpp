/*
 * Keeps the application's lists of contexts and canvases and routes messages to them. An event is
 * matched to a canvas by its graphics, and the canvas stamps it and passes it to its context;
 * other messages go straight to their target context. One context and one canvas are current, and
 * adding or removing entries updates these pointers along with the lists. A context must be
 * registered before a canvas can be added to it.
 */
#include "ui/kapp_app.h"

#include "ui/kapp_context.h"
#include "ui/kapp_event.h"
#include "ui/kapp_event_handler.h"
#include "ui/kapp_graphics.h"

#include <cstring>

namespace {

KApp* g_app = nullptr;

// The trail of a right-button drag that makes it a stroke, in pixels either way.
constexpr int kStrokeThreshold = 16;

}  // namespace

// Either side of the drag box is enough: a trail 16 wide and 2 high is a stroke, one of 15 by 15
// is not.
bool KappTrailIsStroke(KuiGraphics* graphics)
{
    const KgeoBoxRep box = KappGraphicsDragBox(graphics);
    return box.x2 - box.x1 >= kStrokeThreshold || box.y2 - box.y1 >= kStrokeThreshold;
}

// ---- KAppCanvas ------------------------------------------------------------------------------------

KAppCanvas::KAppCanvas(KuiGraphics* graphics, const char* name)
    : graphics(graphics), device(KappGraphicsDevice(graphics)), name(name)
{
    KappGraphicsAddRef(graphics);
}

// The handler gets OnPop before it is deleted, and the graphics is released last, so it is still
// held while the handler shuts down.
KAppCanvas::~KAppCanvas()
{
    if (ownHandler != nullptr) {
        std::uint32_t status = 0;
        ownHandler->OnPop(&status);
        delete ownHandler;
    }
    KappGraphicsRelease(graphics);
}

// The event is completed before the context sees it, so receivers can rely on its device and
// canvas. A canvas not yet added has no context and returns 0.
int KAppCanvas::Deliver(KEvent* event, std::uint32_t* status)
{
    KApp::Instance()->SetCurrentCanvas(this);
    event->device = device;
    event->canvas = this;
    state |= kStateDelivered;
    return context != nullptr ? context->Receive(event, status) : 0;
}

int KAppCanvas::Route(KEvent* event, std::uint32_t* status)
{
    if (event->type > kEvWheel)
        return 0;
    // The stroke begins before this move is dispatched and ends after the release is, so the
    // handler sees both events inside the stroke. The flag makes OnStrokeBegin run once per drag.
    if (event->type == kEvMouseMove && stroke == 0 && event->Button() == 3 && KappTrailIsStroke(graphics)) {
        ownHandler->OnStrokeBegin(event);
        stroke = 1;
    }
    const int result = ownHandler->DispatchByType(event, status);
    if (event->type == kEvButtonUp && stroke != 0 && event->Button() == 3) {
        ownHandler->OnStrokeEnd(event);
        stroke = 0;
    }
    return result;
}

// ---- KApp ------------------------------------------------------------------------------------------

KApp* KApp::Instance()
{
    // The constructor sets g_app on the first call, so the pointer is ready when this returns.
    static KApp app;
    return g_app;
}

KApp::KApp()
{
    g_app = this;
}

KApp::~KApp()
{
    // g_app is cleared only afterwards, so Instance still works for code that runs while the
    // contexts are deleted.
    RemoveAllContexts();
    g_app = nullptr;
}

KAppContext* KApp::FirstContext() const
{
    return static_cast<KAppContext*>(contexts_.next);
}

KAppCanvas* KApp::FirstCanvas() const
{
    return static_cast<KAppCanvas*>(canvases_.next);
}

int KApp::IsRegistered(const KAppContext* context) const
{
    for (const KDoubleLLItem* item = contexts_.next; item != nullptr; item = item->next)
        if (item == context)
            return 1;
    return 0;
}

void KApp::AddContext(KAppContext* context, std::uint32_t* status)
{
    if (context == nullptr || IsRegistered(context)) {
        *status &= ~KMessage::kAccepted;
        return;
    }
    context->LinkAfter(&contexts_);
    *status |= KMessage::kAccepted;
    SetCurrentContext(FirstContext());
}

// The old context is deactivated while it is still the current one. Passing null or an
// unregistered context leaves no current context.
void KApp::SetCurrentContext(KAppContext* context)
{
    if (context == currentContext_)
        return;
    if (currentContext_ != nullptr)
        currentContext_->OnDeactivate();
    if (context != nullptr && IsRegistered(context)) {
        currentContext_ = context;
        context->OnActivate();
    } else {
        currentContext_ = nullptr;
    }
}

void KApp::AddCanvas(KAppContext* context, KAppCanvas* canvas, std::uint32_t* status)
{
    // A graphics may belong to only one canvas, since events are matched by it. If a check fails,
    // canvas->context is left untouched, which tells the caller that nothing was linked.
    if (canvas != nullptr && IsRegistered(context) && FindCanvasByGraphics(canvas->graphics) == nullptr) {
        canvas->LinkAfter(&canvases_);
        SetCurrentContext(context);
        context->AddCanvas(canvas);
        canvas->context = context;
    }
    SetCurrentContext(FirstContext());
    currentCanvas_ = FirstCanvas();
    *status |= KMessage::kAccepted;
}

void KApp::RemoveCanvas(KAppCanvas* canvas, std::uint32_t* status)
{
    if (canvas == nullptr) {
        *status &= ~KMessage::kAccepted;
        return;
    }
    // Cleared before unlinking, and refilled only afterwards, so the removed canvas cannot be
    // picked again.
    if (currentCanvas_ == canvas)
        currentCanvas_ = nullptr;
    canvas->Unlink();
    if (canvas->context != nullptr)
        canvas->context->RemoveCanvas(canvas);
    if (currentCanvas_ == nullptr)
        currentCanvas_ = FirstCanvas();
    *status |= KMessage::kAccepted;
}

int KApp::Dispatch(KMessage* message, std::uint32_t* status)
{
    if (message->kind != KMessage::kEvent) {
        KAppContext* context = message->TargetContext();
        if (context != currentContext_ && !IsRegistered(context))
            return 0;
        return context->Receive(message, status);
    }
    auto* event = static_cast<KEvent*>(message);
    KAppCanvas* canvas = FindCanvasByGraphics(event->TargetGraphics());
    return canvas != nullptr ? canvas->Deliver(event, status) : 0;
}

// The current canvas is tried first as a shortcut; AddCanvas keeps each graphics unique, so the
// list would give the same answer.
KAppCanvas* KApp::FindCanvasByGraphics(KuiGraphics* graphics) const
{
    if (currentCanvas_ != nullptr && currentCanvas_->graphics == graphics)
        return currentCanvas_;
    for (KDoubleLLItem* item = canvases_.next; item != nullptr; item = item->next)
        if (static_cast<KAppCanvas*>(item)->graphics == graphics)
            return static_cast<KAppCanvas*>(item);
    return nullptr;
}

// Names need not be unique: the current canvas wins, then the first match in the list. Null is
// looked up as an empty name.
KAppCanvas* KApp::FindCanvasByName(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    if (currentCanvas_ != nullptr && currentCanvas_->name.IsEqual(wanted))
        return currentCanvas_;
    for (KDoubleLLItem* item = canvases_.next; item != nullptr; item = item->next)
        if (static_cast<KAppCanvas*>(item)->name.IsEqual(wanted))
            return static_cast<KAppCanvas*>(item);
    return nullptr;
}

void KApp::RemoveAllContexts()
{
    while (KAppContext* context = FirstContext()) {
        // The current pointer is dropped before the delete so that it does not dangle. The next
        // context in line is then activated, and gets its own OnDeactivate when its turn comes.
        if (context == currentContext_) {
            context->OnDeactivate();
            currentContext_ = nullptr;
        }
        context->Unlink();
        delete context;
        if (currentContext_ == nullptr && FirstContext() != nullptr) {
            currentContext_ = FirstContext();
            currentContext_->OnActivate();
        }
    }
}

// Only unlinks: the context is neither deleted nor sent OnDeactivate, and no other context is made
// current.
void KApp::ForgetContext(KAppContext* context)
{
    context->Unlink();
    if (currentContext_ == context)
        currentContext_ = nullptr;
}
