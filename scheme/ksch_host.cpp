// The stack operations, failures and argument fetchers of the host interface, and the primitive table
// (ksch_host.h). Every operation works on the value stack of the current activation; without one (host
// code calling outside a run) the tests answer 0, the pops fail and the pushes do nothing.
#include "scheme/ksch_host.h"

#include "scheme/ksch_heap.h"
#include "scheme/ksch_number.h"
#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Succeed ORs this bit into the status word and Fail masks it out. Both leave the other bits
// alone, so a number, a message and an offending value recorded for one failure add up instead of
// replacing each other.
constexpr std::uint32_t kOk = kKschStatusOk;

// The table is a static inside the function, so it is built at the first call and does not depend
// on the order in which globals of other sources are initialised.
std::vector<KschPrimitiveDef>& Table()
{
    static std::vector<KschPrimitiveDef> table;
    return table;
}

KschValueStack* Stack()
{
    return g_ksch.current != nullptr ? &g_ksch.current->values : nullptr;
}

// n counts down from the top, so valid indexes run from 0 to Depth() - 1. A negative n is refused,
// as it would address a slot above the top.
bool HasWord(int n)
{
    const KschValueStack* s = Stack();
    return s != nullptr && n >= 0 && n < s->Depth();
}

// The stack's top pointer addresses the top word itself, not the slot after it, hence top[-n].
// There is no check here; the caller must have had a true answer from HasWord(n).
KschWord WordAt(int n)
{
    return Stack()->top[-n];
}

// An empty or absent stack reads as kKschUnbound, which KschSetWrongValue compares against to tell
// that there was no word.
KschWord Top()
{
    return HasWord(0) ? WordAt(0) : kKschUnbound;
}

void Succeed(std::uint32_t* status)
{
    *status |= kOk;
}

void Fail(std::uint32_t* status)
{
    *status &= ~kOk;
}

// Two kinds of cell count as handles: a plain handle record, and a host object that answers yes to
// IsHandle().
bool IsHandleWord(KschWord w)
{
    const std::uint32_t kind = KschKind(w);
    return kind == kKschHandle
        || (kind == kKschHostObj && reinterpret_cast<KschHostObject*>(KschCellOf(w)->second)->IsHandle());
}

// Needs a word that passed IsHandleWord: any kind other than kKschHandle is taken to be a host
// object, without a further test.
void* HandleOf(KschWord w)
{
    if (KschKind(w) == kKschHandle)
        return reinterpret_cast<KschHandleRecord*>(KschCellOf(w)->second)->pointer;
    return reinterpret_cast<KschHostObject*>(KschCellOf(w)->second)->Handle();
}

// Small integers, and long integers of at most two digits whose magnitude is below 2^31.
bool IsInteger32(KschWord w)
{
    return KschIsSmallInt(w) || (KschIsBignum(w) && KschFits32(w));
}

void PushWord(KschWord w)
{
    if (KschValueStack* s = Stack())
        s->Push(w);
}

// Pops the top when it passes the test and gives it to read; else fails.
template <class Test, class Read>
auto PopIf(std::uint32_t* status, Test test, Read read) -> decltype(read(KschWord()))
{
    // Top() can be called on an empty stack, and HasWord(0) is asked before the test, so the test
    // never sees the kKschUnbound that replaces a missing word.
    const KschWord top = Top();
    if (!HasWord(0) || !test(top)) {
        Fail(status);
        // The failure value is the empty value of whatever read returns: 0, 0.0 or a null pointer.
        // A caller that must tell a popped 0 from a failure has to look at the status bit.
        return decltype(read(KschWord()))();
    }
    Stack()->Pop();
    Succeed(status);
    return read(top);
}

// The counterpart of PopIf for a word at any depth: the stack is left as it was on success as well
// as on failure.
template <class Test, class Read>
auto GetIf(int n, std::uint32_t* status, Test test, Read read) -> decltype(read(KschWord()))
{
    if (!HasWord(n) || !test(WordAt(n))) {
        Fail(status);
        return decltype(read(KschWord()))();
    }
    Succeed(status);
    return read(WordAt(n));
}

const char* TextOf(KschWord w)
{
    return KschStringText(w);
}

} // namespace

// ---- Primitives --------------------------------------------------------------------------------------

int KschRegisterPrimitives(const KschPrimitiveDef* defs, int count)
{
    // Definitions are entered one at a time. If memory runs out at the third, the answer is 0 but
    // the first two stay in the table and stay bound.
    for (int i = 0; i < count; ++i) {
        // The cell carries the index its definition is about to get: with five entries in the
        // table the new one becomes 5, so push_back must follow without another entry coming
        // between.
        const KschWord primitive = KschMakeObject(kKschPrimitive, KschWord(Table().size()));
        // Interning the name may allocate, and until the symbol's value is set nothing else refers
        // to the new cell, so it is kept as a root for that time.
        if (KschIsFalse(primitive) || !KschRootPush(primitive))
            return 0;
        KschCell* symbol = KschIntern(defs[i].name);
        // Popped before the null check, so that the root stack is balanced on the failing path
        // too.
        KschRootPop();
        if (symbol == nullptr)
            return 0;
        Table().push_back(defs[i]);
        // push_back may move the vector's storage, so the pointer that KschPrimitiveAt indexes is
        // refreshed after each entry.
        g_ksch.primitives = Table().data();
        symbol->first = primitive;
    }
    return 1;
}

// Primitive cells hold only an index into this table, so none may be called after this; the next
// registration counts from 0 again.
void KschClearPrimitives()
{
    Table().clear();
    g_ksch.primitives = nullptr;
}

// ---- Tests -------------------------------------------------------------------------------------------

int KschTopIsNull() { return HasWord(0) && KschIsNil(Top()); }
int KschTopIsPair() { return HasWord(0) && KschIsPair(Top()); }
int KschTopIsBoolean() { return HasWord(0) && KschIsBoolean(Top()); }
int KschTopIsSymbol() { return HasWord(0) && KschIsSymbol(Top()); }
int KschTopIsChar() { return HasWord(0) && KschIsChar(Top()); }
int KschTopIsString() { return HasWord(0) && KschIsString(Top()); }
int KschTopIsFloat() { return HasWord(0) && KschIsFloat(Top()); }
int KschTopIsDouble() { return HasWord(0) && KschIsDouble(Top()); }
int KschTopIsSmallInteger() { return HasWord(0) && KschIsSmallInt(Top()); }
int KschTopIsHandle() { return HasWord(0) && IsHandleWord(Top()); }
int KschTopIsInteger() { return HasWord(0) && IsInteger32(Top()); }

// ---- Pops --------------------------------------------------------------------------------------------

void KschPop(std::uint32_t* status)
{
    // The test accepts every word, so this fails only when there is nothing to pop. The 0 from the
    // reader is there to give PopIf a return type.
    PopIf(status, [](KschWord) { return true; }, [](KschWord) { return 0; });
}

int KschPopBoolean(std::uint32_t* status)
{
    return PopIf(status, KschIsBoolean, [](KschWord w) { return w == kKschTrue ? 1 : 0; });
}

const char* KschPopSymbolName(std::uint32_t* status)
{
    return PopIf(status, KschIsSymbol, KschSymbolName);
}

int KschPopChar(std::uint32_t* status)
{
    // A two-byte character is joined with the first byte high: 0x12 and 0x34 give 0x1234, or 4660.
    // A single byte is read as signed, so 0xE9 gives -23, and callers must expect negative codes.
    return PopIf(status, KschIsChar, [](KschWord w) {
        if (KschCharCount(w) == 2)
            return KschCharFirst(w) * 256 + KschCharSecond(w);
        return int(static_cast<signed char>(KschCharFirst(w)));
    });
}

float KschPopFloat(std::uint32_t* status)
{
    return PopIf(status, KschIsFloat, KschFloatValue);
}

double KschPopReal(std::uint32_t* status)
{
    // Accepts both real kinds but no integers; an integer on top is a failure and stays there.
    return PopIf(status, [](KschWord w) { return KschIsFloat(w) || KschIsDouble(w); }, KschToDouble);
}

std::int32_t KschPopInteger(std::uint32_t* status)
{
    const KschValueStack* s = Stack();
    if (s != nullptr && s->top >= s->base && KschIsSmallInt(*s->top)) {   // the common case first
        Succeed(status);
        return KschSmallValue(Stack()->Pop());
    }
    return PopIf(status, IsInteger32, KschToInt32);
}

void* KschPopHandle(std::uint32_t* status)
{
    return PopIf(status, IsHandleWord, HandleOf);
}

const char* KschPopString(std::uint32_t* status)
{
    return PopIf(status, KschIsString, TextOf);
}

const char* KschGetSymbolName(int n, std::uint32_t* status)
{
    return GetIf(n, status, KschIsSymbol, KschSymbolName);
}

std::int32_t KschGetInteger(int n, std::uint32_t* status)
{
    return GetIf(n, status, IsInteger32, KschToInt32);
}

void* KschGetHandle(int n, std::uint32_t* status)
{
    return GetIf(n, status, IsHandleWord, HandleOf);
}

// ---- Pushes ------------------------------------------------------------------------------------------

void KschPushNull() { PushWord(kKschNil); }
void KschPushBoolean(int flag) { PushWord(flag ? kKschTrue : kKschFalse); }
void KschPushValue(KschWord value) { PushWord(value); }

void KschPushString(const char* text)
{
    // The stack is checked first so that no string is allocated when there is nowhere to push it.
    if (Stack() != nullptr)
        PushWord(KschMakeString(text, 0));
}

void KschPushReal(double value, int preferFloat)
{
    if (Stack() != nullptr)
        PushWord(KschMakeReal(value, preferFloat));
}

void KschPushInteger(std::int32_t n)
{
    // A small integer lives in the word itself and needs no cell, so PushWord's own check for a
    // stack is enough. Only the long form allocates and is guarded here.
    if (KschFitsSmall(n))
        PushWord(KschSmall(n));
    else if (Stack() != nullptr)
        PushWord(KschMakeLong32(n));
}

void KschPushHandle(void* pointer, KschLibraryRecord* owner, KschReleaseFn release)
{
    if (Stack() == nullptr)
        return;
    // A null pointer is pushed as false, not as a handle, so scheme code can test for it.
    // KschPopHandle fails on that word.
    if (pointer == nullptr) {
        PushWord(kKschFalse);
        return;
    }
    KschCell* cell = g_ksch.heap->Allocate(sizeof(KschHandleRecord));
    if (cell == nullptr) {
        PushWord(kKschFalse);
        return;
    }
    *reinterpret_cast<KschHandleRecord*>(cell->second) = KschHandleRecord{pointer, release, owner};
    // The cell gets its kind only after the record in its payload has been filled in, so a cell
    // marked as a handle has a pointer, release function and owner to read.
    cell->first = kKschHandle;
    PushWord(KschWordOf(cell));
}

void KschDup()
{
    if (HasWord(0))
        PushWord(Top());
}

KschWord KschStackWord(int n)
{
    return HasWord(n) ? WordAt(n) : kKschUnbound;
}

int KschStackDepth()
{
    return Stack() != nullptr ? Stack()->Depth() : 0;
}

// ---- Lists -------------------------------------------------------------------------------------------

void KschCons()
{
    // Index 1 exists only when there are at least two words; with fewer the stack is left alone
    // and no failure is reported.
    if (!HasWord(1))
        return;
    const KschWord pair = KschAllocPairOf(WordAt(1), WordAt(0));   // both stay on the stack meanwhile
    // The stack shrinks by one word and the pair overwrites the new top: 1 2 becomes (1 . 2).
    Stack()->top -= 1;
    *Stack()->top = pair;
}

// The top is overwritten in place, so the depth does not change. The call inside with a word
// argument is the overload that reads a pair.
int KschCar()
{
    if (!KschTopIsPair())
        return 0;
    *Stack()->top = KschCar(*Stack()->top);
    return 1;
}

int KschCdr()
{
    if (!KschTopIsPair())
        return 0;
    *Stack()->top = KschCdr(*Stack()->top);
    return 1;
}

const char* KschTypeNameAt(int n)
{
    // A negative n means the top here, the same convention as the position of the argument
    // fetchers.
    const int at = n < 0 ? 0 : n;
    return HasWord(at) ? KschClassifyType(WordAt(at)) : KschTypeName(kKschTypeUnknown);
}

// ---- Failures ----------------------------------------------------------------------------------------

void KschSetError(const char* text, std::uint32_t* status)
{
    // The text goes through "%s", so a percent sign in it is printed as it is, and snprintf cuts a
    // long text to the buffer and ends it with NUL. As the text is copied, callers may pass a
    // temporary string.
    std::snprintf(g_ksch.message, sizeof g_ksch.message, "%s", text != nullptr ? text : "");
    *status |= kKschStatusMessage;
    Fail(status);
}

void KschSetWrongValue(std::uint32_t* status)
{
    // With no word to blame the recorded value is kKschUnspecified, so the kKschUnbound marker
    // does not reach the error report.
    g_ksch.offendingValue = Top() == kKschUnbound ? kKschUnspecified : Top();
    *status |= kKschStatusWrongValue;
    Fail(status);
}

void KschSetBadArgument(int n, std::uint32_t* status)
{
    g_ksch.badArgument = n;
    *status |= kKschStatusArgNumber;
    Fail(status);
}

// Both bounds are inclusive: with 1 and 2, a count of 0 is too few and 3 is too many. The failure
// is recorded as a message, not through the argument-count bit.
int KschCheckArgCount(int count, int minimum, int maximum, std::uint32_t* status)
{
    if (count < minimum) {
        KschSetError("Too few arguments supplied.", status);
        return 0;
    }
    if (count > maximum) {
        KschSetError("Too many arguments supplied.", status);
        return 0;
    }
    Succeed(status);
    return 1;
}

int KschVerifyArgCount(int count, int minimum, int maximum, std::uint32_t* status)
{
    return KschCheckArgCount(count, minimum, maximum, status);
}

void KschTypeError(int typeNumber, std::uint32_t* status, int n)
{
    const std::string text = std::string("Expected type '") + KschTypeName(typeNumber) + "' and got type '"
        + KschTypeNameAt(n) + "'";
    KschSetError(text.c_str(), status);
}

void KschRangeError(std::int32_t value, const char* what, std::uint32_t* status, int n)
{
    const std::string name = what != nullptr ? what : "";
    // A negative n selects the form with one number: 12 and "row" give "12 is out of range for
    // given 'rows'." With n = 3 the text is "(12 3) is out of range for given 'row'."
    const std::string text = n < 0
        ? std::to_string(value) + " is out of range for given '" + name + "s'."
        : "(" + std::to_string(value) + " " + std::to_string(n) + ") is out of range for given '" + name + "'.";
    KschSetError(text.c_str(), status);
}

void KschArgTypeError(int typeNumber, std::uint32_t* status, int position, int argumentNumber)
{
    // The steps add up in the status word: argument number, message, then offending value. Nothing
    // is popped, so the rejected word is still at its position when its type name is looked up and
    // when it is recorded.
    KschSetBadArgument(argumentNumber, status);
    KschTypeError(typeNumber, status, position);
    const int at = position < 0 ? 0 : position;
    g_ksch.offendingValue = HasWord(at) ? WordAt(at) : kKschUnspecified;
    *status |= kKschStatusWrongValue;
}

// ---- Argument fetchers -------------------------------------------------------------------------------

namespace {

// Joins PopIf and GetIf for primitives: the same test and read, but a mismatch records a full
// argument error. Position 1 reads the word below the top in place, while -1 reads the top and
// removes it.
template <class Test, class Read>
auto FetchArgument(int argumentNumber, std::uint32_t* status, int position, int typeNumber, Test test, Read read)
    -> decltype(read(KschWord()))
{
    const int at = position < 0 ? 0 : position;
    if (!HasWord(at) || !test(WordAt(at))) {
        KschArgTypeError(typeNumber, status, position, argumentNumber);
        return decltype(read(KschWord()))();
    }
    // The word is copied before the pop, because afterwards the same index would name the word
    // below it.
    const KschWord w = WordAt(at);
    if (position < 0)
        Stack()->Pop();
    Succeed(status);
    return read(w);
}

} // namespace

const char* KschArgString(int argumentNumber, std::uint32_t* status, int position)
{
    return FetchArgument(argumentNumber, status, position, kKschTypeString, KschIsString, TextOf);
}

const char* KschArgSymbolName(int argumentNumber, std::uint32_t* status, int position)
{
    return FetchArgument(argumentNumber, status, position, kKschTypeSymbol, KschIsSymbol, KschSymbolName);
}

std::int32_t KschArgInteger(int argumentNumber, std::uint32_t* status, int position)
{
    return FetchArgument(argumentNumber, status, position, kKschTypeLongInteger, IsInteger32, KschToInt32);
}

void* KschArgHandle(int argumentNumber, std::uint32_t* status, int position)
{
    return FetchArgument(argumentNumber, status, position, kKschTypeHandle, IsHandleWord, HandleOf);
}
