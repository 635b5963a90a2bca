// The runtime's state and its set-up and shutdown (ksch_runtime.h).
#include "scheme/ksch_runtime.h"

#include "scheme/ksch_allocator.h"
#include "scheme/ksch_heap.h"
#include "scheme/ksch_machine.h"
#include "scheme/ksch_symbol.h"

#include <iostream>
#include <new>

// Builds the process-wide runtime state and takes it down again. Set-up creates the allocators and
// the heap first, because symbol entries and grown text blocks are drawn from them, and raises the
// up flag last, so a failed start leaves it clear. Shutdown goes the other way: objects are
// finalised while the allocators still exist, and the allocators go near the end. Root-slot
// registration and error reporting serve the rest of the runtime in between.
KschGlobals g_ksch;

void KschClearPrimitives();   // ksch_host.cpp

namespace {

char g_initialText[4096];   // the text buffer's initial storage

// Tries all four even when an earlier one fails and answers whether every pointer is set; on 0 the
// caller must run DestroyAllocators to free the ones that were made.
bool CreateAllocators(const KschRuntimeOptions& options)
{
    std::uint32_t status = 0;
    g_ksch.payloadAlloc = new (std::nothrow) KschBudgetHeap(status, options.payloadBudget);
    g_ksch.machineAlloc = new (std::nothrow) KschBudgetHeap(status, options.machineBudget);
    g_ksch.compilerAlloc = new (std::nothrow) KschBudgetHeap(status, options.compilerBudget);
    g_ksch.heap = new (std::nothrow) KschHeap(status, options.threshold, options.growthFactor, options.heapPageBudget);
    if (g_ksch.heap != nullptr)
        g_ksch.heap->SetStress(options.collectAtEveryAllocation != 0);
    return g_ksch.payloadAlloc && g_ksch.machineAlloc && g_ksch.compilerAlloc && g_ksch.heap;
}

// Deleting null does nothing, so this also clears up a partly built set.
void DestroyAllocators()
{
    delete g_ksch.heap;
    delete g_ksch.payloadAlloc;
    delete g_ksch.machineAlloc;
    delete g_ksch.compilerAlloc;
    g_ksch.heap = nullptr;
    g_ksch.payloadAlloc = g_ksch.machineAlloc = g_ksch.compilerAlloc = nullptr;
}

} // namespace

int KschInitRuntime(const KschRuntimeOptions& options)
{
    if (g_ksch.up)
        return 0;
    // Starts from the defaults, so nothing registered in an earlier run survives; rootSlotCount,
    // for one, is 0 again.
    g_ksch = KschGlobals();
    if (!CreateAllocators(options)) {
        DestroyAllocators();
        return 0;
    }
    g_ksch.symbols = KschCreateSymbolTable();
    if (g_ksch.symbols == nullptr || !g_ksch.rootStack.Reset(256)) {
        // The table may be null here, when its own creation failed; KschDestroySymbolTable accepts
        // that.
        KschDestroySymbolTable(g_ksch.symbols);
        g_ksch.rootStack.Free();
        DestroyAllocators();
        return 0;
    }
    g_ksch.textBuffer.Init(g_initialText, sizeof g_initialText);
    g_ksch.collectorEnabled = options.collectorEnabled;
    g_ksch.stepLimit = options.stepLimit;
    g_ksch.stackCheck = options.stackCheck;
    g_ksch.messageBox = options.messageBox;
    g_ksch.messageBoxFn = options.messageBoxFn;
    g_ksch.errorStream = options.errorStream != nullptr ? options.errorStream : &std::cerr;
    // These four fixed words count against the 15 root slots, so 11 remain for later callers.
    KschAddRootSlot(&g_ksch.compileExpression);
    KschAddRootSlot(&g_ksch.callee);
    KschAddRootSlot(&g_ksch.splicePartial);
    KschAddRootSlot(&g_ksch.offendingValue);
    g_ksch.up = 1;
    return 1;
}

void KschShutdownRuntime()
{
    if (!g_ksch.up)
        return;
    KschReleaseChain(g_ksch.current);
    g_ksch.current = nullptr;
    KschFinalizeAll();
    KschFreeActivationPool();
    KschClearPrimitives();
    // Entries return to the compiler allocator and a grown text block to the payload allocator, so
    // both steps must come before DestroyAllocators.
    KschDestroySymbolTable(g_ksch.symbols);
    g_ksch.textBuffer.Free();
    g_ksch.rootStack.Free();
    DestroyAllocators();
    g_ksch = KschGlobals();
}

int KschAddRootSlot(KschWord* slot)
{
    // Keeps the address, not the value: the variable must outlive its registration, which ends at
    // shutdown.
    if (g_ksch.rootSlotCount >= kKschMaxRootSlots)
        return 0;
    g_ksch.rootSlots[g_ksch.rootSlotCount++] = slot;
    return 1;
}

std::ostream& KschErrorStream()
{
    // The fallback keeps reports working while the runtime is down, when errorStream is null.
    return g_ksch.errorStream != nullptr ? *g_ksch.errorStream : std::cerr;
}

void KschReportText(const char* text)
{
    if (g_ksch.messageBox) {
        KschShowMessageBox(text);
        return;
    }
    KschErrorStream() << text;
    KschErrorStream().flush();
}
