// Event handlers: what a context's handler stack holds. A handler is a command (kind 2 plain, 3 CAD)
// that the context pushes when it receives it and owns from then on; only the top handler receives input,
// one operation per event type, each answering non-zero when it handled the event.
//
// KCadEventHandler adds the action operations that the CAD context calls for bound actions, a quit
// request that the context honours after the current message (popping or restarting the handler), and an
// optional follower told when the outermost handling begins and ends (nested handling, a command run
// from inside a handler, notifies it once).
#pragma once

#include "foundation/kgeo_point.h"
#include "ui/kapp_messages.h"

class KEvent;
class KgrDevice;

class KEventHandler : public KAppCommand {
public:
    KEventHandler(KAppContext* context, const char* name, std::uint16_t type, std::uint16_t kind)
        : KAppCommand(context, name, type, kind)
    {
    }

    virtual int OnHandlerMessage(KMessage*, std::uint32_t*) { return 0; }
    virtual int OnPush(std::uint32_t*) { return 0; }
    virtual int OnPop(std::uint32_t*) { return 0; }
    virtual int OnButtonDown(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnButtonUp(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnButtonDbClick(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnMouseMove(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnEnter(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnLeave(KEvent*, std::uint32_t*) { return 0; }
    // Clears the whole device of the event; 0.
    virtual int OnExpose(KEvent* event, std::uint32_t* status);
    virtual int OnKeyInput(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnMenuEvent9(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnMenuEvent10(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnScroll(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnWheel(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnPress(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnDragEnd(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnClick(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnDragStart(KEvent*, std::uint32_t*) { return 0; }
    // Another handler was pushed above this one.
    virtual int OnDeactivate(std::uint32_t*) { return 0; }
    // This handler is the top again.
    virtual int OnActivate(std::uint32_t*) { return 0; }
    virtual int OnStrokeBegin(KEvent*) { return 0; }
    virtual int OnStrokeEnd(KEvent*) { return 0; }
    // The context finished, or is about to start, handing a message to this handler.
    virtual void AfterHandling(const KgeoPoint&, KgrDevice*) {}
    virtual void BeforeHandling(KgrDevice*) {}

    // Sets the context's exit status and asks the context to pop (or restart) this handler after the
    // current message.
    void Finish(int exitStatus);
    // The event operation for an event type 1..12, as a plain context dispatches it; 0 for other types.
    int DispatchByType(KEvent* event, std::uint32_t* status);

    KEventHandler* below = nullptr;
    std::int32_t quitRequest = 0;
};

// What a CAD handler's follower is told.
class KCadFollower {
public:
    virtual ~KCadFollower() = default;
    virtual void OnHandlingBegins(KgrDevice* device) = 0;
    virtual void OnHandlingEnds(const KgeoPoint& position, KgrDevice* device) = 0;
};

class KCadEventHandler : public KEventHandler {
public:
    KCadEventHandler(KAppContext* context, const char* name = nullptr, std::uint16_t type = 0,
                     std::uint16_t kind = kCadEventHandler)
        : KEventHandler(context, name, type, kind)
    {
    }

    int OnHandlerMessage(KMessage*, std::uint32_t*) override { return 1; }
    void AfterHandling(const KgeoPoint& position, KgrDevice* device) override;
    void BeforeHandling(KgrDevice* device) override;

    virtual int OnPointAction(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnDeleteLastAction(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnFinishAction(KEvent*, std::uint32_t*) { return 0; }
    virtual int OnQuitAction(KEvent*, std::uint32_t*);
    virtual int OnMenuAction(KEvent*, std::uint32_t*) { return 1; }
    virtual int OnHelpAction(KEvent*, std::uint32_t*) { return 0; }
    virtual int CanRestart() { return 0; }
    virtual void Restart(std::uint32_t*) {}

    // The action operation for a bound action 1..6 (point, delete-last, finish, quit, menu, help); 0 for
    // other numbers.
    int RunAction(int action, KEvent* event, std::uint32_t* status);

    KCadFollower* follower = nullptr;   // not owned
    std::int32_t depth = 0;
    std::int32_t restartable = 0;
    std::int32_t noPointerTracking = 0;

private:
    bool FollowerListens() const;
};

// A fallback handler of a CAD context: a CAD handler with the 25 further actions of the binding
// vocabulary (kcad_bindings.h), numbered 1 to 25 ("select-all" .. "refresh").
class KCadFallbackHandler : public KCadEventHandler {
public:
    using KCadEventHandler::KCadEventHandler;
    virtual int OnFurtherAction(int, KEvent*, std::uint32_t*) { return 0; }
};
