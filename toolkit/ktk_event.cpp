// The event record, the per-kind routing of KtkEventHandler and the hook list of KtkEventDispatcher.
#include "toolkit/ktk_event.h"

#include <cstdlib>
#include <cstring>

// Delivers an event in three stages: the target's handler for its kind, the target's callback,
// then the dispatcher's hooks in the order they were added. Delivery is a plain nested call on the
// caller's record, so the producer can read the answer as soon as Dispatch returns. The event owns
// its text and frees it here. An event without a target skips the first two stages and reaches the
// hooks alone.
KtkEvent::~KtkEvent() { std::free(text); }

void KtkEvent::SetText(const char* newText)
{
    // The old text is freed before the new one is copied, so newText must not point into this
    // event's own text.
    std::free(text);
    text = newText ? strdup(newText) : nullptr;
}

// Only the previous function is returned. A caller that wants to restore or chain it must read
// GetCallbackData before this call replaces the data word.
KtkEventCallback KtkEventHandler::SetCallback(KtkEventCallback function, void* data)
{
    KtkEventCallback previous = callback_;
    callback_ = function;
    callbackData_ = data;
    return previous;
}

// The kind table: kinds 36 (PopupOpening), 38 (Idle) and everything outside 1..42 have no operation.
int KtkEventHandler::CallHandlerFor(KtkEvent* e)
{
    // A return of 1 means the kind has a handler operation, not that the handler did anything: the
    // base operations are empty.
    switch (e->kind) {
    case KtkEv::FocusIn: OnFocusIn(e); return 1;
    case KtkEv::FocusOut: OnFocusOut(e); return 1;
    case KtkEv::KeyPress: OnKeyPress(e); return 1;
    case KtkEv::KeyRelease: OnKeyRelease(e); return 1;
    case KtkEv::ButtonPress: OnButtonPress(e); return 1;
    case KtkEv::ButtonRelease: OnButtonRelease(e); return 1;
    case KtkEv::Click: OnClick(e); return 1;
    case KtkEv::DoubleClick: OnDoubleClick(e); return 1;
    case KtkEv::Motion: OnMotion(e); return 1;
    case KtkEv::Expose: OnExpose(e); return 1;
    case KtkEv::Resize: OnResize(e); return 1;
    case KtkEv::Float: OnFloat(e); return 1;
    case KtkEv::Dock: OnDock(e); return 1;
    case KtkEv::Activate: OnActivate(e); return 1;
    case KtkEv::MenuCommand: OnMenuCommand(e); return 1;
    case KtkEv::ValueChange: OnValueChange(e); return 1;
    case KtkEv::Accept: OnAccept(e); return 1;
    case KtkEv::Decline: OnDecline(e); return 1;
    case KtkEv::Cancel: OnCancel(e); return 1;
    case KtkEv::TextCommit: OnTextCommit(e); return 1;
    case KtkEv::TextChange: OnTextChange(e); return 1;
    case KtkEv::Opened: OnOpened(e); return 1;
    case KtkEv::QueryClose: OnQueryClose(e); return 1;
    // Five scroll kinds share one operation, so an OnScroll handler has to look at the event's
    // kind to tell a line step from a page step or a jump.
    case KtkEv::ScrollForward:
    case KtkEv::ScrollBack:
    case KtkEv::ScrollPageForward:
    case KtkEv::ScrollPageBack:
    case KtkEv::ScrollTo: OnScroll(e); return 1;
    case KtkEv::ScrollTrack: OnScrollTrack(e); return 1;
    case KtkEv::Enter: OnEnter(e); return 1;
    case KtkEv::Leave: OnLeave(e); return 1;
    case KtkEv::Drag: OnDrag(e); return 1;
    case KtkEv::Wheel: OnWheel(e); return 1;
    case KtkEv::MenuLoopEnter: OnMenuLoopEnter(e); return 1;
    case KtkEv::MenuLoopExit: OnMenuLoopExit(e); return 1;
    case KtkEv::Timer: OnTimer(e); return 1;
    case KtkEv::EventKind39: OnEventKind39(e); return 1;
    case KtkEv::EventKind40: OnEventKind40(e); return 1;
    case KtkEv::PrintPage: OnPrintPage(e); return 1;
    case KtkEv::PrintRequest: OnPrintRequest(e); return 1;
    default: return 0;
    }
}

void KtkEventDispatcher::DispatchToHandler(KtkEvent* event)
{
    KtkEventHandler* target = event->target;
    if (!target)
        return;
    // The answer is ignored, so the callback also sees kinds without a handler, such as Idle. The
    // callback is looked up after the handler has run: one set by the handler is called at once,
    // and the target must still exist at that point.
    target->CallHandlerFor(event);
    if (KtkEventCallback callback = target->GetCallback())
        callback(target->GetCallbackData(), event);
}

int KtkEventDispatcher::Dispatch(KtkEvent* event)
{
    DispatchToHandler(event);
    // The count is read again at every step: hooks added or removed by a hook change this very pass.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        // A copy, because a hook that adds another may make the vector move its storage. If the
        // second of A, B, C removes A, C slides to index 1 while the pass goes on to index 2, so C
        // is missed this time.
        const KtkEventHook hook = hooks_[i];
        hook.function(hook.data, event);
    }
    return GetHookCount();
}

// Duplicates are not filtered: a pair added twice is called twice and has to be removed twice.
void KtkEventDispatcher::AddHook(KtkEventCallback function, void* data) { hooks_.push_back({function, data}); }

void KtkEventDispatcher::removeAt(std::size_t i)
{
    // Erasing keeps the remaining hooks in their calling order.
    hooks_.erase(hooks_.begin() + static_cast<std::ptrdiff_t>(i));
    if (hooks_.empty())
        hooks_.shrink_to_fit();
}

void KtkEventDispatcher::RemoveHook(KtkEventCallback function, void* data)
{
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].function == function && hooks_[i].data == data)
            return removeAt(i);
    }
}

void KtkEventDispatcher::RemoveFirstHookOf(KtkEventCallback function)
{
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].function == function)
            return removeAt(i);
    }
}

// The pointer goes into the vector, so it is valid only until a hook is added or removed.
KtkEventHook* KtkEventDispatcher::GetHook(int index)
{
    if (index < 0 || index >= GetHookCount())
        return nullptr;
    return &hooks_[static_cast<std::size_t>(index)];
}
