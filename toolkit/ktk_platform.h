// KtkPlatform: everything the portable toolkit asks of a window system, in one object that the binding
// installs with KtkSetPlatform. It stands for the platform application session: quitting, beeping, screen
// and pointer, timers, colour names, the palette, font metrics, input sources, the output window, and the
// making of peers for new toolkit objects. Without an installed platform a neutral one answers: no peers
// (objects work on their own state), timers refused, colour names unresolved, zero metrics.
#pragma once

#include "foundation/kgeo_point.h"

#include <cstdint>

class KtkAppWindow;
class KtkBarPeer;
class KtkButtonPeer;
class KtkGraphics;
class KtkGraphicsPeer;
class KtkImagePeer;
class KtkListPeer;
class KtkMenuPeer;
class KtkObjectBase;
class KtkPanelPeer;
class KtkPeer;
class KtkPrintPeer;
class KtkTablePeer;
class KtkTextPeer;
class KtkWidgetBase;
class KtkWindowPeer;

// What a text peer is made with (the values its window is created from).
struct KtkTextPeerArgs {
    const char* text = nullptr;   // the initial text (null: empty)
    int width = 0;                // text field: width in characters
    int editable = 1;
    int visible = 1;              // text field: 0 for a password field
    int horizontalBar = 0;        // multi-line field: scroll bars
    int verticalBar = 0;
};

// Default colours the platform supplies (the session's seven defaults).
enum class KtkSystemColor { WindowText, ButtonFace, ButtonHighlight, ButtonShadow, Dark, Bright, Window };

class KtkPlatform {
public:
    virtual ~KtkPlatform() = default;

    // Peers. Each answers a new peer for the object, or null (the object then works without one).
    virtual KtkPeer* MakePlainPeer(KtkObjectBase*) { return nullptr; }
    virtual KtkWindowPeer* MakeWindowPeer(KtkObjectBase*) { return nullptr; }
    virtual KtkPanelPeer* MakePanelPeer(KtkObjectBase*) { return nullptr; }
    virtual KtkTablePeer* MakeTablePeer(KtkObjectBase*) { return nullptr; }
    virtual KtkListPeer* MakeListPeer(KtkObjectBase*) { return nullptr; }
    virtual KtkTextPeer* MakeTextPeer(KtkObjectBase*, const KtkTextPeerArgs&) { return nullptr; }
    virtual KtkBarPeer* MakeBarPeer(KtkObjectBase*) { return nullptr; }
    virtual KtkMenuPeer* MakeMenuPeer(KtkObjectBase*) { return nullptr; }
    virtual KtkButtonPeer* MakeButtonPeer(KtkObjectBase*, const char* /*label*/) { return nullptr; }
    virtual KtkImagePeer* MakeImagePeer(KtkObjectBase*) { return nullptr; }
    virtual KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics*) { return nullptr; }
    virtual KtkPrintPeer* MakePrintPeer(KtkGraphics*) { return nullptr; }

    // The session's platform services.
    virtual int RunLoop() { return 0; }
    virtual void PostQuit() {}
    virtual void Cleanup() {}
    virtual void Beep() {}
    virtual int GetScreenWidth() { return 0; }
    virtual int GetScreenHeight() { return 0; }
    virtual void GetCursorPosition(KgeoPoint& p) { p = {0, 0}; }
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    virtual void SwapMouseButtons(int) {}
    virtual void ClientToScreen(KtkWidgetBase*, KgeoPoint&) {}
    virtual void ScreenToClient(KtkWidgetBase*, KgeoPoint&) {}
    virtual const char* GetDefaultFontSpec() { return ""; }
    virtual void SetIdleEnabled(int) {}
    virtual void AddSocket(std::intptr_t, int, int) {}
    virtual void RemoveSocket(std::intptr_t) {}
    virtual void SuspendSocketNotify() {}
    virtual void ResumeSocketNotify() {}
    virtual void SetRegistryKey(const char*, const char*) {}
    virtual void RemoveBarState(const char*, const char*, const char*, KtkWidgetBase*) {}
    virtual void DeleteBarState(const char*, const char*) {}
    virtual KtkWidgetBase* GetActiveWidget() { return nullptr; }
    virtual void FlushPaintMessages() {}

    // One-shot timers: StartTimer answers 0 when the timer was refused.
    virtual int StartTimer(int /*id*/, int /*milliseconds*/) { return 0; }
    virtual void StopTimer(int /*id*/) {}

    // Colours: 16-bit components of a name; 0 when the name is unknown.
    virtual int ResolveColorName(const char*, int&, int&, int&) { return 0; }
    // 8-bit components of a default colour.
    virtual void GetSystemColor(KtkSystemColor, int& r, int& g, int& b) { r = g = b = 0; }
    virtual int PaletteAllocRGB(int, int, int) { return -1; }
    virtual int PaletteSetEntryRGB(int, int, int, int) { return -1; }
    virtual int PaletteFindRGB(int, int, int) { return -1; }
    virtual unsigned PaletteIndexToColor(int index) { return 0x01000000u | static_cast<unsigned>(index & 0xFFFF); }

    // Fonts by their "family/size/style" text.
    virtual void FontCharSize(const char*, KgeoPoint& size) { size = {0, 0}; }
    virtual void FontTextSize(const char*, const char*, KgeoPoint& size) { size = {0, 0}; }
    virtual int FontAscent(const char*) { return -1; }
    virtual void* FontHandle(const char*) { return nullptr; }

    // The output window of the message stream; answers 0 when there is none (the text is dropped).
    virtual int WriteOutput(const char*, int) { return 0; }
};

// The installed platform, or the neutral one. Installing null restores the neutral one.
KtkPlatform* KtkGetPlatform();
void KtkSetPlatform(KtkPlatform* platform);
