// KtkSession: the toolkit's single session. It is the portable face of the platform (quitting, beeping,
// screen size, pointer, wait cursor, coordinate conversion, input sources, idle control all forward to the
// installed session services, ktk_platform.h) and owns what all toolkit objects share: the top-level
// windows, the style database, the palette and default font, seven default colours (from the system colour
// names), the event dispatcher with its hooks and the timers.
//
// Timers are one-shot. Life of a timer: AddTimer makes it and asks the platform to start it (a refused timer
// is dropped at once and AddTimer answers 0); when it expires the platform calls Fire, which dispatches the
// Timer event and then removes and deletes the timer; RemoveTimer stops and deletes one that has not fired.
// While a timer fires its identifier is already 0, so a handler that removes it by its old identifier finds
// nothing and the timer is still deleted once, after its dispatch.
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_element.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_style_database.h"

#include <cstdint>
#include <memory>
#include <vector>

class KtkFont;
class KtkObjectBase;
class KtkWidgetBase;
class KtkSeparateInfo;

class KtkTimer : public KtkEventHandler, public KtkElement {
public:
    // Made only by KtkSession::AddTimer.
    explicit KtkTimer(int milliseconds);
    ~KtkTimer() override;
    void Stop();
    int IsStopped() const { return stopped_; }
    int GetId() const { return id_; }
    // The timer expired: dispatches the Timer event, then the session deletes this timer.
    void Fire();

private:
    int id_ = 0;
    int stopped_ = 0;
};

// The record whose address an Input event carries in `item`.
struct KtkInputRecord {
    std::intptr_t source;
    int condition;      // 0 read, 1 write, 2 exception
};

class KtkSession {
public:
    explicit KtkSession(const char* name = nullptr);
    virtual ~KtkSession();
    KtkSession(const KtkSession&) = delete;
    KtkSession& operator=(const KtkSession&) = delete;

    virtual int RunLoop();
    // Hides every top-level application window (dialogs and popups stay), then asks the platform to quit.
    virtual void Quit();
    virtual void Cleanup();
    virtual void Beep();
    virtual int GetScreenWidth();
    virtual int GetScreenHeight();
    virtual void GetCursorPosition(KgeoPoint& p);
    virtual void BeginWaitCursor();
    virtual void EndWaitCursor();
    virtual void SwapMouseButtons(int flag);
    virtual void ClientToScreen(KtkWidgetBase* widget, KgeoPoint& p);
    virtual void ScreenToClient(KtkWidgetBase* widget, KgeoPoint& p);
    virtual void EnableTopWindows();
    virtual void DisableTopWindows();
    virtual void AddHook(KtkEventCallback function, void* data);
    virtual void RemoveFirstHookOf(KtkEventCallback function);
    virtual void RemoveHook(KtkEventCallback function, void* data);
    virtual void AddTopLevel(KtkObjectBase* window);
    // Deletes a window of the top-level chain; 0 for null or a window not in it.
    virtual int RemoveTopLevel(KtkObjectBase* window);
    virtual int IsTopLevel(KtkObjectBase* window);
    // A one-shot timer of seconds * 1000 + microseconds / 1000 ms; its identifier, 0 when refused.
    virtual int AddTimer(int seconds, int microseconds);
    virtual void RemoveTimer(int id);
    virtual KtkColor* GetDefaultColor(const char* name);
    virtual KtkFont* GetDefaultFont();
    virtual const char* GetDefaultFontSpec();
    virtual int DispatchSessionStart();
    virtual void DispatchSessionEnd();

    static const char* GetGuiName() { return "mswindows"; }
    KtkEventDispatcher* GetDispatcher() { return &dispatcher_; }
    KtkStyleDatabase* GetStyleDatabase() { return &styles_; }
    KtkPalette* GetPalette() { return palette_.get(); }
    const char* GetName() const { return name_.Text(); }
    KtkObjectBase* GetFirstTopLevel() const;
    // The current cursor object of the UI layer (owned); answers the previous one.
    KtkElement* SwapCursor(KtkElement* cursor);
    KtkElement* GetCurrentCursor() const { return cursor_; }
    void SetIdleEnabled(int flag);
    KtkTimer* FindTimer(int id);
    int GetTimerCount() const { return timers_.ChildCount(); }
    int DispatchIdle();
    void AddInputSource(std::intptr_t source, int condition, int holdWhileSuspended);
    void RemoveInputSource(std::intptr_t source);
    void SuspendInputs();
    void ResumeInputs();
    int DispatchInput(std::intptr_t source, int condition);
    // Has the platform allocate palette entries again for every colour attribute (system colours changed).
    void ResolveStyleColors();
    void SetRegistryKey(const char* key, const char* profile);
    void RemoveBarState(const char* dockName, const char* registryKey, const char* profile, KtkWidgetBase* window);
    void DeleteBarState(const char* registryKey, const char* profile);

private:
    friend class KtkTimer;
    void releaseFiredTimer(KtkTimer* timer);
    // The timer that holds an identifier, kept beside the chain so that finding a free identifier is quick.
    void forgetTimerId(int id);

    static constexpr int kTimerIds = 0x10000;

    KString name_;
    KtkElement topLevels_;      // children: the top-level windows
    KtkStyleDatabase styles_;
    std::unique_ptr<KtkFont> defaultFont_;
    std::unique_ptr<KtkPalette> palette_;
    KtkElement timers_;         // children: the timers
    std::vector<KtkTimer*> timerById_ = std::vector<KtkTimer*>(kTimerIds, nullptr);
    KtkElement* cursor_ = nullptr;
    KtkEventDispatcher dispatcher_;
    KtkColor defaultForeground_, defaultBackground_, defaultTopShadow_, defaultBottomShadow_, defaultFocus_,
        defaultMark_, defaultWindow_;
};

KtkSession* KtkGetSession();
// The placement store of docked panels: null unless the platform binding made one (it owns it, loads it
// when it makes it and saves it when the session ends).
KtkSeparateInfo* KtkGetSeparateInfo();
void KtkSetSeparateInfo(KtkSeparateInfo* store);
// The tooltip delay in milliseconds: 500, or K_TOOLTIP_TIME when that is a number from 100 to 1000.
int KtkGetTooltipDelay();
// The next free timer identifier (2, 3, ... 0xFFFF, 1, 2, ...), or 0 when all 65535 are in use.
int KtkNextTimerId();
// The 16-bit identifier allocation that timers and the binding's command identifiers share: counter moves
// on (0xFFFF wraps to 1) until an identifier that inUse refuses; 0, the counter back where it was, when
// every one of the 65535 identifiers is in use.
int KtkNextFreeId(int& counter, bool (*inUse)(int id, void* data), void* data);

// System sizes in pixels, written by the platform binding at start and read by the peers and the canvas.
extern int KtkBorderWidth, KtkBorderHeight, KtkDialogFrameWidth, KtkDialogFrameHeight, KtkFrameWidth,
    KtkFrameHeight, KtkCaptionHeight, KtkSmallCaptionHeight, KtkMenuHeight, KtkHScrollArrowWidth,
    KtkHScrollHeight, KtkVScrollWidth, KtkVScrollArrowHeight, KtkDoubleMenuHeight, KtkEdgeWidth, KtkEdgeHeight;
