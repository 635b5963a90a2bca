// KtkMapSession: the toolkit's application session on Qt. Constructing it makes sure a Qt application
// exists, installs the binding as the toolkit's platform (peer factory, session services, fonts, palette)
// and makes the portable session KtkSession; deleting it cleans up in the order the toolkit expects and
// restores the neutral platform. One exists at a time.
//
// What it keeps for the toolkit: the command identifiers of menu items and child windows (16-bit, handed
// out 1, 2, ... 0xFFFF and then from 1 again, skipping those still in use), the menus, one-shot timers on
// Qt timers, socket notifications on socket notifiers (suspended while modal loops run), idle processing
// (the session's idle event each time the event loop is about to wait, for as long as the idle hook asks
// for more), the wait cursor, the panel being dragged and the disabling of windows around modal dialogs.
//
// Life: constructed -> InitSession (locale, output stream, the top window shown, the session-start event)
// -> RunLoop ... -> ExitSession (the session-end event) -> destroyed.
#pragma once

#include "toolkit/ktk_session_services.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <map>
#include <memory>

class GdiBrush;
class KtkColor;
class KtkMapFonts;
class KtkMapPalette;
class KtkMapPeerFactory;
class KtkObjectBase;
class KtkSession;
class KtkSeparateInfo;
class QSocketNotifier;
class QTimer;

class KtkMapSession : public QObject, public KtkSessionServices {
public:
    KtkMapSession();
    ~KtkMapSession() override;

    // The session in force, null when none.
    static KtkMapSession* Get();

    // Start-up: the locale (numbers in the C locale), the output stream, the first top window shown and
    // the session-start event; false when a start hook refused (result 0).
    bool InitSession();
    // Shut-down: the session-end event and the output stream closed.
    void ExitSession();

    KtkSession* GetToolkitSession() const { return session_; }
    KtkMapPalette* GetPalette() const { return palette_.get(); }
    KtkMapFonts* GetFonts() const { return fonts_.get(); }
    // The panel placement store, made and loaded from the home directory when the session is made (again
    // after a clean-up): named dockable panels come back where they were, and the store is saved when
    // the session is cleaned up.
    KtkSeparateInfo* MakePlacementStore();

    // ---- Session services ----
    int RunLoop() override;
    void PostQuit() override;
    void Cleanup() override;
    void Beep() override;
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    void GetCursorPosition(KgeoPoint& position) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SwapMouseButtons(bool swap) override;
    void ClientToScreen(KtkWidgetBase* widget, KgeoPoint& point) override;
    void ScreenToClient(KtkWidgetBase* widget, KgeoPoint& point) override;
    void SetIdleEnabled(bool enabled) override;
    bool StartTimer(int id, int milliseconds) override;
    void StopTimer(int id) override;
    void AddSocket(std::intptr_t socket, int condition, bool holdWhileSuspended) override;
    void RemoveSocket(std::intptr_t socket) override;
    void SuspendSocketNotify() override;
    void ResumeSocketNotify() override;
    void SetRegistryKey(const char* key, const char* profile) override;
    void RemoveBarState(const char* dockName, const char* registryKey, const char* profile,
                        KtkWidgetBase* window) override;
    void DeleteBarState(const char* registryKey, const char* profile) override;
    KtkWidgetBase* GetActiveWidget() override;
    void FlushPaintMessages() override;
    void DeliverPendingMessages() override;
    bool WriteOutput(const char* text, int length) override;

    // One idle pass (what the event loop does when it is about to wait): true while idle processing wants
    // to be called again.
    bool OnIdle();
    bool IsIdleEnabled() const { return idleEnabled_; }
    bool AreMouseButtonsSwapped() const { return buttonsSwapped_; }

    // The solid brush of a colour, made once per packed colour (a shaded colour keeps its name but gets
    // a brush of its own); null for a null colour.
    const GdiBrush* GetColorBrush(KtkColor* color);

    // ---- Command identifiers and menus ----
    void RegisterCommand(KtkObjectBase* owner, void* item, int id);
    void UnregisterCommand(int id);
    // A menu item's menu and item; other owners (buttons, windows) answer nothing.
    bool FindCommandTarget(int id, KtkObjectBase*& menu, void*& item) const;
    // The owner registered under the identifier, null when it is free.
    KtkObjectBase* IsCommandIdUsed(int id) const;
    // The next free identifier after the last one handed out (wrapping after 0xFFFF), registered.
    int AllocCommandId(KtkObjectBase* owner, void* item);
    void RegisterMenu(KtkObjectBase* menu, const void* platformMenu);
    void UnregisterMenu(const void* platformMenu);
    KtkObjectBase* FindMenu(const void* platformMenu) const;

    // Disables (true) or restores every top-level toolkit window around a modal dialog.
    void SetModalDisabled(bool disable);
    void SetDraggedPanel(KtkObjectBase* panel) { draggedPanel_ = panel; }
    KtkObjectBase* GetDraggedPanel() const { return draggedPanel_; }

    // The socket conditions the notifications of a socket stand for: bit 1 read, 2 write, 4 exception.
    int GetSocketMask(std::intptr_t socket) const;
    bool AreSocketsSuspended() const { return socketSuspendCount_ > 0; }
    // A socket became ready (the notifier fired): the input event, unless held while suspended.
    void OnSocketEvent(std::intptr_t socket, int condition);

    // The output window of the message stream: nothing in the system sets one, so the stream's text is
    // dropped; a program (or a test) may give one.
    void SetOutputWindow(std::function<void(const char* text, int length)> window) { output_ = std::move(window); }

    const char* GetRegistryKey() const { return registryKey_.c_str(); }
    const char* GetRegistryProfile() const { return profile_.c_str(); }

private:
    struct CommandRecord {
        KtkObjectBase* owner = nullptr;
        void* item = nullptr;
    };
    struct SocketRecord {
        int mask = 0;
        bool holdWhileSuspended = false;
        std::unique_ptr<QSocketNotifier> notifiers[3];
    };
    void selectSocket(std::intptr_t socket, SocketRecord& record, bool on);

    std::unique_ptr<KtkMapPalette> palette_;
    std::unique_ptr<KtkMapFonts> fonts_;
    std::unique_ptr<KtkMapPeerFactory> peers_;
    std::unique_ptr<KtkSeparateInfo> placements_;
    KtkSession* session_ = nullptr;
    std::map<unsigned, std::unique_ptr<GdiBrush>> brushes_;
    std::map<int, CommandRecord> commands_;
    std::uint16_t commandCounter_ = 0;
    std::map<const void*, KtkObjectBase*> menus_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
    std::map<std::intptr_t, SocketRecord> sockets_;
    int socketSuspendCount_ = 0;
    bool idleEnabled_ = false;
    bool idleConnected_ = false;
    bool waitCursorShown_ = false;
    bool buttonsSwapped_ = false;
    KtkObjectBase* draggedPanel_ = nullptr;
    std::string registryKey_;
    std::string profile_;
    std::function<void(const char*, int)> output_;
};

// The session's command identifiers for the toolkit's C interface: a new identifier for an owner and item.
extern "C" int KtkAllocCommandId(KtkObjectBase* owner, void* item);
