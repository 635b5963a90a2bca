// KCadContext: the application context of drawing applications. It tells clicks from drags: a press
// records where it happened, and at the release a pointer that stayed within the click threshold (16
// pixels; a move of exactly 16 is still a click) makes a click, whose release the handler never sees.
// A right-button drag whose trail reaches 16 pixels either way is a stroke, reported at its start and at
// the release. In drag mode (which nothing switches on in the system) it delivers synthesised press,
// drag-start, click and drag-end events instead. Every event is bracketed by the top handler's before-
// and after-handling hooks; an event that the handler leaves unhandled may go to a binding or a fallback
// handler.
//
// Click state: -1 a press is pending and the pointer stayed within the threshold; 0 nothing pending;
// 1 ignore the next release (after a click, a leave, or any activation or deactivation of a handler);
// 2 a double click was seen. Click phase: 8 at construction, 2 after a press, 1 after a release, 3 after
// a double click.
#pragma once

#include "ui/kapp_context.h"

class KCadBindingTable;
class KCadEventHandler;
class KCadFallbackHandler;

class KCadContext : public KAppContext {
public:
    static constexpr std::uint16_t kDefaultClickThreshold = 16;

    KCadContext(const char* name, std::int32_t owner);
    ~KCadContext() override;

    // Refuses plain event handlers (kind 2).
    int AcceptsCommand(KMessage* message) override;
    void RunPendingHandlers() override;
    int DispatchEvent(KEvent* event, std::uint32_t* status) override;
    // "SET_CLICK_THRESHOLD" (answers 0) and "GET_CLICK_THRESHOLD" (answers 1).
    int OnContextMessage(KMessage* message, std::uint32_t* status) override;
    int DeactivateHandler(KEventHandler* handler, std::uint32_t* status) override;
    int ActivateHandler(KEventHandler* handler, std::uint32_t* status) override;
    virtual void OnPointerTracked(KEvent*, const KgeoPoint&) {}
    virtual void OnHandlerRestarted(KEventHandler*) {}

    // The table is owned from here on (the old one is deleted); the fallback handler is not.
    void SetBindingTable(KCadBindingTable* table);
    void SetFallbackHandler(KCadFallbackHandler* handler) { fallback_ = handler; }

    std::int32_t pointerTracking = 0;
    std::int32_t stroke = 0;
    std::int16_t pendingDragMode = 0;   // applied at the next release: 1 on, other values off
    std::int16_t clickState = 0;
    std::uint16_t clickThreshold = kDefaultClickThreshold;
    std::int16_t clickPhase = 8;
    KgeoPoint pressPoint{0, 0};     // in device pixels
    KgeoPoint pressPosition{0, 0};  // as the event carried it
    std::int32_t dragMode = 0;

private:
    enum class Motion { kNothing, kStroke, kDrag };

    KCadEventHandler* TopCadHandler() const;
    void Press(KEvent* e);
    Motion Move(KEvent* e);
    void Release(KEvent* e);
    bool WithinThreshold(const KEvent* e) const;
    void TrackPointer(KEvent* e);
    void HooksBefore(KEvent* e);
    void HooksAfter(KEvent* e);
    int ByType(KEvent* e, std::uint32_t* status);
    int MouseMove(KEvent* e, std::uint32_t* status);
    int ButtonUp(KEvent* e, std::uint32_t* status);
    int Expose(KEvent* e, std::uint32_t* status);
    int TryBindings(KEvent* e, std::uint32_t* status);
    int TryFallback(KEvent* e, std::uint32_t* status);

    KCadBindingTable* bindings_ = nullptr;
    KCadFallbackHandler* fallback_ = nullptr;
};
