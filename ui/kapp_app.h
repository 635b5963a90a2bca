// KApp: the application object, the framework's one switchboard. It knows every registered context and
// every canvas, remembers the current ones, and delivers every message synchronously: an event to the
// canvas whose UI canvas produced it, anything else to the context it is addressed to. When Dispatch
// returns, a command has run, a handler has been pushed and an event has been handled.
//
// KAppCanvas binds a UI canvas (KuiGraphics) and its drawing device to one context under a name; it holds
// one reference on the UI canvas. Both lists keep the newest first.
//
// One application object exists, made on first use (the library's load) and reached through
// KApp::Instance; at the end of the process it deletes every context still registered.
#pragma once

#include "foundation/k_double_ll_item.h"
#include "foundation/k_string.h"

#include <cstdint>

class KAppContext;
class KEvent;
class KEventHandler;
class KgrDevice;
class KMessage;
class KuiGraphics;

class KAppCanvas : public KDoubleLLItem {
public:
    // Takes the UI canvas's device and one reference on the UI canvas.
    KAppCanvas(KuiGraphics* graphics, const char* name);
    // Pops and deletes an own handler; drops the reference on the UI canvas.
    virtual ~KAppCanvas();
    KAppCanvas(const KAppCanvas&) = delete;
    KAppCanvas& operator=(const KAppCanvas&) = delete;

    // Makes this the current canvas, stamps the event with this canvas and its device, and hands it to
    // the context.
    virtual int Deliver(KEvent* event, std::uint32_t* status);
    // Routes an event to the canvas's own handler: by type as a context does, with the right-button
    // stroke reported at 16 pixels of pointer trail and at the release.
    int Route(KEvent* event, std::uint32_t* status);

    enum : std::uint32_t { kStateDelivered = 0x4 };

    KEventHandler* ownHandler = nullptr;   // owned; when set, the canvas's events go to it
    KuiGraphics* graphics;
    KgrDevice* device;
    KAppContext* context = nullptr;
    KAppCanvas* nextInContext = nullptr;
    KString name;
    std::int32_t number = 0;
    std::uint32_t state = 0;
    std::int32_t stroke = 0;
};

class KApp {
public:
    // The application object; null once it has been destroyed at the process's end.
    static KApp* Instance();

    KApp();
    ~KApp();
    KApp(const KApp&) = delete;
    KApp& operator=(const KApp&) = delete;

    // Registers a context not yet registered (bit 0 of status set) and makes the first context current;
    // a null or registered context clears bit 0.
    void AddContext(KAppContext* context, std::uint32_t* status);
    // Deactivates the old current context and activates the new one when it is registered; otherwise no
    // context is current.
    void SetCurrentContext(KAppContext* context);
    // Adds the canvas to a registered context unless its UI canvas is registered already, then refreshes
    // the current context and canvas; bit 0 of status is set in every case.
    void AddCanvas(KAppContext* context, KAppCanvas* canvas, std::uint32_t* status);
    // Takes the canvas out of both lists (it is not deleted); a null canvas clears bit 0.
    void RemoveCanvas(KAppCanvas* canvas, std::uint32_t* status);
    // The one delivery operation: 0 when the target is not registered.
    int Dispatch(KMessage* message, std::uint32_t* status);
    KAppCanvas* FindCanvasByGraphics(KuiGraphics* graphics) const;
    // Byte comparison; a canvas without a name matches only the empty text.
    KAppCanvas* FindCanvasByName(const char* name) const;
    // Deletes every context, deactivating the current one first.
    void RemoveAllContexts();

    int IsRegistered(const KAppContext* context) const;
    // A context that is being destroyed leaves the list and stops being current, without notifications.
    void ForgetContext(KAppContext* context);

    void SetCurrentCanvas(KAppCanvas* canvas) { currentCanvas_ = canvas; }
    KAppContext* CurrentContext() const { return currentContext_; }
    KAppCanvas* CurrentCanvas() const { return currentCanvas_; }
    KAppContext* FirstContext() const;
    KAppCanvas* FirstCanvas() const;

private:
    KDoubleLLItem canvases_;
    KDoubleLLItem contexts_;
    KAppCanvas* currentCanvas_ = nullptr;
    KAppContext* currentContext_ = nullptr;
};
