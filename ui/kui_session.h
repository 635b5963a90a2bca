// KuiSession: the spine of the UI layer, the one object through which UI objects reach the toolkit. It
// reads the style database from the kui.rsc files once, when it is made; holds the style stack through
// which objects resolve colours, fonts and strings; supplies its six default colours and the default font;
// keeps the current UI cursor, the palette, a registry of named objects and its idle procedures and input
// sources; and forwards a few platform services to the toolkit session.
//
// Life of sessions. Each KuiInitSession (each window creation of a control) makes a new session current.
// A session is counted: the current-session pointer holds it, and so does every object, cursor and window
// that took a style-stack snapshot of it (KuiStyleStackRef). The previous session is therefore deleted as
// soon as nothing made under it remains, never while an object still resolves through its styles.
// KuiEndSession ends the current session and the process-wide state of the layer.
//
// Everything runs on the thread of the host's message loop; nothing is locked.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"
#include "ui/kui_color.h"
#include "ui/kui_hash_map.h"
#include "ui/kui_list.h"
#include "ui/kui_query_key.h"
#include "ui/kui_style.h"

#include <memory>

class KtkSession;
class KuiAction;
class KuiAppFileEvent;
class KuiAppIdleEvent;
class KuiBase;
class KuiCursor;
class KuiPalette;
class KuiTimer;

class KuiSession {
public:
    static constexpr char kTypeName[] = "kui-session";

    // Makes the session current (before the style files are read, so everything run while it is made
    // already sees it), reads the style files and pushes "Global".
    KuiSession();
    virtual ~KuiSession();
    KuiSession(const KuiSession&) = delete;
    KuiSession& operator=(const KuiSession&) = delete;

    // Closes every UI window (last to first, each with its child windows), then asks the toolkit to quit.
    virtual void Quit();
    virtual void Beep();
    virtual int ScreenWidth();
    virtual int ScreenHeight();
    virtual void GetPointerPosition(KgeoPoint& position);
    virtual KuiHashMap<KuiNameKey, KuiStyle*>& GetStyleTable() { return styles_; }
    virtual const char* GuiName() const;
    virtual const char* TypeName() const { return kTypeName; }
    virtual int IsA(const char* name) const { return name == kTypeName; }
    // Input sources, timers and idle procedures (kui_timer.cpp).
    virtual int AddFileEvent(int source, int condition, KuiAction* handler, int flags);
    virtual void RemoveFileEvent(int source);
    virtual KuiTimer* AddTimer(int seconds, int microseconds, KuiAction* action);
    virtual void RemoveTimer(KuiTimer* timer);
    // Styles (kui_style_file.cpp).
    virtual void PushStyle(const char* name);
    virtual void PopStyle();
    // The shared snapshot of the current stack (made once per distinct content; lives with the session).
    virtual KuiStyleStack* GetStyleStack();
    // The name pushed last when more than the bottom name is listed, else null.
    virtual const char* GetStyleName() const;
    // One of the six default colours by name (any case): "DefaultForeground", "DefaultBackground",
    // "DefaultTopShadow", "DefaultBottomShadow", "DefaultFocus", "DefaultMark"; null for other names.
    virtual KuiColor* GetDefaultColor(const char* name);
    virtual KuiFont* GetDefaultFont();
    virtual int SwapMouseButtons(int flag);
    virtual void BeginWaitCursor();
    virtual void EndWaitCursor();
    virtual void SetCursor(KuiCursor* cursor);
    virtual KuiCursor* GetCursor() const { return cursor_; }
    virtual int AddIdleProc(KuiAction* action);
    virtual void RemoveIdleProc(int id);
    virtual KuiPalette* GetPalette() const { return palette_.get(); }
    virtual void RegisterObject(KuiBase* object);
    virtual void UnregisterObject(KuiBase* object);
    virtual KuiBase* FindObject(const char* name, int number);
    // Runs the newest idle procedure; 1 when none is registered (the toolkit then stops asking).
    virtual int RunIdle();
    // Every named colour of every style loses its components (back to black), keeping its name.
    virtual void ResetColorAttributes();
    virtual void ReportStyleError(const char* message, const char* fileName, int line);

    // Counting of the session's holders (see the top of the file).
    void Retain() { ++holders_; }
    void Drop();

    // The first input record of a source, or null.
    KuiAppFileEvent* FindFileEvent(int source) const;
    int IdleCount() const { return idle_ ? idle_->Count() : 0; }
    int FileEventCount() const { return inputs_ ? inputs_->Count() : 0; }

private:
    friend class KuiStyleFileParser;

    void LoadStyleFiles();
    void CompleteGlobalStyle();
    KuiStyle* FindStyle(const char* lowerName) const;
    void ResolveDefaultColors();
    void DeleteIdleRecords();
    void DeleteInputRecords();

    KuiColor background_, foreground_, topShadow_, bottomShadow_, focus_, mark_;
    int colorsResolved_ = 0;                          // the six colours were taken from the toolkit
    std::unique_ptr<KuiFont> defaultFont_;            // made on the first GetDefaultFont
    KuiHashMap<KuiNameKey, KuiStyle*> styles_{43};    // owned values, keyed by lower-cased name
    KuiStyleStack stack_{this};                       // the current stack
    KuiPtrList<KuiStyleStack> snapshots_;             // owned
    KuiPtrList<KString> pushedNames_;                 // owned; newest at index 0
    std::unique_ptr<KuiPalette> palette_;
    KuiCursor* cursor_ = nullptr;                     // counted
    std::unique_ptr<KuiHashMap<KuiQueryObjKey, KuiBase*>> registry_;
    std::unique_ptr<KuiPtrList<KuiAppIdleEvent>> idle_;     // owned records; newest at index 0
    std::unique_ptr<KuiPtrList<KuiAppFileEvent>> inputs_;   // owned records
    int holders_ = 0;
};

// Holds a style-stack snapshot of the current session and, with it, a count on that session.
class KuiStyleStackRef {
public:
    KuiStyleStackRef();
    explicit KuiStyleStackRef(KuiStyleStack* stack);
    KuiStyleStackRef(const KuiStyleStackRef& other) : KuiStyleStackRef(other.stack_) {}
    KuiStyleStackRef& operator=(const KuiStyleStackRef&) = delete;
    ~KuiStyleStackRef();

    KuiStyleStack* get() const { return stack_; }
    KuiStyleStack* operator->() const { return stack_; }
    explicit operator bool() const { return stack_ != nullptr; }

private:
    KuiStyleStack* stack_ = nullptr;
};

// Starts a new session and makes it current (the process information is made the first time).
void KuiInitSession();
KuiSession* KuiGetSession();
// Ends the current session and the layer's process-wide state (timers, declarations, process information).
void KuiEndSession();
// Splits text at runs of blanks (tabs and quotes are ordinary characters) into words that live as long as
// the process; sets *count and *words (ended by a null entry) and answers the count.
int KuiSplitCommandLine(const char* text, int* count, char*** words);
// The platform session's message loop when its initialisation has run, else -1.
int KuiRunMainLoop();
// 1 when AUTOTEST is set and begins with 't' or 'T' (decided once per process).
int KuiIsAutoTest();
// The process-wide flag that the session sets from the style attribute KuiEqualizeAll.
int KuiEqualizeAll();
