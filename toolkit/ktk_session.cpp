// The toolkit session: construction (styles, palette, default colours, tooltip delay), the forwarding of
// platform services, the top-level chain, idle, input and session events, and the one-shot timers.
#include "toolkit/ktk_session.h"

#include "foundation/k_config.h"
#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_object.h"
#include "toolkit/ktk_platform.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string_view>

// Implements the session object that other toolkit code reaches through KtkGetSession().
// Construction loads the styles and fills the palette; loop, screen and socket requests are then
// handed to whichever session services are installed at the time of the call. Timer, idle, input
// and session events are wrapped in a KtkEvent and sent through the session's own dispatcher,
// where hooks are registered too. Windows and timers hang in two chains that the session deletes.
// AddTimer enters a timer in both its chain and a table by id, and stopping or firing clears the
// table entry before the timer leaves the chain.
int KtkBorderWidth = 0, KtkBorderHeight = 0, KtkDialogFrameWidth = 0, KtkDialogFrameHeight = 0, KtkFrameWidth = 0,
    KtkFrameHeight = 0, KtkCaptionHeight = 0, KtkSmallCaptionHeight = 0, KtkMenuHeight = 0, KtkHScrollArrowWidth = 0,
    KtkHScrollHeight = 0, KtkVScrollWidth = 0, KtkVScrollArrowHeight = 0, KtkDoubleMenuHeight = 0, KtkEdgeWidth = 0,
    KtkEdgeHeight = 0;

namespace {

KtkSession* theSession = nullptr;
// Only held for callers: the session neither uses nor deletes it.
KtkSeparateInfo* theSeparateInfo = nullptr;
// Kept outside the session, so it reads 500 before a session is made and keeps the last value
// after one is deleted.
int tooltipDelay = 500;
int timerCounter = 1;
constexpr int kLastTimerId = 0xFFFF;

// K_TOOLTIP_TIME: a decimal number from 100 to 1000 with nothing after it; anything else keeps 500.
int readTooltipDelay()
{
    const char* value = KGetConfigVar("K_TOOLTIP_TIME");
    if (!value)
        return 500;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // The zero that ends the string counts as a control character, so "250" gives 250, while
    // "250ms" stops at the m and falls back to 500. An end equal to value means that no digits
    // were found.
    if (end == value || !std::iscntrl(static_cast<unsigned char>(*end)) || n < 100 || n > 1000)
        return 500;
    return static_cast<int>(n);
}

// A default colour from a system colour name (the platform palette resolves it), shaded for the bright
// and dark variants, then entered into the palette.
void setDefault(KtkColor& color, const char* systemName, float shade, KtkPalette* palette)
{
    // The order matters: the shade works on the colour the name gave, and the palette must receive
    // the shaded result.
    color.SetName(systemName);
    if (shade != 0.0f)
        color.Shade(shade);
    palette->AllocColor(color);
}

}  // namespace

KtkSession* KtkGetSession() { return theSession; }
KtkSeparateInfo* KtkGetSeparateInfo() { return theSeparateInfo; }
void KtkSetSeparateInfo(KtkSeparateInfo* store) { theSeparateInfo = store; }
int KtkGetTooltipDelay() { return tooltipDelay; }

// The search starts after the last id handed out and wraps, so with the counter at 65535 the first
// try is 1. Zero is left out because it means no id. After 65535 tries each id has been asked
// about once, and 0 reports that none is free.
int KtkNextFreeId(int& counter, bool (*inUse)(int id, void* data), void* data)
{
    for (int tries = 0; tries < kLastTimerId; ++tries) {
        counter = counter >= kLastTimerId || counter < 0 ? 1 : counter + 1;
        if (!inUse(counter, data))
            return counter;
    }
    return 0;
}

int KtkNextTimerId()
{
    // The check is passed as a plain function pointer, so the lambda captures nothing and reads
    // the global session. Without a session no id counts as taken.
    return KtkNextFreeId(
        timerCounter, [](int id, void*) { return theSession && theSession->FindTimer(id) != nullptr; }, nullptr);
}

KtkTimer::KtkTimer(int milliseconds)
{
    id_ = KtkNextTimerId();
    // An id of 0 skips StartTimer altogether. Either failure leaves id_ at 0, which is how
    // AddTimer recognises a refused timer.
    if (id_ == 0 || !KtkGetSessionServices()->StartTimer(id_, milliseconds)) {
        KtkMessageStream << "Error : too many timers." << std::endl;
        id_ = 0;
    }
}

KtkTimer::~KtkTimer() { Stop(); }

void KtkTimer::Stop()
{
    // A second call, or the destructor after Fire, finds id_ at 0 and does not reach the platform
    // again. The session is checked because a timer can exist without one.
    if (id_ != 0) {
        KtkGetSessionServices()->StopTimer(id_);
        if (KtkSession* session = KtkGetSession())
            session->forgetTimerId(id_);
    }
    id_ = 0;
    stopped_ = 1;
}

void KtkTimer::Fire()
{
    KtkEvent event(KtkEv::Timer);
    event.target = this;
    event.value = id_;
    KtkSession* session = KtkGetSession();
    // The id is given up before the handlers run, which makes the timer one-shot. A handler that
    // calls RemoveTimer with the old id finds nothing, so this object is not deleted while Fire
    // still needs it. The event carries the id copied above, since id_ is cleared.
    if (id_ != 0) {
        KtkGetSessionServices()->StopTimer(id_);
        if (session)
            session->forgetTimerId(id_);
    }
    id_ = 0;
    if (session) {
        session->GetDispatcher()->Dispatch(&event);
        session->releaseFiredTimer(this);     // deletes this timer: nothing may follow
    }
}

KtkSession::KtkSession(const char* name) : name_(name)
{
    theSession = this;
    styles_.Load();
    // The palette must exist before the first setDefault, which allocates in it.
    palette_ = std::make_unique<KtkPalette>();
    setDefault(defaultForeground_, "ColorWindowText", 0.0f, palette_.get());
    setDefault(defaultBackground_, "ColorButtonFace", 0.0f, palette_.get());
    setDefault(defaultTopShadow_, "ColorButtonHighlight", 0.0f, palette_.get());
    setDefault(defaultBottomShadow_, "ColorButtonShadow", 0.0f, palette_.get());
    // Mark and focus start from the same button face and are shaded by equal amounts in opposite
    // directions.
    setDefault(defaultMark_, "ColorButtonFace", -0.2f, palette_.get());
    setDefault(defaultFocus_, "ColorButtonFace", 0.2f, palette_.get());
    setDefault(defaultWindow_, "ColorWindow", 0.0f, palette_.get());
    tooltipDelay = readTooltipDelay();
}

KtkSession::~KtkSession()
{
    // The next element is read before DeleteSelf, because the deleted one can no longer be asked
    // for it.
    for (KtkElement* w = topLevels_.GetFirstChild(); w;) {
        KtkElement* following = w->GetNext();
        w->DeleteSelf();
        w = following;
    }
    // Timers are deleted while theSession is still set, so that their Stop can reach the session
    // and clear their ids.
    for (KtkElement* t = timers_.GetFirstChild(); t;) {
        KtkElement* following = t->GetNext();
        t->DeleteSelf();
        t = following;
    }
    if (cursor_)
        cursor_->DeleteSelf();
    // A session constructed later has taken over the pointer, and deleting this one must not clear
    // it.
    if (theSession == this)
        theSession = nullptr;
}

int KtkSession::RunLoop() { return KtkGetSessionServices()->RunLoop(); }

void KtkSession::Quit()
{
    // Application windows are only hidden here; they stay in the chain until they are removed or
    // the session is deleted.
    for (KtkElement* e = topLevels_.GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* window = e->AsObject();
        if (window && window->IsKindOf(KtkKind::AppWindow))
            window->Hide();
    }
    KtkGetSessionServices()->PostQuit();
}

void KtkSession::Cleanup() { KtkGetSessionServices()->Cleanup(); }
void KtkSession::Beep() { KtkGetSessionServices()->Beep(); }
int KtkSession::GetScreenWidth() { return KtkGetSessionServices()->GetScreenWidth(); }
int KtkSession::GetScreenHeight() { return KtkGetSessionServices()->GetScreenHeight(); }
void KtkSession::GetCursorPosition(KgeoPoint& p) { KtkGetSessionServices()->GetCursorPosition(p); }
void KtkSession::BeginWaitCursor() { KtkGetSessionServices()->BeginWaitCursor(); }
void KtkSession::EndWaitCursor() { KtkGetSessionServices()->EndWaitCursor(); }
void KtkSession::SwapMouseButtons(int flag) { KtkGetSessionServices()->SwapMouseButtons(flag); }

// A null widget leaves the point as it was, as in ScreenToClient.
void KtkSession::ClientToScreen(KtkWidgetBase* widget, KgeoPoint& p)
{
    if (widget)
        KtkGetSessionServices()->ClientToScreen(widget, p);
}

void KtkSession::ScreenToClient(KtkWidgetBase* widget, KgeoPoint& p)
{
    if (widget)
        KtkGetSessionServices()->ScreenToClient(widget, p);
}

// Only application windows are touched; other top-level objects keep their state, as in
// DisableTopWindows.
void KtkSession::EnableTopWindows()
{
    for (KtkElement* e = topLevels_.GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* window = e->AsObject();
        if (window && window->IsKindOf(KtkKind::AppWindow))
            window->Enable();
    }
}

void KtkSession::DisableTopWindows()
{
    for (KtkElement* e = topLevels_.GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* window = e->AsObject();
        if (window && window->IsKindOf(KtkKind::AppWindow))
            window->Disable();
    }
}

void KtkSession::AddHook(KtkEventCallback function, void* data) { dispatcher_.AddHook(function, data); }
void KtkSession::RemoveFirstHookOf(KtkEventCallback function) { dispatcher_.RemoveFirstHookOf(function); }
void KtkSession::RemoveHook(KtkEventCallback function, void* data) { dispatcher_.RemoveHook(function, data); }

// The chain takes ownership: the window is deleted by RemoveTopLevel or with the session.
void KtkSession::AddTopLevel(KtkObjectBase* window)
{
    if (window)
        topLevels_.AppendChild(window);
}

// Removing also deletes the window, so the caller's pointer is dead after a result of 1. A window
// outside the chain is left alone and gives 0.
int KtkSession::RemoveTopLevel(KtkObjectBase* window)
{
    if (!IsTopLevel(window))
        return 0;
    window->DeleteSelf();
    return 1;
}

int KtkSession::IsTopLevel(KtkObjectBase* window)
{
    return window && window->GetParent() == &topLevels_;
}

KtkObjectBase* KtkSession::GetFirstTopLevel() const
{
    KtkElement* first = topLevels_.GetFirstChild();
    return first ? first->AsObject() : nullptr;
}

int KtkSession::AddTimer(int seconds, int microseconds)
{
    // Reckoned in 64 bits; a length outside 0 .. INT_MAX milliseconds stops at that end.
    const std::int64_t milliseconds = std::int64_t{seconds} * 1000 + microseconds / 1000;
    // For example, 2 seconds and 500999 microseconds give 2500 ms, the fraction being dropped.
    // 3000000 seconds would be 3000000000 ms and is held at 2147483647.
    auto* timer = new KtkTimer(static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, INT32_MAX)));
    const int id = timer->GetId();
    if (id == 0) {
        delete timer;      // a refused timer would never fire: it is not kept
        return 0;
    }
    timers_.AppendChild(timer);
    timerById_[static_cast<std::size_t>(id)] = timer;
    return id;
}

// Zero is what AddTimer returns on refusal, so passing that result back does nothing. An id whose
// timer has fired or been stopped is no longer in the table and is ignored as well.
void KtkSession::RemoveTimer(int id)
{
    if (id == 0)
        return;
    if (KtkTimer* timer = FindTimer(id))
        delete timer;      // stops it and leaves the chain
}

// Only timers in the session's chain, those from AddTimer, are deleted after firing. A timer
// constructed elsewhere stays with its owner.
void KtkSession::releaseFiredTimer(KtkTimer* timer)
{
    if (timer->GetParent() == &timers_)
        delete timer;
}

// The range check comes before the table is indexed, so an id out of range gives null just as an
// unused one does.
KtkTimer* KtkSession::FindTimer(int id)
{
    return id > 0 && id < kTimerIds ? timerById_[static_cast<std::size_t>(id)] : nullptr;
}

void KtkSession::forgetTimerId(int id)
{
    if (id > 0 && id < kTimerIds)
        timerById_[static_cast<std::size_t>(id)] = nullptr;
}

KtkColor* KtkSession::GetDefaultColor(const char* name)
{
    struct Named {
        const char* name;
        KtkColor KtkSession::*color;
    };
    // Each name is paired with a pointer to a member, so one static table serves whichever session
    // is asked.
    static const Named table[] = {
        {"DefaultBackground", &KtkSession::defaultBackground_},
        {"DefaultTopShadow", &KtkSession::defaultTopShadow_},
        {"DefaultBottomShadow", &KtkSession::defaultBottomShadow_},
        {"DefaultFocus", &KtkSession::defaultFocus_},
        {"DefaultMark", &KtkSession::defaultMark_},
        {"DefaultWindow", &KtkSession::defaultWindow_},
    };
    for (const Named& entry : table) {
        // Names must match exactly, including case. A null or unknown name, and
        // "DefaultForeground" itself, fall through to the foreground colour, so the result is not
        // null. It points into the session and lasts only as long as that does.
        if (name && std::string_view(name) == entry.name)
            return &(this->*entry.color);
    }
    return &defaultForeground_;
}

KtkFont* KtkSession::GetDefaultFont()
{
    // Made on the first request and then kept, so later changes to the style or the platform fonts
    // do not alter it. A style entry that is not a font is passed over for the platform's default.
    if (!defaultFont_) {
        KtkAttribute* font = styles_.Lookup("font", "Default", "Global");
        defaultFont_ = std::make_unique<KtkFont>(font && font->IsFont() ? font->GetValue() : GetDefaultFontSpec());
    }
    return defaultFont_.get();
}

const char* KtkSession::GetDefaultFontSpec() { return KtkGetPlatformFonts()->GetDefaultFontSpec(); }

int KtkSession::DispatchSessionStart()
{
    KtkEvent event(KtkEv::SessionStart);
    dispatcher_.Dispatch(&event);
    return event.result;
}

void KtkSession::DispatchSessionEnd()
{
    KtkEvent event(KtkEv::SessionEnd);
    dispatcher_.Dispatch(&event);
}

// The previous cursor is handed back undeleted and becomes the caller's to deal with; the session
// deletes only the one it holds at the end.
KtkElement* KtkSession::SwapCursor(KtkElement* cursor)
{
    KtkElement* previous = cursor_;
    cursor_ = cursor;
    return previous;
}

void KtkSession::SetIdleEnabled(int flag) { KtkGetSessionServices()->SetIdleEnabled(flag); }

int KtkSession::DispatchIdle()
{
    KtkEvent event(KtkEv::Idle);
    dispatcher_.Dispatch(&event);
    return event.result;
}

void KtkSession::AddInputSource(std::intptr_t source, int condition, int holdWhileSuspended)
{
    KtkGetSessionServices()->AddSocket(source, condition, holdWhileSuspended);
}

void KtkSession::RemoveInputSource(std::intptr_t source) { KtkGetSessionServices()->RemoveSocket(source); }
void KtkSession::SuspendInputs() { KtkGetSessionServices()->SuspendSocketNotify(); }
void KtkSession::ResumeInputs() { KtkGetSessionServices()->ResumeSocketNotify(); }

int KtkSession::DispatchInput(std::intptr_t source, int condition)
{
    // The record lives on the stack, so a handler must copy what it needs and not keep event.item
    // after returning.
    KtkInputRecord record{source, condition};
    KtkEvent event(KtkEv::Input);
    event.item = &record;
    dispatcher_.Dispatch(&event);
    return event.result;
}

void KtkSession::ResolveStyleColors()
{
    // Walks styles, their children and the attributes below those, entering the named colours in
    // the palette.
    for (KtkElement* s = styles_.GetFirstStyle(); s; s = s->GetNext()) {
        for (KtkElement* c = s->GetFirstChild(); c; c = c->GetNext()) {
            for (KtkElement* a = c->GetFirstChild(); a; a = a->GetNext()) {
                KtkAttribute* attribute = static_cast<KtkAttributeElm*>(a)->GetAttribute();
                int r, g, b;
                // The components are used only when the name resolves. Dividing by 257 maps 0 to
                // 65535 onto 0 to 255: 65535 gives 255 and 32896 gives 128.
                if (attribute->IsColor() && KgrGetPlatformPalette()->ResolveColorName(attribute->GetValue(), r, g, b))
                    palette_->AllocRGB(r / 257, g / 257, b / 257);
            }
        }
    }
}

void KtkSession::SetRegistryKey(const char* key, const char* profile) { KtkGetSessionServices()->SetRegistryKey(key, profile); }

void KtkSession::RemoveBarState(const char* dockName, const char* registryKey, const char* profile,
                                KtkWidgetBase* window)
{
    KtkGetSessionServices()->RemoveBarState(dockName, registryKey, profile, window);
}

void KtkSession::DeleteBarState(const char* registryKey, const char* profile)
{
    KtkGetSessionServices()->DeleteBarState(registryKey, profile);
}
