// The five ways of calling something, and the return (ksch_activation.h): primitives of the host,
// procedures of loaded libraries, methods of host objects, closures (with and without a tail call) and
// continuations. Argument-count errors, unloaded libraries, bad selectors and non-procedures set the status
// bits and texts and leave the stack as it was; the machine then stops and reports.
#include "scheme/ksch_activation.h"

#include "scheme/ksch_host.h"
#include "scheme/ksch_machine.h"
#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kOk = kKschStatusOk;

void Fail(KschStatus* status, std::uint32_t bits)
{
    status->flags = (status->flags & ~kOk) | bits;
}

void SetWhere(KschStatus* status, const std::string& where)
{
    std::snprintf(g_ksch.where, sizeof g_ksch.where, "%s", where.c_str());
    status->flags |= kKschStatusWhere;
}

void SetOffending(KschStatus* status, KschWord value)
{
    g_ksch.offendingValue = value;
    status->flags |= kKschStatusWrongValue;
}

// Checks the stack depth after a host call when the stack check is on; a callee that set 0x100000
// skips one check.
void CheckHostStack(KschStatus* status, int expected, const char* message)
{
    if (!g_ksch.stackCheck)
        return;
    if (status->flags & kKschStatusSkipCheck) {
        status->flags &= ~kKschStatusSkipCheck;
        return;
    }
    if (g_ksch.current != nullptr && g_ksch.current->values.Depth() != expected)
        KschShowMessageBox(message);
}

bool CountAccepted(const KschPrimitiveDef& def, int n)
{
    return n >= def.required && (n == def.required || def.acceptsMore);
}

// A host function from a primitive or library table, with its argument check and stack check.
void CallHostFunction(KschStatus* status, const KschPrimitiveDef& def, int n, const char* stackMessage)
{
    if (!CountAccepted(def, n)) {
        Fail(status, kKschStatusArgCount);
        return;
    }
    const int expected = g_ksch.current->values.Depth() - n + 1;
    def.function(status, n);
    CheckHostStack(status, expected, stackMessage);
}

struct CallContext {
    const char* name = nullptr;
    int firstArgument = -1;
};
CallContext g_callContext;

void CallLibrary(KschStatus* status, KschWord callee, int n)
{
    const auto* record = reinterpret_cast<const KschLibraryRecord*>(KschCellOf(callee)->second);
    if (record->data == nullptr || !(record->data->flags & kKschLibraryLoaded)) {
        KschSetError("Call into unloaded library", &status->flags);
        SetOffending(status, record->data != nullptr ? record->data->object : kKschUnspecified);
        Fail(status, 0);
        return;
    }
    const KschPrimitiveDef& def = record->procedures[KschSizeOf(KschCellOf(callee)->first)];
    const CallContext saved = g_callContext;
    g_callContext = CallContext{def.name, g_ksch.current->values.Depth() - n};
    CallHostFunction(status, def, n, "INTERNAL ERROR - Bad stack on library call");
    g_callContext = saved;
    if (!(status->flags & kOk))
        SetWhere(status, std::string(record->name) + "," + def.name);
}

void CallMethod(KschStatus* status, KschWord callee, int n)
{
    auto* object = reinterpret_cast<KschHostObject*>(KschCellOf(callee)->second);
    const std::string type = object->TypeName();
    if (n < 1) {
        Fail(status, kKschStatusArgCount);
        return;
    }
    const KschWord selector = g_ksch.current->values.top[-(n - 1)];
    if (!KschIsSymbol(selector)) {
        KschSetError((type + ":" + " Selector not a symbol!").c_str(), &status->flags);
        SetOffending(status, selector);
        Fail(status, 0);
        return;
    }
    const std::string name = KschSymbolName(selector);
    const int expected = g_ksch.current->values.Depth() - n + 1;
    object->Invoke(name.c_str(), n - 1, status);
    CheckHostStack(status, expected, "INTERNAL ERROR - Bad stack on object method call");
    if (!(status->flags & kOk))
        SetWhere(status, type + ":" + name);
}

// Moves the top `count` words of the caller's stack into the innermost frame of callee, in order.
void MoveArguments(KschValueStack& from, KschActivation* callee, int count)
{
    KschWord* values = callee->env.currentValues;
    const KschWord* first = from.top - count + 1;
    for (int i = 0; i < count; ++i)
        values[i] = first[i];
    from.top -= count;
}

bool PushArgumentFrame(KschStatus* status, KschActivation* a, int slots)
{
    if (slots > 0 && !a->env.PushFrame(slots)) {
        KschSetError("Out of memory", &status->flags);
        Fail(status, 0);
        return false;
    }
    return true;
}

// A new activation for p under parent, with the top `slots` words of `from` moved into its argument
// frame; null after a failure (reported in the status).
KschActivation* EnterClosure(KschStatus* status, const KschProcedure& p, KschActivation* parent, KschValueStack& from,
                             int slots)
{
    KschActivation* a = KschNewActivation(p, parent);
    if (a == nullptr) {
        KschSetError("Out of memory", &status->flags);
        Fail(status, 0);
        return nullptr;
    }
    if (!PushArgumentFrame(status, a, slots)) {
        KschRecycleActivation(a);
        return nullptr;
    }
    if (slots > 0)
        MoveArguments(from, a, slots);
    return a;
}

// Checks the arguments of the procedure in *slot; the count of its parameter slots, or -1 after an error.
int ClosureSlots(KschStatus* status, KschWord* slot, int n)
{
    const auto* p = reinterpret_cast<const KschProcedure*>(KschCellOf(*slot)->second);
    const int slots = KschCheckProcedureArgs(status, n, int(p->header.required), int(p->header.rest));
    if (!(status->flags & kOk)) {
        SetOffending(status, *slot);
        return -1;
    }
    return slots;
}

const KschProcedure& ProcedureOf(KschWord w)
{
    return *reinterpret_cast<const KschProcedure*>(KschCellOf(w)->second);
}

void CallClosure(KschStatus* status, KschWord* slot, int n)
{
    const int slots = ClosureSlots(status, slot, n);
    if (slots < 0)
        return;
    KschActivation* caller = g_ksch.current;
    if (KschActivation* a = EnterClosure(status, ProcedureOf(*slot), caller, caller->values, slots))
        g_ksch.current = a;
}

void TailCallClosure(KschStatus* status, KschWord* slot, int n)
{
    const int slots = ClosureSlots(status, slot, n);
    if (slots < 0)
        return;
    const KschProcedure& p = ProcedureOf(*slot);
    KschActivation* old = g_ksch.current;
    if (p.number == old->procedureNumber) {   // a self tail call runs on in the same record
        old->env.current = p.captured.current;
        old->env.currentValues = old->env.current >= 0 ? old->env.entries[old->env.current].values : nullptr;
        if (!PushArgumentFrame(status, old, slots))
            return;
        if (slots > 0)
            MoveArguments(old->values, old, slots);
        old->values.top = old->values.base - 1;
        old->pc = old->code;
        return;
    }
    KschActivation* a = EnterClosure(status, p, old->parent, old->values, slots);
    if (a == nullptr)
        return;
    g_ksch.current = a;
    if (--old->refCount == 0)   // its chain reference passed to the new record
        KschRecycleActivation(old);
}

void CallContinuation(KschStatus* status, KschWord* slot, int n)
{
    auto* target = reinterpret_cast<KschActivation*>(KschCellOf(*slot)->second);
    if (n != 1 || target == nullptr) {
        SetOffending(status, *slot);
        Fail(status, kKschStatusArgCount);
        return;
    }
    const KschWord value = g_ksch.current->values.Pop();
    KschReleaseChain(g_ksch.current);
    g_ksch.current = nullptr;
    KschAddChainReference(target);
    KschActivation* copy = KschCopyActivation(target);
    if (copy == nullptr) {
        KschReleaseChain(target);
        KschSetError("Out of memory", &status->flags);
        Fail(status, 0);
        return;
    }
    g_ksch.current = copy;
    copy->values.Push(value);
}

} // namespace

void KschCallPrimitive(KschStatus* status, KschWord callee, int n)
{
    const KschPrimitiveDef& def = KschPrimitiveAt(std::uint32_t(KschCellOf(callee)->second));
    if (!g_ksch.stackCheck && CountAccepted(def, n))
        def.function(status, n);   // the common case, without the depth bookkeeping
    else
        CallHostFunction(status, def, n, "INTERNAL ERROR - Bad stack on primitive call");
    if (!(status->flags & kOk))
        SetWhere(status, def.name);
}

int KschCheckProcedureArgs(KschStatus* status, int n, int required, int rest)
{
    if (rest && n >= required) {
        KschPushNull();
        for (int i = 0; i < n - required; ++i)
            KschCons();
        if (KschTakeOutOfMemory()) {
            KschSetError("Out of memory", &status->flags);
            Fail(status, 0);
            return 0;
        }
        return required + 1;
    }
    if (!rest && n == required)
        return required;
    Fail(status, kKschStatusArgCount);
    return 0;
}

void KschReturn(int n)
{
    KschActivation* a = g_ksch.current;
    KschActivation* target = a->parent;
    if (target != nullptr && target->refCount > 1) {
        KschActivation* copy = KschCopyActivation(target);
        if (copy == nullptr)
            return;   // the caller sees the note of the exhaustion
        target = copy;
    }
    for (int i = n; i > 0; --i)
        target->values.Push(a->values.top[1 - i]);
    a->values.top -= n;
    g_ksch.current = target;
    if (--a->refCount == 0)
        KschRecycleActivation(a);
}

void KschApplyCallee(KschStatus* status, KschWord* slot, int n, bool tail)
{
    const KschWord callee = *slot;
    const std::uint32_t kind = KschKind(callee);
    if (kind == kKschProcedure) {
        if (tail && g_ksch.current->parent != nullptr)
            TailCallClosure(status, slot, n);
        else
            CallClosure(status, slot, n);
        return;
    }
    if (kind == kKschContinuation) {
        CallContinuation(status, slot, n);
        return;
    }
    if (kind != kKschPrimitive && kind != kKschLibraryProc && kind != kKschHostObj) {
        KschSetError("Call of non-procedure", &status->flags);
        SetOffending(status, callee);
        Fail(status, 0);
        return;
    }
    if (tail && g_ksch.current->parent != nullptr) {   // the arguments move to the caller, which calls
        KschReturn(n);
        if (KschTakeOutOfMemory()) {
            KschSetError("Out of memory", &status->flags);
            Fail(status, 0);
            return;
        }
    }
    if (kind == kKschPrimitive)
        KschCallPrimitive(status, callee, n);
    else if (kind == kKschLibraryProc)
        CallLibrary(status, callee, n);
    else
        CallMethod(status, callee, n);
}

int KschSaveChain()
{
    const KschWord cell = KschMakeObject(kKschContinuation, reinterpret_cast<KschWord>(g_ksch.current));
    if (KschIsFalse(cell) || !KschRootPush(cell))
        return 0;
    g_ksch.current = nullptr;
    return 1;
}

const char* KschCallContextName()
{
    return g_callContext.name;
}

int KschCallContextFirstArgument()
{
    return g_callContext.firstArgument;
}
