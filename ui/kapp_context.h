// KAppContext: the framework's unit of interaction. It owns its canvases, a stack of event handlers of
// which only the top one receives input, a graphics context with a colour table for its canvases, and
// the rules by which it receives each kind of message (Receive). The viewer context derives from the CAD
// context (kcad_context.h), which derives from this.
//
// Handler stack: Push deactivates the old top, then the new handler becomes the top and is told OnPush;
// PopHandler tells the top OnPop, activates the one below and deletes the popped handler last, so the
// stack is consistent at every step and a handler may push or finish handlers from inside its own
// operations. A handler that finished (its quit request set) is popped after the current message, but
// the last handler is never popped that way.
//
// Recording: every received message may be written as macro text to the context's trace stream and, for
// input events, to the current macro recorder (kui_macro.h).
#pragma once

#include "foundation/k_double_ll_item.h"
#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class KAppCanvas;
class KAppCommand;
class KAttribSet;
class KEvent;
class KEventHandler;
class KgrContext;
class KgrXWinColor;
class KMessage;
class KuiGraphics;

class KAppContext : public KDoubleLLItem {
public:
    enum : std::uint32_t {
        kTraceOpen = 0x2,
        kTraceAllEvents = 0x4,   // otherwise motion, expose, enter and leave events are not traced
        kTraceSuspended = 0x8,   // nothing is written, the stream is not the context's to close
    };
    enum : std::uint32_t {
        kStateReceived = 0x2,
        kStateColours = 0x4,
    };

    KAppContext(const char* name, std::int32_t owner);
    virtual ~KAppContext();
    KAppContext(const KAppContext&) = delete;
    KAppContext& operator=(const KAppContext&) = delete;

    virtual int AcceptsCommand(KMessage*) { return 1; }
    virtual int AcceptsHandlerMessage(KMessage*) { return 1; }
    virtual void RunPendingHandlers();
    virtual void OnHandlerPushed(KEventHandler*) {}
    virtual void OnHandlerPopped(KEventHandler*) {}
    virtual void OnCommandExecuted(KAppCommand*) {}
    // Makes the colour table: 0 without a graphics context, else 1.
    virtual int CreateColors();
    // Numbers the canvas and links it at the head of the context's canvas list.
    virtual void AddCanvas(KAppCanvas* canvas);
    virtual void RemoveCanvas(KAppCanvas* canvas);
    // By event type to the top handler.
    virtual int DispatchEvent(KEvent* event, std::uint32_t* status);
    virtual int OnOtherContextMessage(KMessage*, std::uint32_t*) { return 0; }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual int OnContextMessage(KMessage*, std::uint32_t*) { return 0; }
    virtual int DeactivateHandler(KEventHandler* handler, std::uint32_t* status);
    virtual int ActivateHandler(KEventHandler* handler, std::uint32_t* status);

    // Registers the context with the application object.
    void AddToApp(std::uint32_t* status);
    // The entry point of every message addressed to this context or to one of its canvases.
    int Receive(KMessage* message, std::uint32_t* status);
    // Pops the top handler; with force 0 the last handler stays.
    void PopHandler(int force);
    int HandlerCount() const;
    int CanvasCount() const;
    KgrContext* EnsureGraphicsContext();
    // Takes a stream to trace received messages into, owned unless kTraceSuspended is among the flags.
    void SetTraceStream(std::ostream* stream, std::uint32_t flags);
    // Fills the slot of the message delivered after the current one (the context owns it then).
    void SetPendingMessage(KMessage* message) { pending_ = message; }

    KEventHandler* TopHandler() const { return topHandler_; }
    KAppCanvas* FirstCanvas() const { return canvases_; }
    KgrContext* GraphicsContext() const { return graphicsContext_; }
    KgrXWinColor* ColourTable() const { return colourTable_; }
    const char* Identifier() const { return identifierText_; }
    // The canvas number recorded for a UI canvas, 0 when it has none.
    int CanvasNumberOf(KuiGraphics* graphics) const;

    KString name;
    std::int32_t owner;
    std::uint32_t traceFlags = 0;
    std::int32_t exitStatus = 0;
    std::uint32_t state = 0;
    void* commandArgument = nullptr;
    KAttribSet* attributes = nullptr;   // owned
    KAppCanvas* pointerCanvas = nullptr;
    KgeoPoint lastPointer{0, 0};

protected:
    // The before- and after-handling hooks of the top handler, through the pointer canvas's device; both
    // run only when the pointer canvas exists, has no handler of its own and a device, and there is a top
    // handler.
    void BeforeHandling();
    void AfterHandling();
    // Trace and macro recording of a received message.
    void Record(KMessage* message);
    void PopTop();

private:
    struct CanvasNumber {
        std::int32_t number;
        KuiGraphics* graphics;
    };

    int ReceiveEvent(KEvent* event, std::uint32_t* status);
    int ReceiveCommand(KAppCommand* command);
    int ReceiveHandler(KEventHandler* handler, std::uint32_t* status);
    void Push(KEventHandler* handler, std::uint32_t* status);
    void DeliverPending();
    void NumberCanvas(KAppCanvas* canvas);
    void TraceMessage(KMessage* message);
    void RecordMacro(KMessage* message);

    std::vector<CanvasNumber> canvasNumbers_;
    std::ostream* traceStream_ = nullptr;
    char identifierText_[24] = {};
    KgrContext* graphicsContext_ = nullptr;
    KgrXWinColor* colourTable_ = nullptr;
    KAppCanvas* canvases_ = nullptr;
    KEventHandler* topHandler_ = nullptr;
    KMessage* pending_ = nullptr;
};
