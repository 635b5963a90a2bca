// The context, message and counter primitives of "kae-lib", its table and its registration; the event
// primitives are in kae_event_primitives.cpp.
#include "ui/kae_lib.h"

#include "ui/kae_args.h"
#include "ui/kapp_app.h"
#include "ui/kapp_context.h"
#include "ui/kapp_graphics.h"
#include "ui/kapp_messages.h"
#include "ui/kapp_object_ids.h"
#include "ui/kcad_context.h"

#include <cstring>
#include <unordered_set>

// Serves the Scheme primitives listed in the table below. Those written out here take their
// arguments off the runtime's stack last first, because the last argument lies on top, then act on
// a context, canvas, message or counter and push one result. On a wrong argument the error goes
// into the status flags and nothing is pushed. Messages go through KApp::Dispatch, while counters
// bypass KApp and are tracked in a set shared by their creation, use and release. The KaePop
// helpers near the end do the type checks, and the event entries pass a number on to the function
// declared here.
void KaeEventPrimitive(KschStatus* s, int n, int entry);

namespace {

// While this is null, NewCounter reports an error instead of calling through it.
KaeCounterFactory g_counterFactory = nullptr;
// The counters whose handles this library made: a handle is checked against them before it is taken for
// an object of the UI layer.
std::unordered_set<void*> g_counters;
KschLibraryData g_libraryData{kKschLibraryLoaded, kKschUnspecified};
// Declared ahead because g_library needs its address, while the definition must follow the
// functions it lists. The extern allows a const array to be declared without its initialiser.
extern const KschPrimitiveDef kTable[34];
KschLibraryRecord g_library{&g_libraryData, "kae-lib", kTable};

// The address is only compared with the contexts KApp has linked and is not followed, so a stale
// or foreign pointer gives false.
bool IsRegisteredContext(void* p)
{
    return p != nullptr && KApp::Instance()->IsRegistered(static_cast<KAppContext*>(p));
}

// ---- Contexts and canvases -------------------------------------------------------------------------

void ContextId(KschStatus* s, int)
{
    if (KAppContext* context = KaePopContext(s, 1))
        KschPushInteger(KappObjectId(context));
}

// Shared by the plain and the CAD context entries, so C needs a constructor from a name and an
// owner number. With one argument the owner stays 0. Scheme receives the object id, a number that
// KaePopContext can turn back into the context.
template <class C>
void NewContext(KschStatus* s, int n)
{
    std::int32_t owner = 0;
    std::string name;
    if (!KschVerifyArgCount(n, 1, 2, &s->flags))
        return;
    if ((n == 2 && !KaePopInteger(s, 2, owner)) || !KaePopText(s, 1, name))
        return;
    auto* context = new C(name.c_str(), owner);
    std::uint32_t status = 0;
    context->AddToApp(&status);
    KschPushInteger(KappObjectId(context));
}

// The arguments are a context, a UI canvas and an optional name, so with three of them the name
// comes off first. The canvas must be a handle here, whereas the context may also be given as an
// integer id.
void AppendCanvas(KschStatus* s, int n)
{
    std::string name;
    if (!KschVerifyArgCount(n, 2, 3, &s->flags))
        return;
    const bool named = n == 3;
    if (named && !KaePopText(s, 3, name))
        return;
    if (!KschTopIsHandle()) {
        const std::string text = std::string("Object Handle to kui-graphics expected. Received ") + KschTypeNameAt(-1) + ".";
        KschSetError(text.c_str(), &s->flags);
        return;
    }
    // Preset for the case where the handle is one of our counters: the conditional then skips
    // KappGraphicsOfHandle, and the error text reads "got a 'kui-counter' in ARG2".
    const char* typeName = "kui-counter";
    void* handle = KschPopHandle(&s->flags);
    KuiGraphics* graphics = g_counters.count(handle) != 0 ? nullptr : KappGraphicsOfHandle(handle, &typeName);
    if (graphics == nullptr) {
        const std::string text = std::string("Object Handle to 'kui-graphics' expected, got a '") + typeName + "' in ARG2.";
        KschSetError(text.c_str(), &s->flags);
        return;
    }
    KAppContext* context = KaePopContext(s, 1);
    if (context == nullptr)
        return;
    std::uint32_t status = 0;
    auto* canvas = new KAppCanvas(graphics, named ? name.c_str() : nullptr);
    KApp::Instance()->AddCanvas(context, canvas, &status);
    // AddCanvas sets kAccepted whether or not it linked the canvas, so the status cannot tell;
    // only a linked canvas has its context filled in. Deleting the other also gives back the
    // reference its constructor took on the graphics. True is pushed in both cases.
    if (canvas->context == nullptr)
        delete canvas;   // its UI canvas was registered already: nothing holds the new canvas
    KschPushBoolean(1);
}

// ---- Messages --------------------------------------------------------------------------------------

template <class M>
void NamedMessage(KschStatus* s, int)
{
    // The final message needs its context, which lies beneath the value and the name on the stack.
    // The value is therefore decoded first and assigned to the real message later.
    KContextMessage value(nullptr, "");   // a holder for the decoded value
    std::string name;
    if (!KaePopMessageValue(s, 3, value) || !KaePopText(s, 2, name))
        return;
    KAppContext* context = KaePopContext(s, 1);
    if (context == nullptr)
        return;
    M message(context, name.c_str());
    message.AssignValue(value.value);
    KApp::Instance()->Dispatch(&message, &message.flags);
    // The result is whatever the message holds after dispatch, so a receiver answers by changing
    // the value. If none does, the caller gets back what it sent.
    KaePushMessageValue(message);
}

// The answer comes back in the message's own value, not in the return value of Dispatch.
void QueryExitStatus(KschStatus* s, int)
{
    KAppContext* context = KaePopContext(s, 1);
    if (context == nullptr)
        return;
    KContextMessage message(context, "EXIT_STATUS");
    KApp::Instance()->Dispatch(&message, &message.flags);
    KschPushInteger(message.value.AsInt());
}

// Pushes the integer Dispatch returned, not a boolean. A Scheme caller must compare it with 0,
// since 0 counts as true there.
void ForceQuit(KschStatus* s, int)
{
    KAppContext* context = KaePopContext(s, 1);
    if (context == nullptr)
        return;
    KPopCommand pop(context);
    KschPushInteger(KApp::Instance()->Dispatch(&pop, &pop.flags));
}

// The result is the integer from Dispatch, not the threshold; GetClickThreshold is the way to read
// that back.
void SetClickThreshold(KschStatus* s, int)
{
    std::int32_t threshold = 0;
    if (!KaePopInteger(s, 2, threshold))
        return;
    KAppContext* context = KaePopContext(s, 1);
    if (context == nullptr)
        return;
    KContextMessage message(context, "SET_CLICK_THRESHOLD");
    message.SetInt(threshold);
    KschPushInteger(KApp::Instance()->Dispatch(&message, &message.flags));
}

void GetClickThreshold(KschStatus* s, int)
{
    KAppContext* context = KaePopContext(s, 1);
    if (context == nullptr)
        return;
    KContextMessage message(context, "GET_CLICK_THRESHOLD");
    KApp::Instance()->Dispatch(&message, &message.flags);
    // The kind is checked because the message may come back without an integer. False then means
    // no answer, which keeps it distinct from a threshold of 0.
    if (message.value.GetKind() == KAttribValue::KindInt)
        KschPushInteger(message.value.AsInt());
    else
        KschPushBoolean(0);
}

// ---- Progress counters -----------------------------------------------------------------------------

void ReleaseCounter(void* counter)
{
    // Erased before the delete so that g_counters does not go on listing a dead counter, whose
    // handle PopCounter would still accept. The delete reaches the concrete class through
    // KaeCounter's virtual destructor.
    g_counters.erase(counter);
    delete static_cast<KaeCounter*>(counter);
}

// A counter handle of this library, or null after a type error.
KaeCounter* PopCounter(KschStatus* s)
{
    if (!KschTopIsHandle()) {
        KschArgTypeError(kKschTypeHandle, &s->flags, -1, 1);
        return nullptr;
    }
    void* handle = KschPopHandle(&s->flags);
    // The set is searched by address alone, so the cast below is made only for pointers that
    // NewCounter entered. The errors name argument 1 because the counter comes first in each
    // primitive that calls this.
    if (g_counters.count(handle) == 0) {
        KschSetError("Object Handle to 'kui-counter' expected.", &s->flags);
        return nullptr;
    }
    return static_cast<KaeCounter*>(handle);
}

// Takes two integers, then optionally a title, then optionally three colours. With three arguments
// the title comes from argument 3, the integers from 2 and 1, and the default colours stay.
void NewCounter(KschStatus* s, int n)
{
    // Counts 4 and 5 are refused because the colours are given all together or not at all. The
    // table entry only sets a minimum of 2, so the check has to be made here.
    if (n != 2 && n != 3 && n != 6) {
        KschSetError("Bad argument number.", &s->flags);
        return;
    }
    std::string colours[3] = {"black", "ColorButtonFace", "yellow"};   // first, second, third
    std::string title;
    if (n == 6) {
        // In argument order: the second, the first and the third colour.
        if (!KaePopText(s, 6, colours[2]) || !KaePopText(s, 5, colours[0]) || !KaePopText(s, 4, colours[1]))
            return;
    }
    if (n >= 3 && !KaePopText(s, 3, title))
        return;
    std::int32_t b = 0;
    std::int32_t a = 0;
    if (!KaePopInteger(s, 2, b) || !KaePopInteger(s, 1, a))
        return;
    if (g_counterFactory == nullptr) {
        KschSetError("Progress counters are not available.", &s->flags);
        return;
    }
    // The text pointers belong to local strings and are valid only during this call, so a factory
    // must copy what it keeps. A missing title is passed as null, which differs from an empty one.
    KaeCounter* counter = g_counterFactory(a, b, n >= 3 ? title.c_str() : nullptr, colours[0].c_str(),
                                           colours[1].c_str(), colours[2].c_str());
    if (counter == nullptr) {
        KschSetError("The progress counter could not be made.", &s->flags);
        return;
    }
    // Without this entry PopCounter would refuse the new handle. ReleaseCounter, passed along with
    // the handle, takes the entry out again.
    g_counters.insert(counter);
    KschPushHandle(counter, &g_library, ReleaseCounter);
}

void CounterIdleMessage(KschStatus* s, int)
{
    std::string text;
    if (!KaePopText(s, 2, text))
        return;
    if (KaeCounter* counter = PopCounter(s)) {
        counter->SetIdleMessage(text.c_str());
        KschPushBoolean(1);
    }
}

void CounterStart(KschStatus* s, int)
{
    std::int32_t total = 0;
    if (!KaePopInteger(s, 2, total))
        return;
    if (KaeCounter* counter = PopCounter(s)) {
        counter->StartCounting(total);
        KschPushBoolean(1);
    }
}

// An omitted text reaches the counter as null, while an empty string from Scheme arrives as an
// empty string.
void CounterIncrement(KschStatus* s, int n)
{
    std::string text;
    if (!KschVerifyArgCount(n, 1, 2, &s->flags) || (n == 2 && !KaePopText(s, 2, text)))
        return;
    if (KaeCounter* counter = PopCounter(s)) {
        counter->Increment(n == 2 ? text.c_str() : nullptr);
        KschPushBoolean(1);
    }
}

void CounterEnd(KschStatus* s, int)
{
    if (KaeCounter* counter = PopCounter(s)) {
        counter->EndCounting();
        KschPushBoolean(1);
    }
}

void CounterIsExposed(KschStatus* s, int)
{
    if (KaeCounter* counter = PopCounter(s))
        KschPushBoolean(counter->IsShown() != 0);
}

// ---- The table -------------------------------------------------------------------------------------

template <int entry>
void Event(KschStatus* s, int n)
{
    // A table function receives only the status and the argument count, so the entry number is
    // fixed by the template argument: Event<9> and Event<10> are two separate functions.
    KaeEventPrimitive(s, n, entry);
}

// The two numbers are the least argument count and a flag for more. Functions written out here
// whose flag is 1 check n themselves; the others rely on the exact count. An Event number is the
// one-based position of the unprefixed name: "kae-button-down" is ninth and uses Event<9>, as does
// its "event:" twin in eighteenth place. Moving entries therefore breaks this match.
const KschPrimitiveDef kTable[34] = {
    {"kae-context-id", ContextId, 1, 0},
    {"kae-context-new", NewContext<KAppContext>, 1, 1},
    {"kae-cad-context-new", NewContext<KCadContext>, 1, 1},
    {"kae-append-canvas", AppendCanvas, 2, 1},
    {"kae-handler-msg", NamedMessage<KHandlerMessage>, 3, 0},
    {"kae-context-msg", NamedMessage<KContextMessage>, 3, 0},
    {"kae-query-exit-status", QueryExitStatus, 1, 0},
    {"kae-eventhandler-force-quit", ForceQuit, 1, 0},
    {"kae-button-down", Event<9>, 4, 1},
    {"kae-button-up", Event<10>, 4, 1},
    {"kae-button-dbclick", Event<11>, 4, 1},
    {"kae-mouse-move", Event<12>, 4, 1},
    {"kae-key-input", Event<13>, 4, 1},
    {"kae-expose", Event<14>, 5, 0},
    {"kae-enter", Event<15>, 3, 0},
    {"kae-leave", Event<16>, 3, 0},
    {"kae-scroll", Event<17>, 5, 1},
    {"event:kae-button-down", Event<9>, 4, 1},
    {"event:kae-button-up", Event<10>, 4, 1},
    {"event:kae-button-dbclick", Event<11>, 4, 1},
    {"event:kae-mouse-move", Event<12>, 4, 1},
    {"event:kae-key-input", Event<13>, 4, 1},
    {"event:kae-expose", Event<14>, 5, 0},
    {"event:kae-enter", Event<15>, 3, 0},
    {"event:kae-leave", Event<16>, 3, 0},
    {"event:kae-scroll", Event<17>, 5, 1},
    {"kae-set-click-threshold", SetClickThreshold, 2, 0},
    {"kae-get-click-threshold", GetClickThreshold, 1, 0},
    {"kae-defcounter:new", NewCounter, 2, 1},
    {"kae-counter:set-idle-msg", CounterIdleMessage, 2, 0},
    {"kae-counter:start-counting", CounterStart, 2, 0},
    {"kae-counter:increment", CounterIncrement, 1, 1},
    {"kae-counter:end-counting", CounterEnd, 1, 0},
    {"kae-counter:is-exposed", CounterIsExposed, 1, 0},
};

}  // namespace

// The length 34 is written here, in KaeRegisterLibrary and in both declarations of kTable, and all
// four must change together. The count pointer must not be null.
const KschPrimitiveDef* KaeLibraryTable(int* count)
{
    *count = 34;
    return kTable;
}

int KaeRegisterLibrary()
{
    return KschRegisterPrimitives(kTable, 34);
}

// A later call replaces the factory for new counters only; existing ones are left as they are.
void KaeSetCounterFactory(KaeCounterFactory factory)
{
    g_counterFactory = factory;
}

// ---- Shared argument helpers -----------------------------------------------------------------------

KAppContext* KaePopContext(KschStatus* s, int argumentNumber)
{
    // An id and a handle both end up as a bare pointer, which must pass IsRegisteredContext before
    // it is cast. A context that has since left KApp is thus reported as a bad argument rather
    // than followed.
    void* candidate = nullptr;
    if (KschTopIsInteger())
        candidate = KappObjectOfId(KschPopInteger(&s->flags));
    else if (KschTopIsHandle())
        candidate = KschPopHandle(&s->flags);
    else {
        KschArgTypeError(kKschTypeHandle, &s->flags, -1, argumentNumber);
        return nullptr;
    }
    if (!IsRegisteredContext(candidate)) {
        KschSetBadArgument(argumentNumber, &s->flags);
        KschSetError("Not a context of the application.", &s->flags);
        return nullptr;
    }
    return static_cast<KAppContext*>(candidate);
}

KuiGraphics* KaePopGraphics(KschStatus* s, int argumentNumber)
{
    if (KschTopIsInteger())
        return static_cast<KuiGraphics*>(KappObjectOfId(KschPopInteger(&s->flags)));
    if (KschTopIsHandle())
        return static_cast<KuiGraphics*>(KschPopHandle(&s->flags));
    KschArgTypeError(kKschTypeHandle, &s->flags, -1, argumentNumber);
    return nullptr;
}

// Symbols are taken as well as strings, so 'main and "main" give the same text. The characters are
// copied into out, so they do not depend on the popped value.
bool KaePopText(KschStatus* s, int argumentNumber, std::string& out)
{
    if (KschTopIsString()) {
        out = KschPopString(&s->flags);
        return true;
    }
    if (KschTopIsSymbol()) {
        out = KschPopSymbolName(&s->flags);
        return true;
    }
    KschArgTypeError(kKschTypeString, &s->flags, -1, argumentNumber);
    return false;
}

// On a type error out keeps its earlier value, so callers can preset a default.
bool KaePopInteger(KschStatus* s, int argumentNumber, std::int32_t& out)
{
    if (!KschTopIsInteger()) {
        KschArgTypeError(kKschTypeSmallInteger, &s->flags, -1, argumentNumber);
        return false;
    }
    out = KschPopInteger(&s->flags);
    return true;
}

// Combines the symbols in arguments first to last into one mask; shift and alt give 0x40000 |
// 0x10000 = 0x50000. Repeated names change nothing, and an empty range succeeds with 0. Strings
// are refused, and after a failure the mask may be partly filled.
bool KaePopModifiers(KschStatus* s, int first, int last, std::uint32_t& modifiers)
{
    modifiers = 0;
    // Counting down keeps i in step with the argument now on top of the stack, so the error below
    // names the right position.
    for (int i = last; i >= first; --i) {
        const char* name = KschTopIsSymbol() ? KschPopSymbolName(&s->flags) : nullptr;
        if (name != nullptr && std::strcmp(name, "shift") == 0)
            modifiers |= 0x40000;
        else if (name != nullptr && std::strcmp(name, "control") == 0)
            modifiers |= 0x20000;
        else if (name != nullptr && std::strcmp(name, "alt") == 0)
            modifiers |= 0x10000;
        else {
            KschRangeError(0, "modifier key name", &s->flags, i);
            return false;
        }
    }
    return true;
}

bool KaePopMessageValue(KschStatus* s, int argumentNumber, KBaseMessage& message)
{
    if (KschTopIsBoolean()) {
        message.SetBool(KschPopBoolean(&s->flags));
    } else if (KschTopIsString()) {
        message.SetString(KschPopString(&s->flags));
    } else if (KschTopIsFloat() || KschTopIsDouble()) {
        message.SetReal(KschPopReal(&s->flags));
    } else if (KschTopIsInteger()) {
        message.SetInt(KschPopInteger(&s->flags));
    } else if (KschTopIsHandle()) {
        message.SetObject(KschPopHandle(&s->flags), nullptr);
    } else if (KschTopIsPair()) {
        // KschCar and KschCdr replace the top of the stack, so the pair is duplicated to survive
        // reading its first half. For (3 . 7) the copy yields 3, then the pair itself yields 7.
        KschDup();
        KschCar();
        if (!KschTopIsInteger()) {
            KschPop(&s->flags);
            KschRangeError(0, "message vlaue", &s->flags, argumentNumber);
            return false;
        }
        const std::int32_t first = KschPopInteger(&s->flags);
        KschCdr();
        if (!KschTopIsInteger()) {
            KschRangeError(0, "message vlaue", &s->flags, argumentNumber);
            return false;
        }
        message.SetIntPair(first, KschPopInteger(&s->flags));
    } else {
        KschRangeError(0, "message value", &s->flags, argumentNumber);
        return false;
    }
    return KaeOk(s);
}

// The reverse of KaePopMessageValue, except that an unset value is pushed as false and so looks
// the same as a false boolean.
void KaePushMessageValue(const KBaseMessage& message)
{
    const KAttribValue& v = message.value;
    switch (v.GetKind()) {
    case KAttribValue::KindBool: KschPushBoolean(v.AsBool()); break;
    case KAttribValue::KindInt: KschPushInteger(v.AsInt()); break;
    case KAttribValue::KindReal: KschPushReal(v.AsReal(), 0); break;
    case KAttribValue::KindIntPair:
        KschPushInteger(v.AsFirst());
        KschPushInteger(v.AsSecond());
        KschCons();
        break;
    case KAttribValue::KindString: KschPushString(v.AsString()->Text()); break;
    case KAttribValue::KindOtherString: KschPushString(v.AsOtherString()->Text()); break;
    // No library record and no release function are given, so the handle does not make Scheme the
    // owner of the object, unlike a counter handle.
    case KAttribValue::KindObject: KschPushHandle(v.AsObject(), nullptr, nullptr); break;
    case KAttribValue::KindNone: KschPushBoolean(0); break;
    }
}
