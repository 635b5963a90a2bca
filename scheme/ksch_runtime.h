// The runtime's process-wide state and its set-up. Everything the Scheme runtime keeps between calls lives
// in g_ksch: the collected heap and the three allocators, the symbol table, the root stack and root
// slots, the shared text buffer, the error stream, the current activation and the error details. Nothing
// works before KschInitRuntime; KschShutdownRuntime finalises every object and frees all memory.
//
// States: down --KschInitRuntime--> up --KschShutdownRuntime--> down. Single-threaded: everything runs on
// the thread that evaluates.
#pragma once

#include "scheme/ksch_activation.h"
#include "scheme/ksch_allocator.h"
#include "scheme/ksch_object.h"
#include "scheme/ksch_text_buffer.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>

class KschHeap;
struct KschSymbolTable;

using KschMessageBoxFn = void (*)(const char* text);

struct KschRuntimeOptions {
    std::uint32_t threshold = 20000;     // collect only when the heap holds more cells than this
    float growthFactor = 2.0f;           // threshold after a collection: factor x cells in use (see heap)
    int collectorEnabled = 1;
    int collectAtEveryAllocation = 0;    // stress testing: every allocation collects first
    std::size_t heapPageBudget = 65536;  // pages of 512 cells (512 MB); 0: no limit
    std::size_t payloadBudget = std::size_t(256) << 20;   // bytes; 0: no limit
    std::size_t machineBudget = std::size_t(256) << 20;
    std::size_t compilerBudget = std::size_t(64) << 20;
    std::uint64_t stepLimit = 0;         // instructions per run before it stops (0: no limit)
    int stackCheck = 0;
    int messageBox = 0;
    std::ostream* errorStream = nullptr; // null: the standard error stream
    KschMessageBoxFn messageBoxFn = nullptr;   // null: the text goes to the standard error stream
};

inline constexpr int kKschMaxRootSlots = 15;
inline constexpr int kKschMessageMax = 255;
inline constexpr int kKschWhereMax = 63;
inline constexpr int kKschMaxNesting = 1000;   // data and expressions nest at most this deep
inline constexpr int kKschMaxIncludeDepth = 64;   // include files open within one another at most

struct KschGlobals {
    int up = 0;
    KschHeap* heap = nullptr;
    KschBudgetHeap* payloadAlloc = nullptr;
    KschBudgetHeap* machineAlloc = nullptr;
    KschBudgetHeap* compilerAlloc = nullptr;
    int collectorEnabled = 0;
    int collectorBusy = 0;
    std::uint32_t verbosity = 0;          // bit 1: flush the standard error stream after a collection
    int markParity = 0;
    KschValueStack rootStack;
    KschWord* rootSlots[kKschMaxRootSlots] = {};
    int rootSlotCount = 0;
    KschSymbolTable* symbols = nullptr;
    KschActivation* current = nullptr;
    const KschPrimitiveDef* primitives = nullptr;   // the primitive table (ksch_host.cpp owns it)
    KschTextBuffer textBuffer;
    std::ostream* errorStream = nullptr;
    int stackCheck = 0;
    int messageBox = 0;
    KschMessageBoxFn messageBoxFn = nullptr;
    std::uint64_t stepLimit = 0;
    int outOfMemory = 0;                  // an allocation failed since the flag was last taken

    // Error details of the host interface and the machine.
    KschWord offendingValue = kKschUnspecified;
    char message[kKschMessageMax + 1] = {};
    char where[kKschWhereMax + 1] = {};
    int badArgument = 0;

    // Words held while a datum is compiled, a call is set up and a list is spliced: root slots.
    KschWord compileExpression = kKschUnspecified;
    KschWord callee = kKschUnspecified;
    KschWord splicePartial = kKschUnspecified;
};

extern KschGlobals g_ksch;

// Creates the heap, allocators, symbol table, root stack, text buffer and error stream; 1 on success
// (0 when the runtime is up already or memory runs out).
int KschInitRuntime(const KschRuntimeOptions& options = KschRuntimeOptions());
// Finalises every object (release functions of handles, host objects, ports, libraries) and frees all
// memory of the runtime.
void KschShutdownRuntime();

// Registers the address of a global value word as a collector root; 0 when the table is full.
int KschAddRootSlot(KschWord* slot);

// Notes that an allocation failed; KschTakeOutOfMemory answers 1 once for each noted failure run.
inline void KschNoteOutOfMemory() { g_ksch.outOfMemory = 1; }
inline int KschTakeOutOfMemory()
{
    const int was = g_ksch.outOfMemory;
    g_ksch.outOfMemory = 0;
    return was;
}

// Root stack helpers.
inline int KschRootPush(KschWord w) { return g_ksch.rootStack.Push(w); }
inline KschWord KschRootPop() { return g_ksch.rootStack.Pop(); }
inline int KschRootHeight() { return g_ksch.rootStack.Depth(); }
inline void KschRootCut(int height) { g_ksch.rootStack.top = g_ksch.rootStack.base + height - 1; }

// Writes a report to the message box when the message-box flag is set, else to the error stream (flushed).
void KschReportText(const char* text);
std::ostream& KschErrorStream();
