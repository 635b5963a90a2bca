// The test primitive library (ksch_test_primitives.h). Primitives read and push through the host
// interface; apply, map and for-each leave their state on the caller's value stack (so the collector
// sees it) and hand the calls of the procedure to the machine through a re-entry hook.
#include "scheme/tests/support/ksch_test_primitives.h"

#include "scheme/ksch_host.h"
#include "scheme/ksch_number.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_runtime.h"

#include <iostream>

namespace {

std::ostream* g_out = &std::cout;

constexpr std::uint32_t kOk = kKschStatusOk;

// top points at the topmost word itself, so top[0] is the last argument and top[-1] the one before
// it; KschStackWord(0) names the same word as top[0].
KschValueStack& Stack()
{
    return g_ksch.current->values;
}

bool Ok(const KschStatus* s)
{
    return s->flags & kOk;
}

void PopN(int n)
{
    Stack().top -= n;
}

void TypeFailure(KschStatus* s, int typeNumber, int position, int argumentNumber)
{
    KschArgTypeError(typeNumber, &s->flags, position, argumentNumber);
}

// ---- Pairs and lists ---------------------------------------------------------------------------------

void Car(KschStatus* s, int)
{
    if (!KschCar())
        TypeFailure(s, kKschTypePair, -1, 1);
}

void Cdr(KschStatus* s, int)
{
    if (!KschCdr())
        TypeFailure(s, kKschTypePair, -1, 1);
}

void Cons(KschStatus*, int)
{
    KschCons();
}

// KschCons joins the word below the top, as car, to the top, as cdr. The list therefore grows from
// its last element: for 1 2 3 it is (3), then (2 3), then (1 2 3). No arguments leave the empty
// list.
void List(KschStatus*, int n)
{
    KschPushNull();
    for (int i = 0; i < n; ++i)
        KschCons();
}

template <class Test>
void Predicate(int, Test test)
{
    const KschWord w = KschStackWord(0);
    Stack().Pop();
    KschPushBoolean(test(w));
}

void NullP(KschStatus*, int n) { Predicate(n, KschIsNil); }
void PairP(KschStatus*, int n) { Predicate(n, KschIsPair); }
void VectorP(KschStatus*, int n) { Predicate(n, KschIsVector); }
void Not(KschStatus*, int n) { Predicate(n, KschIsFalse); }

void ProcedureP(KschStatus*, int n)
{
    Predicate(n, [](KschWord w) {
        const std::uint32_t kind = KschKind(w);
        return kind == kKschProcedure || kind == kKschPrimitive || kind == kKschContinuation;
    });
}

template <class Same>
void Compare2(Same same)
{
    const bool result = same(KschStackWord(1), KschStackWord(0));
    PopN(2);
    KschPushBoolean(result);
}

void EqP(KschStatus*, int) { Compare2([](KschWord a, KschWord b) { return a == b; }); }
void EqvP(KschStatus*, int) { Compare2(KschEqv); }
void EqualP(KschStatus*, int) { Compare2(KschEqual); }

// ---- Integers ----------------------------------------------------------------------------------------

constexpr int kMaxArithmetic = 64;

// The n integer arguments, first first; false after a type error.
bool IntegerArgs(KschStatus* s, int n, std::int64_t* values)
{
    // The arrays in Arithmetic and Comparison hold 64 values, so a 65th argument must be refused
    // before the first write.
    if (n > kMaxArithmetic) {
        KschCheckArgCount(n, 0, kMaxArithmetic, &s->flags);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        // The last argument is on top, so argument i + 1 lies n - 1 - i words down: of three, the
        // first is at depth 2.
        values[i] = KschArgInteger(i + 1, &s->flags, n - 1 - i);
        if (!Ok(s))
            return false;
    }
    PopN(n);
    return true;
}

void PushResult(KschStatus* s, std::int64_t value)
{
    // The value arrives in 64 bits, so it can be tested before it is narrowed to 32. After a range
    // error nothing is pushed.
    if (value < INT32_MIN || value > INT32_MAX) {
        KschRangeError(std::int32_t(value & 0x7FFFFFFF), "integer", &s->flags, -1);
        return;
    }
    KschPushInteger(std::int32_t(value));
}

// +, - and * fold; the fast path takes two small integers straight from the stack.
template <class Op>
void Arithmetic(KschStatus* s, int n, std::int64_t identity, Op op, bool negateSingle)
{
    // In the fast path the result overwrites the first argument. If it does not fit a small
    // integer, nothing has been popped yet and the general path starts again from the same two
    // words.
    KschWord* top = Stack().top;
    if (n == 2 && KschIsSmallInt(top[0]) && KschIsSmallInt(top[-1])) {
        const std::int64_t value = op(KschSmallValue(top[-1]), KschSmallValue(top[0]));
        if (KschFitsSmall(value)) {
            Stack().top = top - 1;
            *Stack().top = KschSmall(std::int32_t(value));
            return;
        }
    }
    std::int64_t values[kMaxArithmetic];
    if (!IntegerArgs(s, n, values))
        return;
    // (+) gives 0 and (*) gives 1. With one argument only subtraction applies the identity: (- 5)
    // is 0 - 5.
    std::int64_t result = n == 0 ? identity : values[0];
    if (n == 1 && negateSingle)
        result = op(identity, values[0]);
    // Stopping at the first result outside 32 bits keeps the 64-bit arithmetic from overflowing,
    // since a product of two 32-bit values is at most 2 to the 62nd. It also makes (+ 2147483647 1
    // -1) a range error, although the full sum would fit.
    for (int i = 1; i < n; ++i) {
        result = op(result, values[i]);
        if (result < INT32_MIN || result > INT32_MAX)
            break;
    }
    PushResult(s, result);
}

void Add(KschStatus* s, int n) { Arithmetic(s, n, 0, [](std::int64_t a, std::int64_t b) { return a + b; }, false); }
void Sub(KschStatus* s, int n) { Arithmetic(s, n, 0, [](std::int64_t a, std::int64_t b) { return a - b; }, true); }
void Mul(KschStatus* s, int n) { Arithmetic(s, n, 1, [](std::int64_t a, std::int64_t b) { return a * b; }, false); }

template <class Holds>
void Comparison(KschStatus* s, int n, Holds holds)
{
    KschWord* top = Stack().top;
    if (n == 2 && KschIsSmallInt(top[0]) && KschIsSmallInt(top[-1])) {
        const bool result = holds(KschSmallValue(top[-1]), KschSmallValue(top[0]));
        Stack().top = top - 1;
        *Stack().top = result ? kKschTrue : kKschFalse;
        return;
    }
    // All arguments are converted before the first comparison, so (< 2 1 'x) is a type error and
    // not #f.
    std::int64_t values[kMaxArithmetic];
    if (!IntegerArgs(s, n, values))
        return;
    bool result = true;
    // Neighbours are compared: (< 1 3 2) holds for 1 and 3, fails for 3 and 2, and gives #f.
    for (int i = 1; i < n; ++i)
        result = result && holds(values[i - 1], values[i]);
    KschPushBoolean(result);
}

void Less(KschStatus* s, int n) { Comparison(s, n, [](std::int64_t a, std::int64_t b) { return a < b; }); }
void Equal(KschStatus* s, int n) { Comparison(s, n, [](std::int64_t a, std::int64_t b) { return a == b; }); }
void Greater(KschStatus* s, int n) { Comparison(s, n, [](std::int64_t a, std::int64_t b) { return a > b; }); }

void Abs(KschStatus* s, int)
{
    std::int64_t value;
    // The negation is done in 64 bits: -2147483648 becomes 2147483648, which PushResult then
    // reports as out of range.
    if (IntegerArgs(s, 1, &value))
        PushResult(s, value < 0 ? -value : value);
}

// ---- Vectors -----------------------------------------------------------------------------------------

void Vector(KschStatus*, int n)
{
    const KschWord v = KschMakeVector(std::uint32_t(n));   // the elements stay on the stack meanwhile
    for (int i = 0; i < n && !KschIsFalse(v); ++i)
        KschVectorItems(v)[i] = KschStackWord(n - 1 - i);
    PopN(n);
    KschPushValue(v);
}

void MakeVector(KschStatus* s, int n)
{
    const std::int32_t count = KschArgInteger(1, &s->flags, n - 1);
    if (!Ok(s))
        return;
    if (count < 0 || count > 0xFFFFFF) {
        KschRangeError(count, "vector size", &s->flags, -1);
        return;
    }
    // The fill value stays on the stack until PopN, so a collection inside KschMakeVector still
    // sees it.
    const KschWord fill = n == 2 ? KschStackWord(0) : kKschUnspecified;
    const KschWord v = KschMakeVector(std::uint32_t(count));
    for (std::int32_t i = 0; i < count && !KschIsFalse(v); ++i)
        KschVectorItems(v)[i] = fill;
    PopN(n);
    KschPushValue(v);
}

// The vector at position and a valid index at indexPosition; false after an error.
bool VectorIndex(KschStatus* s, int position, int indexPosition, KschWord* vector, std::int32_t* index)
{
    *vector = KschStackWord(position);
    if (!KschIsVector(*vector)) {
        TypeFailure(s, kKschTypeVector, position, 1);
        return false;
    }
    *index = KschArgInteger(2, &s->flags, indexPosition);
    if (!Ok(s))
        return false;
    if (*index < 0 || std::uint32_t(*index) >= KschVectorCount(*vector)) {
        KschRangeError(*index, "vector index", &s->flags, -1);
        return false;
    }
    return true;
}

void VectorRef(KschStatus* s, int)
{
    KschWord v;
    std::int32_t i;
    if (!VectorIndex(s, 1, 0, &v, &i))
        return;
    PopN(2);
    KschPushValue(KschVectorItems(v)[i]);
}

void VectorSet(KschStatus* s, int)
{
    KschWord v;
    std::int32_t i;
    if (!VectorIndex(s, 2, 1, &v, &i))
        return;
    KschVectorItems(v)[i] = KschStackWord(0);
    PopN(3);
    KschPushValue(kKschUnspecified);
}

void VectorLength(KschStatus* s, int)
{
    const KschWord v = KschStackWord(0);
    if (!KschIsVector(v)) {
        TypeFailure(s, kKschTypeVector, -1, 1);
        return;
    }
    PopN(1);
    KschPushInteger(std::int32_t(KschVectorCount(v)));
}

// ---- Output ------------------------------------------------------------------------------------------

void Print(int flags)
{
    // The datum is popped only after printing, so it stays reachable for as long as the printer
    // walks it.
    KschPrint(KschStackWord(0), *g_out, &flags);
    PopN(1);
    KschPushValue(kKschUnspecified);
}

void Display(KschStatus*, int) { Print(kKschPrintDisplay); }
void Write(KschStatus*, int) { Print(0); }

void Newline(KschStatus*, int)
{
    *g_out << '\n';
    KschPushValue(kKschUnspecified);
}

// ---- Calling procedures: apply, map, for-each --------------------------------------------------------

void RequestApplication(KschStatus* s)
{
    s->flags |= kKschStatusApply;
}

// Called once to request the application, and again when its value is on the stack.
void ApplyStep(KschStatus* s, KschHook* hook)
{
    // The second time there is nothing to do: the procedure's value is already where the value of
    // apply belongs.
    if (hook->state++ == 0)
        RequestApplication(s);
}

void Apply(KschStatus* s, int n)
{
    const KschWord list = KschStackWord(0);
    std::uint32_t listStatus = 1;
    const int length = KschListLength(list, &listStatus);
    if (length < 0) {
        KschTypeError(kKschTypeList, &s->flags, -1);
        return;
    }
    const KschWord procedure = KschStackWord(n - 1);
    // (apply f 1 2 '(3 4)) arrives as f 1 2 (3 4), with n = 4. args points at the 1; the shift
    // gives 1 2 2 (3 4), the pop leaves 1 2, and the loop below pushes 3 and 4. The hook is then
    // told of n - 2 + length = 4 arguments.
    KschWord* args = Stack().top - (n - 2);
    for (int i = 0; i < n - 2; ++i)   // the leading arguments move down over the procedure
        args[i - 1] = args[i];
    PopN(2);
    for (KschWord l = list; KschIsPair(l); l = KschCdr(l))
        KschPushValue(KschCar(l));
    if (KschAddHook(procedure, n - 2 + length, ApplyStep) == nullptr)
        KschSetError("Out of memory", &s->flags);
    // The stack now holds the arguments of a call still to come and not one result, so Apply sets
    // this flag, as Map does for its state.
    s->flags |= kKschStatusSkipCheck;
}

// The state of map and for-each on the stack: a vector of the remaining lists, then (map only) the
// results so far in reverse order, then the value of the last application (not on the first call).
void MapStep(KschStatus* s, KschHook* hook, bool collect)
{
    // Once the last value has been consumed, the vector lies under the accumulator in map and is
    // the only state word in for-each.
    const int stateWords = collect ? 2 : 1;
    if (hook->state++ > 0) {
        if (collect) {   // (result . acc) replaces acc and result
            KschWord* top = Stack().top;
            std::swap(top[0], top[-1]);
            KschCons();
            if (KschIsFalse(KschStackWord(0))) {
                KschSetError("Out of memory", &s->flags);
                return;
            }
        } else {
            PopN(1);
        }
    }
    const KschWord lists = KschStackWord(stateWords - 1);
    const std::uint32_t count = KschVectorCount(lists);
    // The walk ends with the shortest list: (map + '(1 2 3) '(10 20)) makes two calls. The table's
    // minimum of two arguments guarantees at least one list; with none, more would stay true
    // forever.
    bool more = true;
    for (std::uint32_t i = 0; i < count; ++i)
        more = more && KschIsPair(KschVectorItems(lists)[i]);
    if (more) {
        // The cars become the arguments in list order. Only the vector's slots advance, so the
        // caller's lists are unchanged.
        for (std::uint32_t i = 0; i < count; ++i) {
            KschWord& rest = KschVectorItems(lists)[i];
            KschPushValue(KschCar(rest));
            rest = KschCdr(rest);
        }
        RequestApplication(s);
        return;
    }
    if (!collect) {
        PopN(1);
        KschPushValue(kKschUnspecified);
        return;
    }
    // The results, reversed into a new list on top of the state.
    KschPushNull();
    // Each round moves one result from the accumulator to the new list: (9 4 1) and () become (4
    // 1) and (9), then (1) and (4 9), then () and (1 4 9). The car is pushed before the
    // accumulator advances, so it remains on the stack throughout.
    while (KschIsPair(KschStackWord(1))) {
        KschWord* top = Stack().top;
        const KschWord acc = top[-1];
        KschPushValue(KschCar(acc));
        top = Stack().top;
        top[-2] = KschCdr(acc);
        std::swap(top[0], top[-1]);
        KschCons();
    }
    const KschWord result = KschStackWord(0);
    PopN(3);
    KschPushValue(result);
}

void MapCollect(KschStatus* s, KschHook* hook) { MapStep(s, hook, true); }
void MapOnly(KschStatus* s, KschHook* hook) { MapStep(s, hook, false); }

void Map(KschStatus* s, int n, bool collect)
{
    const KschWord lists = KschMakeVector(std::uint32_t(n - 1));   // the lists stay on the stack meanwhile
    if (KschIsFalse(lists)) {
        KschSetError("Out of memory", &s->flags);
        return;
    }
    // Slot 0 takes the first list, which lies deepest: with two lists, n = 3, it is at depth 1.
    for (int i = 0; i < n - 1; ++i)
        KschVectorItems(lists)[i] = KschStackWord(n - 2 - i);
    PopN(n - 1);
    const KschWord procedure = KschStackWord(0);
    PopN(1);
    // MapStep expects the vector below the accumulator, so the order of these two pushes is fixed.
    KschPushValue(lists);
    if (collect)
        KschPushNull();
    if (KschAddHook(procedure, n - 1, collect ? MapCollect : MapOnly) == nullptr)
        KschSetError("Out of memory", &s->flags);
    s->flags |= kKschStatusSkipCheck;
}

void MapPrimitive(KschStatus* s, int n) { Map(s, n, true); }
void ForEach(KschStatus* s, int n) { Map(s, n, false); }

// The numbers are the required arguments and whether more may follow. The code above relies on
// them: Apply, for instance, subtracts 2 from n without a test.
const KschPrimitiveDef kPrimitives[] = {
    {"car", Car, 1, 0},           {"cdr", Cdr, 1, 0},
    {"cons", Cons, 2, 0},         {"list", List, 0, 1},
    {"null?", NullP, 1, 0},       {"pair?", PairP, 1, 0},
    {"eq?", EqP, 2, 0},           {"eqv?", EqvP, 2, 0},
    {"equal?", EqualP, 2, 0},     {"not", Not, 1, 0},
    {"+", Add, 0, 1},             {"-", Sub, 1, 1},
    {"*", Mul, 0, 1},             {"<", Less, 2, 1},
    {"=", Equal, 2, 1},           {">", Greater, 2, 1},
    {"abs", Abs, 1, 0},           {"procedure?", ProcedureP, 1, 0},
    {"apply", Apply, 2, 1},       {"map", MapPrimitive, 2, 1},
    {"for-each", ForEach, 2, 1},  {"vector", Vector, 0, 1},
    {"make-vector", MakeVector, 1, 1}, {"vector-ref", VectorRef, 2, 0},
    {"vector-set!", VectorSet, 3, 0},  {"vector-length", VectorLength, 1, 0},
    {"vector?", VectorP, 1, 0},   {"display", Display, 1, 0},
    {"write", Write, 1, 0},       {"newline", Newline, 0, 0},
};

} // namespace

// KschLoadTestPrelude stops at the closing nullptr, which has to stay last. The definitions call
// primitives such as car, = and eq?, so those must be registered before the definitions are used.
const char* const kKschTestPrelude[] = {
    "(define (cadr x) (car (cdr x)))",
    "(define (zero? x) (= x 0))",
    "(define (negative? x) (< x 0))",
    "(define (memq x l) (cond ((null? l) #f) ((eq? x (car l)) l) (else (memq x (cdr l)))))",
    "(define (assv x l) (cond ((null? l) #f) ((eqv? x (car (car l))) (car l)) (else (assv x (cdr l)))))",
    nullptr,
};

int KschRegisterTestPrimitives()
{
    return KschRegisterPrimitives(kPrimitives, int(sizeof kPrimitives / sizeof kPrimitives[0]));
}

void KschSetTestOutput(std::ostream* out)
{
    g_out = out != nullptr ? out : &std::cout;
}

int KschLoadTestPrelude()
{
    for (const char* const* text = kKschTestPrelude; *text != nullptr; ++text) {
        std::uint32_t status = 0;
        KschEvalString(*text, nullptr, 0, &status);
        // The first text that fails ends the loading with 0, and the texts after it are not
        // evaluated.
        if (!(status & kKschEvalOk))
            return 0;
    }
    return 1;
}
