// The toolkit event record and its delivery. Every input, paint, timer, idle and notification reaches the
// toolkit as one KtkEvent built on its producer's stack: the producer fills the fields its kind uses, hands
// the record to the session's dispatcher and reads `result` afterwards. The dispatcher calls the target's
// handler operation for the kind, then the target's callback, then every hook in order. Hooks are how the
// UI layer watches all toolkit traffic (its idle work, for one).
//
// Hooks may be added and removed while a pass runs: the pass reads the hook count afresh at every step,
// so a hook added in the pass is called in it, and removing an entry before the current one shifts the
// rest down so that one of them misses this pass (callers rely on this order). Re-entrant dispatch is
// allowed: a handler may dispatch further events.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "toolkit/ktk_key.h"

#include <cstdint>
#include <vector>

// Event kinds (the `kind` field).
struct KtkEv {
    enum : int {
        FocusIn = 1,
        FocusOut = 2,
        KeyPress = 3,
        KeyRelease = 4,
        ButtonPress = 5,
        ButtonRelease = 6,
        Click = 7,
        DoubleClick = 8,
        Motion = 9,
        Expose = 10,
        Resize = 11,
        Float = 12,
        Dock = 13,
        Activate = 14,
        MenuCommand = 15,
        ValueChange = 16,
        Accept = 17,
        Decline = 18,
        Cancel = 19,
        TextCommit = 20,
        TextChange = 21,
        Opened = 22,
        QueryClose = 23,
        ScrollForward = 24,
        ScrollBack = 25,
        ScrollPageForward = 26,
        ScrollPageBack = 27,
        ScrollTo = 28,
        ScrollTrack = 29,
        Enter = 30,
        Leave = 31,
        Drag = 32,
        Wheel = 33,
        MenuLoopEnter = 34,
        MenuLoopExit = 35,
        PopupOpening = 36,
        Timer = 37,
        Idle = 38,
        EventKind39 = 39,
        EventKind40 = 40,
        PrintPage = 41,
        PrintRequest = 42,
        TabChange = 43,
        FilesDropped = 50,
        Input = 200,
        SessionStart = 500,
        SessionEnd = 600,
    };
};

// Modifier bits of `modifiers` (and of menu accelerators).
enum : int { KtkModControl = 1, KtkModAlt = 2, KtkModShift = 4 };

class KtkEventHandler;

class KtkEvent {
public:
    KtkEvent() = default;
    explicit KtkEvent(int eventKind) : kind(eventKind) {}
    ~KtkEvent();
    KtkEvent(const KtkEvent&) = delete;
    KtkEvent& operator=(const KtkEvent&) = delete;

    // Replaces the text by a copy of text, or by null.
    void SetText(const char* newText);
    const char* Text() const { return text; }

    std::int32_t kind = 0;
    std::int32_t value = 0;          // item index, new value, page, timer id, file count, wheel direction...
    std::int32_t button = 0;         // 1 left, 2 middle (and the wheel), 3 right
    KgeoPoint position{0, 0};        // client coordinates of the target
    KgeoPoint previousPosition{0, 0};
    KtkEventHandler* target = nullptr;   // null: the event goes to the hooks only
    void* item = nullptr;            // a second object the event concerns
    KgeoBox area;                    // exposed rectangle, page rectangle
    KgeoBox targetBox;               // the target's geometry box when the event was made
    KtkKey key;
    std::int32_t modifiers = 0;      // KtkModControl | KtkModAlt | KtkModShift
    std::int32_t horizontal = 1;     // scroll events: 1 horizontal, 0 vertical
    std::int32_t result = 1;         // the answer word, read by the producer after dispatch

private:
    char* text = nullptr;            // owned
};

using KtkEventCallback = void (*)(void* data, KtkEvent* event);

// Base of every toolkit object, of the timer and of whatever receives toolkit events. Each handler
// operation does nothing here; subclasses override what they need. The operations are declared in the
// order the derived classes of other subsystems were written against.
class KtkEventHandler {
public:
    KtkEventHandler() = default;
    virtual ~KtkEventHandler() = default;
    KtkEventHandler(const KtkEventHandler&) = delete;
    KtkEventHandler& operator=(const KtkEventHandler&) = delete;

    virtual void Reserved1(KtkEvent*) {}
    virtual void OnKeyPress(KtkEvent*) {}
    virtual void OnKeyRelease(KtkEvent*) {}
    virtual void OnButtonPress(KtkEvent*) {}
    virtual void OnButtonRelease(KtkEvent*) {}
    virtual void OnClick(KtkEvent*) {}
    virtual void OnDoubleClick(KtkEvent*) {}
    virtual void OnMotion(KtkEvent*) {}
    virtual void OnEnter(KtkEvent*) {}
    virtual void OnLeave(KtkEvent*) {}
    virtual void OnDrag(KtkEvent*) {}
    virtual void OnWheel(KtkEvent*) {}
    virtual void OnFocusIn(KtkEvent*) {}
    virtual void OnFocusOut(KtkEvent*) {}
    virtual void OnExpose(KtkEvent*) {}
    virtual void OnPrintPage(KtkEvent*) {}
    virtual void OnPrintRequest(KtkEvent*) {}
    virtual void OnResize(KtkEvent*) {}
    virtual void Reserved19(KtkEvent*) {}
    virtual void OnFloat(KtkEvent*) {}
    virtual void OnDock(KtkEvent*) {}
    virtual void OnActivate(KtkEvent*) {}
    virtual void OnEventKind39(KtkEvent*) {}
    virtual void OnEventKind40(KtkEvent*) {}
    virtual void OnMenuCommand(KtkEvent*) {}
    virtual void OnScroll(KtkEvent*) {}
    virtual void OnScrollTrack(KtkEvent*) {}
    virtual void OnValueChange(KtkEvent*) {}
    virtual void OnAccept(KtkEvent*) {}
    virtual void OnDecline(KtkEvent*) {}
    virtual void OnCancel(KtkEvent*) {}
    virtual void OnTextCommit(KtkEvent*) {}
    virtual void OnTextChange(KtkEvent*) {}
    virtual void OnOpened(KtkEvent*) {}
    virtual void OnQueryClose(KtkEvent*) {}
    virtual void OnMenuLoopEnter(KtkEvent*) {}
    virtual void OnMenuLoopExit(KtkEvent*) {}
    virtual void OnTimer(KtkEvent*) {}
    // Stores the callback and its data word; returns the previous function.
    virtual KtkEventCallback SetCallback(KtkEventCallback function, void* data);

    KtkEventCallback GetCallback() const { return callback_; }
    void* GetCallbackData() const { return callbackData_; }

    // Calls the handler operation that the event's kind routes to; 0 when the kind has none.
    int CallHandlerFor(KtkEvent* event);

private:
    void* callbackData_ = nullptr;
    KtkEventCallback callback_ = nullptr;
};

struct KtkEventHook {
    KtkEventCallback function;
    void* data;
};

class KtkEventDispatcher {
public:
    // Target handler, target callback, then every hook; answers the hook count when the pass ends.
    int Dispatch(KtkEvent* event);
    // The target part alone (handler operation and callback), no hooks.
    void DispatchToHandler(KtkEvent* event);

    void AddHook(KtkEventCallback function, void* data);
    void RemoveHook(KtkEventCallback function, void* data);    // the first entry with both
    void RemoveFirstHookOf(KtkEventCallback function);         // the first entry of the function
    int GetHookCount() const { return static_cast<int>(hooks_.size()); }
    // The entry at index, or null when there is none.
    KtkEventHook* GetHook(int index);

private:
    void removeAt(std::size_t i);

    std::vector<KtkEventHook> hooks_;
};
