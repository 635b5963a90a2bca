// The run loop, the hooks and the runtime error report (ksch_machine.h).
//
// The loop keeps the program counter and the value-stack pointers of the current activation in locals
// and writes them back (SAVE) before anything that can collect, call out or change the activation, and
// reads them again (LOAD) afterwards. Operands are read inline; constants, locals and globals are reached
// by index. Every call and jump counts a step: with a step limit set, a run that makes more stops with
// "Step limit exceeded", so no program can loop for ever.
#include "scheme/ksch_machine.h"

#include "scheme/ksch_host.h"
#include "scheme/ksch_opcodes.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_runtime.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Written when a run leaves the loop. Each run counts its own steps from 0, so a nested run stores
// its count first and the outer run replaces it when it ends.
std::uint64_t g_lastSteps = 0;

void Fail(KschStatus* status, const char* message)
{
    KschSetError(message, &status->flags);
}

// The value bit makes KschReportRuntimeError add a ">>>>" line with the offending word; plain Fail
// leaves that line out.
void FailWith(KschStatus* status, const char* message, KschWord offending)
{
    KschSetError(message, &status->flags);
    g_ksch.offendingValue = offending;
    status->flags |= kKschStatusWrongValue;
}

// Operands are two bytes with the high byte first: 1 and 2 give 258. Indexes, counts and jump
// targets therefore lie between 0 and 65535.
inline unsigned Operand(const std::uint8_t* at)
{
    return unsigned(at[0]) << 8 | at[1];
}

// A copy of the proper list l whose last cdr is t; the copy under construction is a root meanwhile.
KschWord SpliceCopy(KschWord l, KschWord t)
{
    // An empty tail needs no copy, so the result is l itself, shared with its other holders. An
    // empty l likewise gives t unchanged.
    if (KschIsNil(t))
        return l;
    if (KschIsNil(l))
        return t;
    // A reference to the global, so each assignment to partial also updates the root. The new
    // pairs hang from it and stay reachable while further ones are allocated.
    KschWord& partial = g_ksch.splicePartial;
    partial = KschAllocPairOf(KschCar(l), kKschNil);
    KschWord last = partial;
    // For l = (1 2) and t = (3), partial starts as (1), grows to (1 2), and then its last cdr is
    // set to (3). A failed allocation makes last false, which ends the loop.
    for (KschWord rest = KschCdr(l); KschIsPair(rest) && !KschIsFalse(last); rest = KschCdr(rest)) {
        const KschWord pair = KschAllocPairOf(KschCar(rest), kKschNil);
        if (KschIsFalse(pair))
            last = pair;
        else {
            KschCellOf(last)->second = pair;
            last = pair;
        }
    }
    const KschWord copy = KschIsFalse(last) ? kKschFalse : partial;
    if (!KschIsFalse(last))
        KschCellOf(last)->second = t;
    // Clears the root on success and on failure, so it does not keep the list alive after the
    // splice.
    partial = kKschUnspecified;
    return copy;
}

// Undoes KschSaveChain: the cell popped from the root stack holds the address of the waiting
// activation. The field is zeroed so that the cell no longer refers to a chain that is running
// again. Pushes and pops of roots in between must balance, or the wrong cell comes off.
void RestoreSavedChain()
{
    KschCell* cell = KschCellOf(KschRootPop());
    g_ksch.current = reinterpret_cast<KschActivation*>(cell->second);
    cell->second = 0;
}

} // namespace

void KschShowMessageBox(const char* text)
{
    if (g_ksch.messageBoxFn != nullptr) {
        g_ksch.messageBoxFn(text);
        return;
    }
    std::cerr << text;
    // A newline is added only to a text that is not empty and does not already end in one. The
    // empty test comes first because the length - 1 index needs at least one character.
    if (text[0] != '\0' && text[std::char_traits<char>::length(text) - 1] != '\n')
        std::cerr << '\n';
    std::cerr.flush();
}

// A hook is a step of host work waiting on an activation. Its callback either finishes, and the
// hook is unlinked and freed, or sets the Apply bit to have the procedure in its slot called with
// count arguments. In the second case the hook stays linked and its callback is entered again
// after that call, so one hook can ask for many calls in turn.
void KschRunHooks(KschStatus* status)
{
    for (;;) {
        if (!(status->flags & kKschStatusOk) || (status->flags & kKschStatusHalted))
            return;
        KschActivation* a = g_ksch.current;
        if (a == nullptr || a->hooks == nullptr)
            return;
        KschHook* hook = a->hooks;
        // If the Apply bit is already set on entry, the request is still pending, so the callback
        // is skipped and the call is made at once.
        if (!(status->flags & kKschStatusApply)) {
            hook->callback(status, hook);
            if (!(status->flags & kKschStatusOk))
                return;
            if (!(status->flags & kKschStatusApply)) {
                // The list is moved on before the hook is freed, because next is read from the
                // hook itself.
                a->hooks = hook->next;
                g_ksch.machineAlloc->Free(hook);
                continue;
            }
        }
        // Cleared before the call, so that a set bit afterwards can only be a new request.
        status->flags &= ~kKschStatusApply;
        KschApplyCallee(status, hook->slot, hook->count, false);
        if (KschTakeOutOfMemory())
            Fail(status, "Out of memory");
        // If the activation is unchanged the callee has already finished, and the loop goes round
        // to give the hook its callback again.
        if (g_ksch.current != a)
            return;   // a procedure runs now; its return brings the loop back here
    }
}

// Makes the call requested by the Apply bit. If the callee asks for another call in the same
// activation, its slot and count are taken from the first hook and the loop repeats, so such a
// chain does not nest on the C++ stack. Hooks still waiting are run at the end.
void KschApply(KschStatus* status, KschWord* slot, int n)
{
    while ((status->flags & kKschStatusOk) && !(status->flags & kKschStatusHalted)
           && (status->flags & kKschStatusApply)) {
        status->flags &= ~kKschStatusApply;
        KschActivation* a = g_ksch.current;
        KschApplyCallee(status, slot, n, false);
        if (!(status->flags & kKschStatusApply) || g_ksch.current != a || a->hooks == nullptr)
            break;
        slot = a->hooks->slot;
        n = a->hooks->count;
    }
    if (g_ksch.current != nullptr && g_ksch.current->hooks != nullptr)
        KschRunHooks(status);
}

std::uint64_t KschLastRunSteps()
{
    return g_lastSteps;
}

// Builds the report from the status bits. The first matching kind gives the headline, so an
// argument-count error wins over a bad argument. With a where text "f", bad argument 2 and the
// message "x", it reads "ERROR: f: Bad argument 2 in procedure call", then "x" on an indented
// line.
void KschReportRuntimeError(KschStatus* status)
{
    const std::uint32_t flags = status->flags;
    std::string text = "ERROR: ";
    if (flags & kKschStatusWhere)
        text += std::string(g_ksch.where) + ": ";
    bool kindLine = true;
    if (flags & kKschStatusArgCount)
        text += "Wrong number of arguments in procedure call\n";
    else if (flags & kKschStatusOpenFailed)
        text += "Could not open file\n";
    else if ((flags & kKschStatusBadArgument) && (flags & kKschStatusArgNumber))
        text += "Bad argument " + std::to_string(g_ksch.badArgument) + " in procedure call\n";
    else if (flags & kKschStatusBadArgument)
        text += "Bad argument in procedure call\n";
    else
        kindLine = false;
    // The seven spaces line the message up under the text after "ERROR: ". With no headline the
    // message follows on the same line and needs no indent.
    if (flags & kKschStatusMessage)
        text += std::string(kindLine ? "       " : "") + g_ksch.message + "\n";
    else if (!kindLine)
        text += "Unspecified runtime error\n";
    if (flags & kKschStatusWrongValue) {
        text += "  >>>> " + KschPrintBounded(g_ksch.offendingValue, kKschPrintDisplay, kKschReportValueMax) + "\n";
    }
    KschReportText(text.c_str());
    // The global is reset so that it does not hold on to the value after it has been printed.
    g_ksch.offendingValue = kKschUnspecified;
}

// Runs one template to its end and leaves its value in *result. The steps are: put a running chain
// aside, build the bottom activation, run the loop, check that exactly one value is left, report a
// failure, release this run's activations and bring the old chain back. It can be entered again
// from a primitive, since the loop state is in locals.
std::uint32_t KschRun(KschStatus* status, KschWord* templateSlot, KschWord* result, std::uint32_t* flagsOut,
                      const KschEnvStack* captured)
{
    // Clears the low 19 bits, so nothing from an earlier run is taken for a result of this one;
    // the bits above are kept.
    status->flags &= ~std::uint32_t(0x7FFFF);
    if (g_ksch.stackCheck)
        status->flags &= ~kKschStatusSkipCheck;
    status->flags |= kKschStatusOk;
    status->exitValue = 0;
    *result = kKschUnspecified;

    bool saved = false;
    if (g_ksch.current != nullptr) {   // a run from inside a primitive: the running chain waits
        // Saving the chain can allocate, so the template is held in g_ksch.callee meanwhile and
        // read back from there afterwards.
        g_ksch.callee = *templateSlot;
        if (!KschSaveChain()) {
            KschTakeOutOfMemory();
            Fail(status, "Out of memory");
            *flagsOut = status->flags;
            return 0;
        }
        *templateSlot = g_ksch.callee;
        saved = true;
    }
    KschProcedure p;
    KschProcedureFromTemplate(p, *templateSlot);
    // A captured environment replaces the one set up from the template. It must be in place before
    // the activation is created from p.
    if (captured != nullptr)
        p.captured = *captured;
    g_ksch.current = KschNewActivation(p, nullptr);
    // The failure is only recorded here. The null activation sends control to stop, where it is
    // reported and a saved chain is restored.
    if (g_ksch.current == nullptr) {
        KschTakeOutOfMemory();
        Fail(status, "Out of memory");
    }

    // A limit of 0 means none: it becomes the largest 64-bit number, so the loop needs only one
    // comparison.
    const std::uint64_t stepLimit = g_ksch.stepLimit != 0 ? g_ksch.stepLimit : ~std::uint64_t(0);
    std::uint64_t steps = 0;
    KschActivation* a = g_ksch.current;
    const std::uint8_t* pc = a != nullptr ? a->pc : nullptr;
    KschWord* top = a != nullptr ? a->values.top : nullptr;
    KschWord* limit = a != nullptr ? a->values.limit : nullptr;
    // Threaded dispatch: each instruction jumps straight to the next one's code.
    static const void* const kDispatch[kKschOpcodeCount] = {
        &&op_Halt,
        &&op_Return,
        &&op_Pop,
        &&op_Constant,
        &&op_Closure,
        &&op_Unspecified,
        &&op_True,
        &&op_False,
        &&op_Nil,
        &&op_DefinedP,
        &&op_Local,
        &&op_SetLocal,
        &&op_PopLocal,
        &&op_Local0,
        &&op_SetLocal0,
        &&op_PopLocal0,
        &&op_Global,
        &&op_SetGlobal,
        &&op_PopGlobal,
        &&op_Define,
        &&op_PopDefine,
        &&op_PushFrame,
        &&op_PopFrame,
        &&op_SwapFrames,
        &&op_Splice,
        &&op_ListToVector,
        &&op_Cons,
        &&op_Vector,
        &&op_Call,
        &&op_TailCall,
        &&op_Jump,
        &&op_JumpFalsePop,
        &&op_JumpFalseKeep,
        &&op_JumpTruePop,
        &&op_JumpTrueKeep,
        &&op_JumpFalseDrop,
        &&op_CaseEq,
        &&op_CaseEqv,
    };
    // Indexes kDispatch, so the labels there must stand in the numeric order of the opcodes. It
    // keeps its value while an instruction runs, and handlers shared by several opcodes test it to
    // choose their variant.
    int opcode = 0;
// The range test comes before the indexed jump, since a byte beyond the table would read past its
// end. pc still points at the opcode, so each handler moves it on itself: 1 byte without operands,
// 3 with one and 5 with two.
#define DISPATCH()                                                                                  \
    do {                                                                                            \
        opcode = *pc;                                                                               \
        if (opcode >= kKschOpcodeCount)                                                             \
            goto bad_opcode;                                                                        \
        goto* kDispatch[opcode];                                                                    \
    } while (0)
// SAVE writes to the activation in a, while LOAD first takes a from g_ksch.current. After a call
// or return that changed the activation, LOAD is therefore the step that moves the loop into the
// other code.
#define SAVE() (a->pc = pc, a->values.top = top)
#define LOAD() (a = g_ksch.current, pc = a->pc, top = a->values.top, limit = a->values.limit)
// limit is the last usable slot, so top == limit means full. Growing may move the stack, hence
// SAVE before it and LOAD after it; a top kept from before would point into the old storage.
#define PUSH(w)                                                                                     \
    do {                                                                                            \
        const KschWord pushed_ = (w);                                                               \
        if (top == limit) {                                                                         \
            SAVE();                                                                                 \
            if (!a->values.Grow(1)) {                                                               \
                Fail(status, "Out of memory");                                                      \
                goto stop;                                                                          \
            }                                                                                       \
            LOAD();                                                                                 \
        }                                                                                           \
        *++top = pushed_;                                                                           \
    } while (0)
// Must stand between an allocation and the first use of its result. It takes the pending
// out-of-memory mark and turns it into a failure of this run.
#define ALLOCATED()                                                                                 \
    do {                                                                                            \
        if (KschTakeOutOfMemory()) {                                                                \
            Fail(status, "Out of memory");                                                          \
            goto stop;                                                                              \
        }                                                                                           \
    } while (0)

    if (a == nullptr)
        goto stop;
    // Handlers that declare variables have their own braces, because C++ does not let the gotos to
    // bad_opcode and stop jump past an initialisation in the same scope.
    DISPATCH();
    {
    op_Halt:
            ++pc;
            status->flags |= kKschStatusHalted;
            status->exitValue = 0;
            goto stop;
    op_Return:
            ++pc;
            SAVE();
            // The value is not popped here. It stays on the stack for the code after stop, which
            // checks the depth and moves it to *result.
            if (a->parent == nullptr) {   // the bottom activation: its value is the run's result
                status->flags |= kKschStatusHalted;
                goto stop;
            }
            KschReturn(1);
            ALLOCATED();
            // After KschReturn the current activation is the caller. Its hooks come before its
            // next instruction, because the value just returned may be what a hook was waiting
            // for, and they may start another procedure, which LOAD then picks up.
            if (g_ksch.current->hooks != nullptr)
                KschRunHooks(status);
            if (!(status->flags & kKschStatusOk))
                goto stop;
            LOAD();
            DISPATCH();
    op_Pop:
            ++pc;
            --top;
            DISPATCH();
    op_Constant:
            PUSH(a->constants[Operand(pc + 1)]);
            pc += 3;
            DISPATCH();
    op_Closure: {
            const KschWord t = a->constants[Operand(pc + 1)];
            pc += 3;
            // The state is written back because making the procedure allocates and works from the
            // environment inside the activation.
            SAVE();
            const KschWord procedure = KschMakeProcedure(t, &a->env);
            ALLOCATED();
            PUSH(procedure);
            DISPATCH();
        }
    op_Unspecified:
            ++pc;
            PUSH(kKschUnspecified);
            DISPATCH();
    op_True:
            ++pc;
            PUSH(kKschTrue);
            DISPATCH();
    op_False:
            ++pc;
            PUSH(kKschFalse);
            DISPATCH();
    op_Nil:
            ++pc;
            PUSH(kKschNil);
            DISPATCH();
    // Looks only at whether the symbol has a value, so an unbound symbol gives false here where
    // op_Global would end the run.
    op_DefinedP: {
            const KschWord symbol = a->constants[Operand(pc + 1)];
            pc += 3;
            PUSH(KschIsUnbound(KschSymbolCell(symbol)->first) ? kKschFalse : kKschTrue);
            DISPATCH();
        }
    op_Local:
            // The first operand counts frames outwards and the second is the slot. With
            // env.current = 3 and operands 1 and 2, the word read is entries[2].values[2].
            PUSH(a->env.entries[a->env.current - int(Operand(pc + 1))].values[Operand(pc + 3)]);
            pc += 5;
            DISPATCH();
    op_SetLocal:
            // The stored word is replaced by kKschUnspecified, so the assignment itself leaves one
            // value on the stack. op_PopLocal is the form for when that value is not wanted.
            a->env.entries[a->env.current - int(Operand(pc + 1))].values[Operand(pc + 3)] = *top;
            *top = kKschUnspecified;
            pc += 5;
            DISPATCH();
    op_PopLocal:
            a->env.entries[a->env.current - int(Operand(pc + 1))].values[Operand(pc + 3)] = *top--;
            pc += 5;
            DISPATCH();
    op_Local0:
            // The short form for the innermost frame: currentValues takes the place of the frame
            // lookup, so there is one operand fewer.
            PUSH(a->env.currentValues[Operand(pc + 1)]);
            pc += 3;
            DISPATCH();
    op_SetLocal0:
            a->env.currentValues[Operand(pc + 1)] = *top;
            *top = kKschUnspecified;
            pc += 3;
            DISPATCH();
    op_PopLocal0:
            a->env.currentValues[Operand(pc + 1)] = *top--;
            pc += 3;
            DISPATCH();
    op_Global: {
            const KschWord symbol = a->constants[Operand(pc + 1)];
            pc += 3;
            const KschWord value = KschSymbolCell(symbol)->first;
            if (KschIsUnbound(value)) {
                // The symbol, not its value, is recorded as the offending word, so the report
                // shows the name that had no value.
                FailWith(status, "Unbound symbol", symbol);
                goto stop;
            }
            PUSH(value);
            DISPATCH();
        }
    op_SetGlobal:
    op_PopGlobal:
    op_Define:
    op_PopDefine: {
            const KschWord symbol = a->constants[Operand(pc + 1)];
            pc += 3;
            KschCell* cell = KschSymbolCell(symbol);
            // The two Set forms need a global that already has a value, while the Define forms may
            // create one. The second difference follows below: Set and Define leave
            // kKschUnspecified as their value, and the Pop forms remove the word.
            if ((opcode == kOpSetGlobal || opcode == kOpPopGlobal) && KschIsUnbound(cell->first)) {
                FailWith(status, "Unbound symbol", symbol);
                goto stop;
            }
            cell->first = *top;
            if (opcode == kOpSetGlobal || opcode == kOpDefine)
                *top = kKschUnspecified;
            else
                --top;
            DISPATCH();
        }
    op_PushFrame: {
            const int n = int(Operand(pc + 1));
            pc += 3;
            if (!a->env.PushFrame(n)) {
                KschTakeOutOfMemory();
                Fail(status, "Out of memory");
                goto stop;
            }
            // Every slot gets a proper word before the code runs on, so a local read before its
            // first assignment yields kKschUnspecified and not leftover storage.
            for (int i = 0; i < n; ++i)
                a->env.currentValues[i] = kKschUnspecified;
            DISPATCH();
        }
    op_PopFrame:
            ++pc;
            a->env.PopFrame();
            DISPATCH();
    op_SwapFrames:
            ++pc;
            a->env.SwapFrames();
            DISPATCH();
    op_Splice: {
            ++pc;
            std::uint32_t listStatus = 1;
            // The list lies below the tail. A negative length means it is not a proper list, and
            // SpliceCopy must not be given one, since it walks cdrs only as long as they are
            // pairs.
            if (KschListLength(top[-1], &listStatus) < 0) {
                FailWith(status, "Non-list in unquote-splicing", top[-1]);
                goto stop;
            }
            // Both lists stay on the saved stack while SpliceCopy allocates; they are replaced by
            // the copy only after it has succeeded.
            SAVE();
            const KschWord copy = SpliceCopy(top[-1], top[0]);
            ALLOCATED();
            *--top = copy;
            DISPATCH();
        }
    op_ListToVector: {
            ++pc;
            std::uint32_t listStatus = 1;
            const int count = KschListLength(*top, &listStatus);
            if (count < 0) {
                FailWith(status, "Non-list in unquote-splicing", *top);
                goto stop;
            }
            SAVE();
            const KschWord vector = KschMakeVector(std::uint32_t(count));
            ALLOCATED();
            // The list is read from the stack after the vector has been allocated, and its slot is
            // overwritten only when the items are copied. An empty list gives an empty vector.
            KschWord list = *top;
            for (int i = 0; i < count; ++i, list = KschCdr(list))
                KschVectorItems(vector)[i] = KschCar(list);
            *top = vector;
            DISPATCH();
        }
    op_Cons: {
            const int n = int(Operand(pc + 1));
            pc += 3;
            SAVE();
            // Folds n + 1 words into one from the top down: 1 2 3 () with n = 3 becomes 1 2 (3),
            // then 1 (2 3), then (1 2 3).
            for (int i = 0; i < n; ++i) {
                const KschWord pair = KschAllocPairOf(top[-1], top[0]);
                ALLOCATED();
                *--top = pair;
                // The saved top follows each pair, so the next allocation finds the stack at its
                // true depth with the partial list on top.
                a->values.top = top;
            }
            DISPATCH();
        }
    op_Vector: {
            const int n = int(Operand(pc + 1));
            pc += 3;
            SAVE();
            const KschWord vector = KschMakeVector(std::uint32_t(n));
            ALLOCATED();
            // The items go in the order they were pushed: for n = 3 they are read from top[-2],
            // top[-1] and top[0]. They leave the stack only afterwards. With n = 0 nothing is
            // dropped, so the push may have to grow the stack.
            for (int i = 0; i < n; ++i)
                KschVectorItems(vector)[i] = top[1 - n + i];
            top -= n;
            PUSH(vector);
            DISPATCH();
        }
    op_Call:
    op_TailCall: {
            const int n = int(Operand(pc + 1));
            pc += 3;
            // The counter is raised before the comparison, so a limit of 10 allows ten steps and
            // the eleventh ends the run.
            if (++steps > stepLimit) {
                Fail(status, "Step limit exceeded");
                goto stop;
            }
            // The callee lies above its arguments. Once it is removed, the top n words are the
            // arguments, which is how both ways of calling expect them.
            const KschWord callee = *top--;
            SAVE();
            // A primitive needs no activation of its own and is called directly. A tail call takes
            // this short way only in the bottom activation, which has no parent to go back to;
            // otherwise KschApplyCallee is told that it is a tail call.
            if (KschIsCellWord(callee) && KschCellOf(callee)->first == kKschPrimitive
                && (opcode == kOpCall || a->parent == nullptr)) {
                KschCallPrimitive(status, callee, n);
            } else {
                g_ksch.callee = callee;
                KschApplyCallee(status, &g_ksch.callee, n, opcode == kOpTailCall);
            }
            // KschTakeOutOfMemory stands first so that the mark is consumed even if the call has
            // failed already. In that case the earlier message is kept.
            if (KschTakeOutOfMemory() && (status->flags & kKschStatusOk))
                Fail(status, "Out of memory");
            if (!(status->flags & kKschStatusOk))
                goto stop;
            if (g_ksch.current->hooks != nullptr) {
                KschRunHooks(status);
                if (!(status->flags & kKschStatusOk))
                    goto stop;
            }
            // If the callee was a procedure, its activation is the current one by now, and loading
            // it is what starts its code.
            LOAD();
            DISPATCH();
        }
    op_Jump:
            if (++steps > stepLimit) {
                Fail(status, "Step limit exceeded");
                goto stop;
            }
            // The target is an offset from the start of the code, not from this instruction:
            // operand bytes 0 and 40 continue at a->code + 40.
            pc = a->code + Operand(pc + 1);
            DISPATCH();
    op_JumpFalsePop:
            // Only kKschFalse counts as false; the empty list and 0 are true. The tested word is
            // removed on both paths.
            pc = KschIsFalse(*top--) ? a->code + Operand(pc + 1) : pc + 3;
            DISPATCH();
    op_JumpFalseKeep:
            // The false word stays as the value of the whole expression when the jump is taken, as
            // an and form needs. When the code falls through it is dropped to make room for the
            // next value.
            if (KschIsFalse(*top)) {
                pc = a->code + Operand(pc + 1);
            } else {
                --top;
                pc += 3;
            }
            DISPATCH();
    op_JumpTruePop:
            pc = !KschIsFalse(*top--) ? a->code + Operand(pc + 1) : pc + 3;
            DISPATCH();
    op_JumpTrueKeep:
            if (!KschIsFalse(*top)) {
                pc = a->code + Operand(pc + 1);
            } else {
                --top;
                pc += 3;
            }
            DISPATCH();
    op_JumpFalseDrop:
            // The reverse of the Keep form: the word is dropped when the jump is taken, and a true
            // value stays for the code that follows to use.
            if (KschIsFalse(*top)) {
                --top;
                pc = a->code + Operand(pc + 1);
            } else {
                pc += 3;
            }
            DISPATCH();
    op_CaseEq:
    op_CaseEqv: {
            std::uint32_t memberStatus = 1;
            // The key lies below the list of values for one clause. On a hit both are dropped and
            // the clause runs. On a miss only the list goes, so the key is still there for the
            // next clause at the jump target.
            const KschWord found = opcode == kOpCaseEq ? KschMemberEq(top[-1], top[0], &memberStatus)
                                                       : KschMemberEqv(top[-1], top[0], &memberStatus);
            if (!KschIsFalse(found)) {
                top -= 2;
                pc += 3;
            } else {
                --top;
                pc = a->code + Operand(pc + 1);
            }
            DISPATCH();
        }
    bad_opcode:
        // Steps past the unknown byte, as the other handlers do, before the run is stopped.
        ++pc;
        Fail(status, "INTERNAL ERROR IN INTERPRETER - Bad opcode");
        goto stop;
    }
stop:
    // A call that failed may have left another activation current. The locals then belong to the
    // old one and must not be written back.
    if (a != nullptr && g_ksch.current == a)
        SAVE();
#undef SAVE
#undef LOAD
#undef PUSH
#undef ALLOCATED
#undef DISPATCH
    g_lastSteps = steps;

    KschActivation* last = g_ksch.current;
    // With this bit set the run has no value of its own: the result is kKschUnspecified and the
    // depth is not checked. Otherwise a successful run must have left exactly one word.
    if (status->flags & kKschStatusUnspecified) {
        *result = kKschUnspecified;
    } else if ((status->flags & kKschStatusOk) && last != nullptr && last->values.Depth() != 1) {
        // Only the extra message box depends on the stack check setting; a wrong depth is a
        // failure either way.
        if (g_ksch.stackCheck)
            KschShowMessageBox("INTERNAL ERROR IN INTERPRETER - Bad stack");
        Fail(status, "INTERNAL ERROR IN INTERPRETER - Bad stack");
    }
    if ((status->flags & kKschStatusOk) && !(status->flags & kKschStatusUnspecified))
        *result = last->values.Pop();
    else if (!(status->flags & kKschStatusOk))
        KschReportRuntimeError(status);

    // Also releases activations that a failed run left unfinished. This comes before the restore,
    // which sets g_ksch.current to the older chain.
    KschReleaseChain(g_ksch.current);
    g_ksch.current = nullptr;
    if (saved)
        RestoreSavedChain();
    *flagsOut = status->flags;
    return status->exitValue;
}
