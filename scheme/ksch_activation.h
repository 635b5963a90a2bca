// Activations, environments and calls. Each procedure invocation runs in an activation record: a value
// stack of operands, a stack of environment frames for its locals, its template's code and constants,
// and a link to the caller's record. Frames are reference-counted so that closures can capture them;
// records are reference-counted so that continuations can share a caller chain, and a shared record is
// copied before it is resumed. Records, stacks, frames and hooks come from the machine allocator.
//
// Invariants:
// - The current activation is private (reference count 1); counts above 1 exist only while a
//   continuation cell holds a chain through the record.
// - A record's count is the number of chains (the current one, and one per continuation) passing
//   through it; releasing a chain decrements every record on it and recycles those that reach 0.
// - Recycled records sit on a free list linked through `parent`, keeping their stack storage.
#pragma once

#include "scheme/ksch_object.h"
#include "scheme/ksch_template.h"

#include <cstdint>

// A growable stack of value words. top = base - 1 when empty; limit is the last usable slot.
struct KschValueStack {
    KschWord* limit = nullptr;
    KschWord* top = nullptr;
    KschWord* base = nullptr;

    int Depth() const { return base != nullptr ? int(top - base + 1) : 0; }
    // Grows by at least n (and at least 16) slots; 0 when memory runs out (the stack is unchanged).
    int Grow(int n);
    // Pushes w; 0 (nothing pushed) when the stack cannot grow.
    int Push(KschWord w)
    {
        if (top == limit && !Grow(1))
            return 0;
        *++top = w;
        return 1;
    }
    KschWord Pop() { return *top--; }
    // Empties the stack and makes room for at least n slots; 0 when memory runs out.
    int Reset(int n);
    // Same capacity and contents as other; 0 when memory runs out.
    int CopyFrom(const KschValueStack& other);
    void Mark() const;
    void Free();
};

// One environment frame: reference count, slots in use, slots allocated, then the slots.
struct KschEnvFrame {
    int refCount;
    int size;
    int capacity;
    KschWord* values;   // points just past the frame record (one allocation)
};

struct KschEnvEntry {
    KschEnvFrame* frame;
    KschWord* values;
};

// The frames visible to running code: entry current - d holds the frame d levels out.
struct KschEnvStack {
    KschEnvEntry* entries = nullptr;
    int capacity = 0;
    int depthLimit = 0;
    int current = -1;
    KschWord* currentValues = nullptr;

    // Pushes a frame of n slots at the next index (reusing the entry's frame when this stack owns it and
    // it is large enough); the slots are not initialised. 0 when memory runs out or the stack is full.
    int PushFrame(int n);
    void PopFrame()
    {
        --current;
        currentValues = current >= 0 ? entries[current].values : nullptr;
    }
    // Swaps the innermost frame with the one below it.
    void SwapFrames();
    // This stack shares other's frames 0..other.current, with room for `capacity` entries.
    int AssignFrom(const KschEnvStack& other, int capacity);
    void Mark() const;
    void Release();
};

// A closure: its template's fields, the captured frames and a number unique per procedure record.
struct KschProcedure {
    KschTemplate header;
    KschEnvStack captured;
    std::uint32_t number;
};

struct KschActivation;
using KschHookFn = void (*)(KschStatus* status, struct KschHook* hook);

// A re-entry hook: when control comes back to its activation, the machine calls `callback`; a callback
// that sets the application request (0x80000) has the procedure in *slot applied to the top `count`
// words, after which it is called again. `procedure` and `state` belong to the host: `slot` usually
// points at `procedure`, which the collector marks.
struct KschHook {
    KschHook* next;
    KschWord* slot;
    int count;
    KschHookFn callback;
    KschWord procedure;
    int state;
};

struct KschActivation {
    KschActivation* parent;
    std::uint32_t procedureNumber;
    KschValueStack values;
    KschEnvStack env;
    const std::uint8_t* code;
    const std::uint8_t* pc;
    KschWord* constants;
    std::uint32_t constantCount;
    KschHook* hooks;
    int refCount;
    int markParity;
};

// ---- Records -----------------------------------------------------------------------------------------

// A private record for procedure p with the given parent, taken from the free list or allocated; null
// when memory runs out.
KschActivation* KschNewActivation(const KschProcedure& p, KschActivation* parent);
// Puts a record whose count reached 0 on the free list (its hooks are freed).
void KschRecycleActivation(KschActivation* a);
// A private copy of a shared record (the shared one's count goes down by 1); null when memory runs out.
KschActivation* KschCopyActivation(KschActivation* shared);
void KschReleaseChain(KschActivation* a);
void KschAddChainReference(KschActivation* a);
void KschMarkActivation(KschActivation* a);
// Frees the free list of records (runtime shutdown).
void KschFreeActivationPool();
// Records allocated and not yet freed (for tests of constant space).
int KschActivationRecordCount();

// Links a hook onto the current activation; null when memory runs out or nothing runs.
KschHook* KschAddHook(KschWord procedure, int count, KschHookFn callback);

// Fills a procedure record from a template (no captured frames) and gives it a fresh number.
void KschProcedureFromTemplate(KschProcedure& p, KschWord templateWord);
// A procedure cell (0xBFE) for a template capturing env (null: no frames); false when memory runs out.
KschWord KschMakeProcedure(KschWord templateWord, const KschEnvStack* env);
void KschFreeProcedure(KschProcedure* p);

// ---- Calls -------------------------------------------------------------------------------------------
// The n arguments are the top n words of the current activation's stack, the first deepest; the callee
// is *slot.

// Applies a callee as the call opcode does (tail: as the tail-call opcode).
void KschApplyCallee(KschStatus* status, KschWord* slot, int n, bool tail);
// Returns the top n words of the current activation to its parent, which becomes current.
void KschReturn(int n);
// Wraps the current chain in a continuation cell on the root stack and clears the current activation.
int KschSaveChain();
