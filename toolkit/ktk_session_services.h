// KtkSessionServices: what the toolkit session asks of the platform's application session: the event loop
// and quitting, beep, screen and pointer, the wait cursor, coordinate conversion, idle processing, one-shot
// timers, socket notifications, the registry key and docking-bar state, the active widget, pending paints
// and the output window of the message stream. The neutral services answer as a session without a window
// system: no loop, no timers, nothing shown.
#pragma once

#include "foundation/kgeo_point.h"

#include <cstdint>

class KtkWidgetBase;

class KtkSessionServices {
public:
    virtual ~KtkSessionServices() = default;

    // Runs the event loop until PostQuit; the loop's exit code.
    virtual int RunLoop() = 0;
    virtual void PostQuit() = 0;
    // Ends what the platform session holds for the toolkit (palette, fonts, caches).
    virtual void Cleanup() = 0;
    virtual void Beep() = 0;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    // The pointer in screen coordinates.
    virtual void GetCursorPosition(KgeoPoint& position) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void SwapMouseButtons(bool swap) = 0;
    // Converts in place; a widget without a window leaves the point as it is.
    virtual void ClientToScreen(KtkWidgetBase* widget, KgeoPoint& point) = 0;
    virtual void ScreenToClient(KtkWidgetBase* widget, KgeoPoint& point) = 0;
    virtual void SetIdleEnabled(bool enabled) = 0;

    // One-shot timers: false when the timer was refused.
    virtual bool StartTimer(int id, int milliseconds) = 0;
    virtual void StopTimer(int id) = 0;

    // Socket notifications. condition: 0 read, 1 write, 2 exception.
    virtual void AddSocket(std::intptr_t socket, int condition, bool holdWhileSuspended) = 0;
    virtual void RemoveSocket(std::intptr_t socket) = 0;
    virtual void SuspendSocketNotify() = 0;
    virtual void ResumeSocketNotify() = 0;

    // The registry key and profile under which docking-bar state is kept, and that state.
    virtual void SetRegistryKey(const char* key, const char* profile) = 0;
    virtual void RemoveBarState(const char* dockName, const char* registryKey, const char* profile,
                                KtkWidgetBase* window) = 0;
    virtual void DeleteBarState(const char* registryKey, const char* profile) = 0;

    // The widget that last took the focus, null when none.
    virtual KtkWidgetBase* GetActiveWidget() = 0;
    // Paints every window that waits for one, now.
    virtual void FlushPaintMessages() = 0;
    // Sends every message that waits in the thread's window queue to its window, now (paints, input and
    // posted messages alike).
    virtual void DeliverPendingMessages() = 0;
    // The output window of the message stream; false when there is none (the text is dropped).
    virtual bool WriteOutput(const char* text, int length) = 0;
};

class KtkNeutralSessionServices : public KtkSessionServices {
public:
    int RunLoop() override { return 0; }
    void PostQuit() override {}
    void Cleanup() override {}
    void Beep() override {}
    int GetScreenWidth() override { return 0; }
    int GetScreenHeight() override { return 0; }
    void GetCursorPosition(KgeoPoint& position) override { position = {0, 0}; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void SwapMouseButtons(bool) override {}
    void ClientToScreen(KtkWidgetBase*, KgeoPoint&) override {}
    void ScreenToClient(KtkWidgetBase*, KgeoPoint&) override {}
    void SetIdleEnabled(bool) override {}
    bool StartTimer(int, int) override { return false; }
    void StopTimer(int) override {}
    void AddSocket(std::intptr_t, int, bool) override {}
    void RemoveSocket(std::intptr_t) override {}
    void SuspendSocketNotify() override {}
    void ResumeSocketNotify() override {}
    void SetRegistryKey(const char*, const char*) override {}
    void RemoveBarState(const char*, const char*, const char*, KtkWidgetBase*) override {}
    void DeleteBarState(const char*, const char*) override {}
    KtkWidgetBase* GetActiveWidget() override { return nullptr; }
    void FlushPaintMessages() override {}
    void DeliverPendingMessages() override {}
    bool WriteOutput(const char*, int) override { return false; }
};
