// Value stacks, environment frames, procedure records and activation records (ksch_activation.h).
#include "scheme/ksch_activation.h"

#include "scheme/ksch_allocator.h"
#include "scheme/ksch_heap.h"
#include "scheme/ksch_runtime.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Supplies the storage behind a running call. KschNewActivation takes a record from g_pool or
// allocates one, empties its value stack and lets its environment stack share the procedure's
// captured frames. KschRecycleActivation puts the record back with its stacks still allocated and
// its frame references still held, so the next call can reuse them. Closures and activations share
// frames by reference count, and chains share records the same way. Routines that run out of
// memory return 0, null or false.
KschActivation* g_pool = nullptr;   // recycled records, linked through parent
int g_recordCount = 0;              // records allocated and not freed
std::uint32_t g_procedureNumber = 0;

KHeap& Machine()
{
    return *g_ksch.machineAlloc;
}

void ReleaseFrame(KschEnvFrame* frame)
{
    // Null is accepted because environment entries that were never used hold no frame.
    if (frame != nullptr && --frame->refCount == 0)
        Machine().Free(frame);
}

KschEnvFrame* NewFrame(int n)
{
    // Record and slots share one block, so freeing the frame frees its slots too. With n = 0 the
    // block is just the record.
    void* block = Machine().Alloc(sizeof(KschEnvFrame) + std::size_t(n) * sizeof(KschWord));
    if (block == nullptr)
        return nullptr;
    auto* frame = static_cast<KschEnvFrame*>(block);
    frame->refCount = 1;
    frame->size = n;
    frame->capacity = n;
    frame->values = reinterpret_cast<KschWord*>(frame + 1);
    return frame;
}

// Grows the entry array to at least n entries, clearing the new ones.
bool EnsureEntries(KschEnvStack& s, int n)
{
    if (n <= s.capacity)
        return true;
    void* block = Machine().Realloc(s.entries, std::size_t(n) * sizeof(KschEnvEntry));
    if (block == nullptr)
        return false;
    s.entries = static_cast<KschEnvEntry*>(block);
    // New entries must be null before capacity covers them: AssignFrom and Release call
    // ReleaseFrame on whatever an entry holds.
    std::fill(s.entries + s.capacity, s.entries + n, KschEnvEntry{nullptr, nullptr});
    s.capacity = n;
    return true;
}

} // namespace

// ---- Value stack -------------------------------------------------------------------------------------

int KschValueStack::Grow(int n)
{
    // Taken before the block moves, because top has to be rebuilt as an offset from the new base.
    const int depth = Depth();
    const int capacity = base != nullptr ? int(limit - base + 1) : 0;
    // Doubling keeps a long run of pushes linear; when the budget refuses that, the least growth is tried.
    int grown = capacity + std::max({n, 16, capacity});
    void* block = Machine().Realloc(base, std::size_t(grown) * sizeof(KschWord));
    // Retries only if doubling was what made the request large. With capacity 64 and n = 1 the
    // first try is 128 slots and the second 80; with capacity 16 both would be 32, so there is no
    // second try.
    if (block == nullptr && grown > capacity + std::max(n, 16)) {
        grown = capacity + std::max(n, 16);
        block = Machine().Realloc(base, std::size_t(grown) * sizeof(KschWord));
    }
    // A refused Realloc leaves the old block in place, so base, top and limit still describe a
    // valid stack.
    if (block == nullptr) {
        KschNoteOutOfMemory();
        return 0;
    }
    base = static_cast<KschWord*>(block);
    top = base + depth - 1;
    limit = base + grown - 1;
    return 1;
}

// An unallocated stack gets storage even for n = 0, so base is non-null after success. For n = 9
// on such a stack, Grow(9) allocates 16 slots. If growth fails, the old storage stays but the
// contents are gone.
int KschValueStack::Reset(int n)
{
    if (base != nullptr && limit - base + 1 >= n) {   // the common case: room enough
        top = base - 1;
        return 1;
    }
    const int capacity = base != nullptr ? int(limit - base + 1) : 0;
    if (capacity < n || base == nullptr) {
        if (base != nullptr)
            top = base - 1;   // empty before growing: nothing to keep
        if (!Grow(std::max(n - capacity, 1)))
            return 0;
    }
    top = base - 1;
    return 1;
}

int KschValueStack::CopyFrom(const KschValueStack& other)
{
    const int capacity = other.base != nullptr ? int(other.limit - other.base + 1) : 0;
    if (!Reset(capacity))
        return 0;
    const int depth = other.Depth();
    if (depth > 0)
        std::memcpy(base, other.base, std::size_t(depth) * sizeof(KschWord));
    top = base + depth - 1;
    return 1;
}

void KschValueStack::Mark() const
{
    // Stops at top, so words left behind by Pop are not treated as live. The null test covers a
    // stack that has no storage yet.
    for (const KschWord* w = base; w != nullptr && w <= top; ++w)
        KschMarkSlot(*w);
}

void KschValueStack::Free()
{
    Machine().Free(base);
    base = top = limit = nullptr;
}

// ---- Environment stack -------------------------------------------------------------------------------

int KschEnvStack::PushFrame(int n)
{
    const int index = current + 1;
    if (index >= capacity && !EnsureEntries(*this, std::max(index + 1, depthLimit))) {
        KschNoteOutOfMemory();
        return 0;
    }
    KschEnvEntry& entry = entries[index];
    // PopFrame leaves the frame in its entry, so a loop that pushes and pops can use it again. A
    // count above 1 means another environment stack still refers to the frame, and writing new
    // locals into it would change that holder's variables.
    if (entry.frame != nullptr && entry.frame->refCount == 1 && entry.frame->capacity >= n) {
        entry.frame->size = n;
    } else {
        KschEnvFrame* frame = NewFrame(n);
        if (frame == nullptr) {
            KschNoteOutOfMemory();
            return 0;
        }
        // The old frame is dropped only once its replacement exists, so a failed allocation leaves
        // the stack as it was.
        ReleaseFrame(entry.frame);
        entry.frame = frame;
    }
    entry.values = entry.frame->values;
    current = index;
    currentValues = entry.values;
    return 1;
}

// Needs at least two frames. Both references stay within this stack, so no count changes, but the
// cached currentValues must follow the new innermost entry.
void KschEnvStack::SwapFrames()
{
    std::swap(entries[current], entries[current - 1]);
    currentValues = entries[current].values;
}

int KschEnvStack::AssignFrom(const KschEnvStack& other, int n)
{
    // The template's depth limit may be lower than the number of captured frames; room is made for
    // whichever is larger. With n = 5 and other.current = 2, five entries are ensured and frames 0
    // to 2 are shared.
    const int needed = std::max(n, other.current + 1);
    if (needed > capacity && !EnsureEntries(*this, needed)) {
        KschNoteOutOfMemory();
        return 0;
    }
    for (int i = 0; i <= other.current; ++i) {
        KschEnvFrame* shared = other.entries[i].frame;
        // This stack already holds a reference to the frame, perhaps from the record's previous
        // use, so counting it again would keep it from ever reaching 0.
        if (entries[i].frame == shared)
            continue;
        ++shared->refCount;
        ReleaseFrame(entries[i].frame);
        entries[i] = other.entries[i];
    }
    depthLimit = n;
    current = other.current;
    currentValues = current >= 0 ? entries[current].values : nullptr;
    return 1;
}

void KschEnvStack::Mark() const
{
    // Entries above current may still keep popped frames for reuse; their contents are dead and
    // are not marked.
    for (int i = 0; i <= current; ++i) {
        const KschEnvFrame* frame = entries[i].frame;
        for (int j = 0; j < frame->size; ++j)
            KschMarkSlot(frame->values[j]);
    }
}

void KschEnvStack::Release()
{
    // Runs to capacity rather than current, since entries above current can also hold a frame
    // reference.
    for (int i = 0; i < capacity; ++i)
        ReleaseFrame(entries[i].frame);
    Machine().Free(entries);
    entries = nullptr;
    capacity = 0;
    current = -1;
    currentValues = nullptr;
}

// ---- Procedures --------------------------------------------------------------------------------------

void KschProcedureFromTemplate(KschProcedure& p, KschWord templateWord)
{
    p.header = *KschTemplateOf(templateWord);
    // Any frames p held would be forgotten here without being released, so p must be a fresh
    // record, as the placement new in KschMakeProcedure ensures.
    p.captured = KschEnvStack();
    p.number = g_procedureNumber++;
}

KschWord KschMakeProcedure(KschWord templateWord, const KschEnvStack* env)
{
    KschCell* cell = g_ksch.heap->Allocate(sizeof(KschProcedure));
    if (cell == nullptr)
        return kKschFalse;
    auto* p = new (reinterpret_cast<void*>(cell->second)) KschProcedure;
    KschProcedureFromTemplate(*p, templateWord);
    cell->first = kKschProcedure;
    // Comes after the record is filled in and the cell tagged, so the cell is already a complete
    // procedure if sharing the frames fails.
    if (env != nullptr && env->current >= 0 && !p->captured.AssignFrom(*env, env->current + 1))
        return kKschFalse;   // a valid procedure without frames is left for the collector
    return KschWordOf(cell);
}

// Drops the captured frames but not the storage of p itself. A frame that an activation or another
// closure still shares survives.
void KschFreeProcedure(KschProcedure* p)
{
    p->captured.Release();
}

// ---- Activation records ------------------------------------------------------------------------------

KschActivation* KschNewActivation(const KschProcedure& p, KschActivation* parent)
{
    KschActivation* a = g_pool;
    if (a != nullptr) {
        g_pool = a->parent;
    } else {
        void* block = Machine().Alloc(sizeof(KschActivation));
        if (block == nullptr) {
            KschNoteOutOfMemory();
            return nullptr;
        }
        // Value initialisation gives both stacks their empty state, which Reset and AssignFrom
        // read before allocating.
        a = new (block) KschActivation{};
        ++g_recordCount;
    }
    a->parent = parent;
    a->procedureNumber = p.number;
    a->code = a->pc = p.header.code;
    a->constants = p.header.constants;
    a->constantCount = p.header.constantCount;
    a->hooks = nullptr;
    a->refCount = 1;
    a->markParity = g_ksch.markParity;
    if (!a->values.Reset(int(p.header.maxStack) + 1) || !a->env.AssignFrom(p.captured, int(p.header.maxEnv))) {
        // The record goes back to the pool with whatever storage it has gained; it is still
        // counted in g_recordCount.
        a->parent = g_pool;
        g_pool = a;
        return nullptr;
    }
    return a;
}

void KschRecycleActivation(KschActivation* a)
{
    while (KschHook* hook = a->hooks) {
        a->hooks = hook->next;
        Machine().Free(hook);
    }
    // Overwrites the link to the caller, so anyone walking the chain must read parent first, as
    // KschReleaseChain does.
    a->parent = g_pool;
    g_pool = a;
}

KschActivation* KschCopyActivation(KschActivation* shared)
{
    // A temporary procedure that lets KschNewActivation do the sharing. Its captured stack is a
    // plain copy that takes no references, so it must not be released; AssignFrom counts the
    // frames for the new record.
    KschProcedure p;
    p.header.code = shared->code;
    p.header.constants = shared->constants;
    p.header.constantCount = shared->constantCount;
    p.header.maxStack = 0;
    p.header.maxEnv = std::uint32_t(shared->env.capacity);
    p.captured = shared->env;
    p.number = shared->procedureNumber;
    KschActivation* copy = KschNewActivation(p, shared->parent);
    // maxStack = 0 gave the copy a minimal stack; CopyFrom now enlarges it to the shared one's
    // capacity.
    if (copy == nullptr || !copy->values.CopyFrom(shared->values)) {
        if (copy != nullptr)
            KschRecycleActivation(copy);
        return nullptr;
    }
    copy->pc = shared->pc;
    KschHook** tail = &copy->hooks;
    for (const KschHook* hook = shared->hooks; hook != nullptr; hook = hook->next) {
        auto* h = static_cast<KschHook*>(Machine().Alloc(sizeof(KschHook)));
        if (h == nullptr) {
            KschRecycleActivation(copy);
            KschNoteOutOfMemory();
            return nullptr;
        }
        *h = *hook;
        // A slot that pointed into the old hook must point into the new one, or the copy would use
        // a word belonging to the shared record. Slots pointing elsewhere are kept.
        if (hook->slot == &hook->procedure)
            h->slot = &h->procedure;
        h->next = nullptr;
        *tail = h;
        tail = &h->next;
    }
    // Done last, so a failure leaves the shared record's count intact. The parents' counts stay,
    // because the chain that ran through the shared record now runs through the copy.
    --shared->refCount;
    return copy;
}

void KschReleaseChain(KschActivation* a)
{
    while (a != nullptr) {
        KschActivation* parent = a->parent;
        // The walk goes on past records that stay alive, because a count stands for chains, not
        // for children. If two chains share A and its parent B, both drop from 2 to 1.
        if (--a->refCount == 0)
            KschRecycleActivation(a);
        a = parent;
    }
}

void KschAddChainReference(KschActivation* a)
{
    for (; a != nullptr; a = a->parent)
        ++a->refCount;
}

// Handles one record and does not follow parent. Hooks are marked through slot, so a hook whose
// slot was redirected has that word marked instead of its own procedure field.
void KschMarkActivation(KschActivation* a)
{
    a->markParity = g_ksch.markParity;
    a->values.Mark();
    a->env.Mark();
    for (std::uint32_t i = 0; i < a->constantCount; ++i)
        KschMarkSlot(a->constants[i]);
    for (const KschHook* hook = a->hooks; hook != nullptr; hook = hook->next)
        KschMarkSlot(*hook->slot);
}

// Records still in use are not on the list and are left alone.
void KschFreeActivationPool()
{
    while (KschActivation* a = g_pool) {
        g_pool = a->parent;
        a->values.Free();
        a->env.Release();
        Machine().Free(a);
        --g_recordCount;
    }
}

int KschActivationRecordCount()
{
    return g_recordCount;
}

KschHook* KschAddHook(KschWord procedure, int count, KschHookFn callback)
{
    KschActivation* a = g_ksch.current;
    if (a == nullptr)
        return nullptr;
    auto* hook = static_cast<KschHook*>(Machine().Alloc(sizeof(KschHook)));
    if (hook == nullptr) {
        KschNoteOutOfMemory();
        return nullptr;
    }
    *hook = KschHook{a->hooks, nullptr, count, callback, procedure, 0};
    // Can only be set once the hook is in its final place, since it points into the hook itself.
    hook->slot = &hook->procedure;
    a->hooks = hook;
    return hook;
}
