// The UI session: its life and the life of sessions, default colours and font, the cursor, the object
// registry, the forwarded platform services, and the process-wide start and end of the layer.
#include "ui/kui_session.h"

#include "foundation/k_config.h"
#include "foundation/k_process_info.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_session.h"
#include "ui/kui_cursor.h"
#include "ui/kui_palette.h"
#include "ui/kui_timer.h"
#include "ui/kui_window.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// This pointer owns one count on its session. The constructor takes the count, and KuiInitSession
// or KuiEndSession gives it back.
KuiSession* currentSession = nullptr;
int equalizeAll = 0;

// The six default colours, in the order they are resolved.
constexpr const char* kDefaultColorNames[] = {"DefaultForeground",   "DefaultBackground", "DefaultTopShadow",
                                              "DefaultBottomShadow", "DefaultFocus",      "DefaultMark"};

// The words of split command lines, kept for the life of the process.
std::vector<std::unique_ptr<char[]>>& splitTexts()
{
    // Entries are added by KuiSplitCommandLine and never removed, because the word pointers handed
    // to callers lead into them.
    static std::vector<std::unique_ptr<char[]>> texts;
    return texts;
}
std::vector<std::unique_ptr<char*[]>>& splitArrays()
{
    static std::vector<std::unique_ptr<char*[]>> arrays;
    return arrays;
}

// The process's command line as one text, the arguments joined by blanks.
std::string processCommandLine()
{
    // The system ends each argument here with a null byte. If the file can't be opened, the text
    // stays empty and the split yields no words.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last terminator is dropped before the others become blanks, so "app\0-x\0" turns into
    // "app -x" with no blank at its end.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    for (char& c : text) {
        if (c == '\0')
            c = ' ';
    }
    return text;
}

}  // namespace

KuiSession::KuiSession()
{
    currentSession = this;
    // The count for currentSession has to be taken before the style files are read. A
    // KuiStyleStackRef made and destroyed during the load would otherwise bring the count from 1
    // back to 0 and delete the session while it is being built.
    Retain();
    palette_ = std::make_unique<KuiPalette>();
    LoadStyleFiles();
    // Only the presence of the attribute matters, its text isn't read. Each new session sets the
    // flag again, so the newest one decides for the whole process.
    equalizeAll = GetStyleStack()->GetString(nullptr, "KuiEqualizeAll") != nullptr;
}

KuiSession::~KuiSession()
{
    // A session kept alive by style-stack references can die long after another became current.
    // The pointer must then stay with the newer session.
    if (currentSession == this)
        currentSession = nullptr;
    KuiClearStyleLookupCache();   // its keys and answers point into this session
    styles_.ForEach([](const KuiNameKey&, KuiStyle* s) { delete s; });
    for (int i = 0; i < snapshots_.Count(); ++i)
        delete snapshots_.At(i);
    for (int i = 0; i < pushedNames_.Count(); ++i)
        delete pushedNames_.At(i);
    KuiReleaseRef(cursor_);
    DeleteIdleRecords();
    DeleteInputRecords();
}

// Dropping the last count deletes the session, so a caller must not use it afterwards unless it
// holds another count. This also requires every session to be made with new.
void KuiSession::Drop()
{
    if (--holders_ == 0)
        delete this;
}

void KuiSession::Quit()
{
    KuiCloseAppWindows();
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->Quit();
}

void KuiSession::Beep()
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->Beep();
}

int KuiSession::ScreenWidth() { return KtkGetSession() ? KtkGetSession()->GetScreenWidth() : 0; }

int KuiSession::ScreenHeight() { return KtkGetSession() ? KtkGetSession()->GetScreenHeight() : 0; }

void KuiSession::GetPointerPosition(KgeoPoint& position)
{
    // Set first, so that the caller gets a defined position even when there is no toolkit session.
    position = {0, 0};
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->GetCursorPosition(position);
}

const char* KuiSession::GuiName() const { return KtkSession::GetGuiName(); }

// Takes all six colours from the toolkit in one go. Without a toolkit session colorsResolved_
// stays 0, so the next GetDefaultColor tries again.
void KuiSession::ResolveDefaultColors()
{
    KtkSession* toolkit = KtkGetSession();
    if (!toolkit)
        return;
    // The order must match kDefaultColorNames, foreground first, because the two arrays are paired
    // by index. The members are declared in a different order.
    KuiColor* colors[] = {&foreground_, &background_, &topShadow_, &bottomShadow_, &focus_, &mark_};
    for (int i = 0; i < 6; ++i) {
        int r = 0, g = 0, b = 0;
        // A colour the toolkit doesn't supply keeps the zeros and becomes black.
        if (const KtkColor* c = toolkit->GetDefaultColor(kDefaultColorNames[i]))
            c->GetRGB(r, g, b);
        colors[i]->SetRGB(r, g, b);
    }
    for (KuiColor* c : colors)
        palette_->AllocColor(*c);
    colorsResolved_ = 1;
}

KuiColor* KuiSession::GetDefaultColor(const char* name)
{
    if (!colorsResolved_)
        ResolveDefaultColors();
    // Same order as the names again. The answer points at a member of this session, so it must not
    // be deleted or used after the session is gone.
    KuiColor* colors[] = {&foreground_, &background_, &topShadow_, &bottomShadow_, &focus_, &mark_};
    for (int i = 0; i < 6; ++i) {
        if (KStrCaseCmp(name, kDefaultColorNames[i]) == 0)
            return colors[i];
    }
    return nullptr;
}

KuiFont* KuiSession::GetDefaultFont()
{
    if (!defaultFont_) {
        KtkSession* toolkit = KtkGetSession();
        // Made once and kept: a later change of the toolkit's default font doesn't reach this
        // session. The session owns the font that callers receive.
        defaultFont_ = std::make_unique<KuiFont>(toolkit ? toolkit->GetDefaultFontSpec() : "");
    }
    return defaultFont_.get();
}

int KuiSession::SwapMouseButtons(int flag)
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->SwapMouseButtons(flag);
    return 0;
}

void KuiSession::BeginWaitCursor()
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->BeginWaitCursor();
}

void KuiSession::EndWaitCursor()
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->EndWaitCursor();
}

// The toolkit is handed the new cursor before the old UI cursor is released, so that the old one, no
// longer the toolkit's current cursor, takes its toolkit cursor with it.
void KuiSession::SetCursor(KuiCursor* cursor)
{
    // The new cursor is counted before the old one is released. If both are the same object, its
    // count goes up and down again without reaching zero in between.
    KuiAddRef(cursor);
    KuiCursor* old = cursor_;
    cursor_ = cursor;
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->SwapCursor(cursor ? cursor->GetToolkitCursor() : nullptr);
    KuiReleaseRef(old);
    KuiRefreshAppWindowCursors();
}

// The registry stores plain pointers and takes no count. An object must be unregistered before it
// is deleted, or FindObject would answer a dangling pointer.
void KuiSession::RegisterObject(KuiBase* object)
{
    if (!object)
        return;
    if (!registry_)
        registry_ = std::make_unique<KuiHashMap<KuiQueryObjKey, KuiBase*>>(10);
    registry_->Insert(KuiQueryObjKey(object), object);
}

void KuiSession::UnregisterObject(KuiBase* object)
{
    // The entry is found by the name and number the object has now. Changing either while it is
    // registered would leave the old entry behind.
    if (registry_ && object)
        registry_->Remove(KuiQueryObjKey(object->RegistryName(), object->RegistryNumber()));
}

KuiBase* KuiSession::FindObject(const char* name, int number)
{
    KuiBase* found = nullptr;
    if (registry_ && name)
        registry_->Find(KuiQueryObjKey(name, number), &found);
    return found;
}

KuiStyleStackRef::KuiStyleStackRef() : KuiStyleStackRef(KuiGetSession() ? KuiGetSession()->GetStyleStack() : nullptr)
{
}

KuiStyleStackRef::KuiStyleStackRef(KuiStyleStack* stack) : stack_(stack)
{
    // The count goes to the session that owns this stack, which need not be the current one. The
    // destructor drops it from that same session, even if another has become current since.
    if (stack_ && stack_->Session())
        stack_->Session()->Retain();
}

KuiStyleStackRef::~KuiStyleStackRef()
{
    // This may delete the session and, with it, the snapshot stack_ points to, so nothing may use
    // stack_ after this line.
    if (stack_ && stack_->Session())
        stack_->Session()->Drop();
}

void KuiInitSession()
{
    if (!KCurrentProcessInfo()) {
        int count = 0;
        char** words = nullptr;
        // The temporary string lives only until this statement ends, which is enough because the
        // split works on its own copy. The words themselves stay valid for the process.
        KuiSplitCommandLine(processCommandLine().c_str(), &count, &words);
        std::uint32_t status = 1;
        KInitProcess(count, words, reinterpret_cast<std::uintptr_t>(&KtkMessageStream), &status, true);
    }
    KuiSession* previous = currentSession;
    // The constructor stores the new session in currentSession, hence the copy of the old pointer
    // above. The old session is dropped only after that. With two style-stack references left, for
    // example, its count goes from 3 to 2 and it lives until both are gone.
    new KuiSession();
    if (previous)
        previous->Drop();
}

KuiSession* KuiGetSession() { return currentSession; }

void KuiEndSession()
{
    if (KuiSession* session = currentSession) {
        // Windows are closed while the session is still current, so code run by the closing can
        // reach it through KuiGetSession. The pointer is cleared before the drop, so a destructor
        // run by it finds no current session.
        session->Quit();
        currentSession = nullptr;
        session->Drop();
    }
    // The process-wide state is cleared even when there was no current session.
    KuiRemoveAllTimers();
    KuiCancelDeferredActions();
    KuiClearAttribDeclarations();
    KEndProcess();
}

// Cuts a private copy in place: blanks become null bytes and each word is a pointer into the copy.
// "ab  cd" gives pointers to offsets 0 and 4 and the count 2. Null text gives the count 0 and an
// array holding only the null entry.
int KuiSplitCommandLine(const char* text, int* count, char*** words)
{
    const std::string source = text ? text : "";
    auto copy = std::make_unique<char[]>(source.size() + 1);
    std::copy(source.begin(), source.end(), copy.get());
    copy[source.size()] = '\0';
    std::vector<char*> found;
    for (char* p = copy.get(); *p;) {
        while (*p == ' ')
            *p++ = '\0';
        // Reached after blanks at the end of the text, which must not add an empty word.
        if (!*p)
            break;
        found.push_back(p);
        while (*p && *p != ' ')
            ++p;
    }
    auto array = std::make_unique<char*[]>(found.size() + 1);
    std::copy(found.begin(), found.end(), array.get());
    array[found.size()] = nullptr;
    *count = static_cast<int>(found.size());
    *words = array.get();
    // Moving the owners leaves the arrays at their addresses, so *words and the pointers in it
    // remain valid.
    splitTexts().push_back(std::move(copy));
    splitArrays().push_back(std::move(array));
    return *count;
}

int KuiRunMainLoop()
{
    KtkSession* toolkit = KtkGetSession();
    return toolkit ? toolkit->RunLoop() : -1;
}

int KuiIsAutoTest()
{
    static const int answer = [] {
        const char* value = KGetConfigVar("AUTOTEST");
        return value && (value[0] == 't' || value[0] == 'T') ? 1 : 0;
    }();
    return answer;
}

int KuiEqualizeAll() { return equalizeAll; }
