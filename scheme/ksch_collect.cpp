// The mark-and-sweep collector (ksch_heap.h).
//
// Mark: the roots are the root stack, the symbols with a global value, the root-slot table and the chain
// of the current activation. Cells with children wait on an explicit mark stack instead of the machine's
// stack, so that deep data (long car chains, nested vectors) cannot exhaust it. When the mark stack cannot
// grow, a cell is marked without being queued and the overflow is noted; the collector then rescans the
// heap for marked cells and scans their children again until no overflow remains.
//
// Sweep: page by page, in address order: marked cells lose their mark (free cells stay free); unmarked
// libraries are deferred; every other unmarked cell is finalised by kind and freed. Deferred libraries all
// receive Release before the first of them is destroyed.
#include "scheme/ksch_heap.h"

#include "scheme/ksch_activation.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"
#include "scheme/ksch_template.h"

#include <cstdlib>

namespace {

constexpr std::size_t kMarkStackMax = std::size_t(1) << 16;   // entries (512 KB); beyond, rescans

KschCell** g_markStack = nullptr;
std::size_t g_markCapacity = 0;
std::size_t g_markTop = 0;
bool g_markOverflow = false;
bool g_draining = false;
std::uint64_t g_collections = 0;

void Queue(KschCell* cell)
{
    if (g_markTop == g_markCapacity) {
        const std::size_t grown = g_markCapacity == 0 ? 1024 : g_markCapacity * 2;
        void* block = grown <= kMarkStackMax ? std::realloc(g_markStack, grown * sizeof(KschCell*)) : nullptr;
        if (block == nullptr) {
            g_markOverflow = true;
            return;
        }
        g_markStack = static_cast<KschCell**>(block);
        g_markCapacity = grown;
    }
    g_markStack[g_markTop++] = cell;
}

KschWord HeaderOf(const KschCell* cell)
{
    return cell->first & ~KschWord(1);
}

std::uint32_t KindOfHeader(KschWord header)
{
    return (header & 0xFF) == 0xFE ? std::uint32_t(header) & 0xFFFEu : std::uint32_t(header) & 0xFEu;
}

bool HasChildren(const KschCell* cell)
{
    const KschWord first = HeaderOf(cell);
    if (!KschIsHeaderWord(first))
        return true;   // pair or symbol cell
    switch (KindOfHeader(first)) {
    case kKschVector:
    case kKschProcedure:
    case kKschTemplate:
    case kKschLibraryProc:
    case kKschHandle:
    case kKschContinuation:
    case kKschInPort:
        return true;
    default:
        return false;
    }
}

// Marks the cell of a word (and a symbol's value after its cell) and queues cells with children.
void MarkWord(KschWord w)
{
    while (KschIsSymbol(w)) {
        KschCell* cell = KschSymbolCell(w);
        if (cell->first & 1)
            return;
        cell->first |= 1;
        w = cell->first & ~KschWord(1);
    }
    if (!KschIsCellWord(w))
        return;
    KschCell* cell = KschCellOf(w);
    if (cell->first & 1)
        return;
    cell->first |= 1;
    if (HasChildren(cell))
        Queue(cell);
}

void MarkWords(const KschWord* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        MarkWord(words[i]);
}

void MarkChain(KschActivation* a)
{
    for (; a != nullptr && a->markParity != g_ksch.markParity; a = a->parent)
        KschMarkActivation(a);
}

void MarkLibraryObject(const KschLibraryRecord* record)
{
    if (record != nullptr && record->data != nullptr)
        MarkWord(record->data->object);
}

void ScanHeaderCell(const KschCell* cell, KschWord header)
{
    switch (KindOfHeader(header)) {
    case kKschVector:
        MarkWords(reinterpret_cast<const KschWord*>(cell->second), KschSizeOf(header));
        break;
    case kKschProcedure: {
        const auto* p = reinterpret_cast<const KschProcedure*>(cell->second);
        MarkWords(p->header.constants, p->header.constantCount);
        p->captured.Mark();
        break;
    }
    case kKschTemplate: {
        const auto* t = reinterpret_cast<const KschTemplate*>(cell->second);
        MarkWords(t->constants, t->constantCount);
        break;
    }
    case kKschLibraryProc:
        MarkLibraryObject(reinterpret_cast<const KschLibraryRecord*>(cell->second));
        break;
    case kKschHandle:
        MarkLibraryObject(reinterpret_cast<const KschHandleRecord*>(cell->second)->owner);
        break;
    case kKschContinuation:
        MarkChain(reinterpret_cast<KschActivation*>(cell->second));
        break;
    case kKschInPort: {
        const auto* port = reinterpret_cast<const KschInPort*>(cell->second);
        MarkWord(port->tokenValue);
        for (const KschIncludeFile* f = port->include; f != nullptr; f = f->enclosing)
            MarkWord(f->fileName);
        break;
    }
    default:
        break;
    }
}

void Scan(const KschCell* cell)
{
    const KschWord first = HeaderOf(cell);
    if (KschIsHeaderWord(first))
        ScanHeaderCell(cell, first);
    else if (cell->second & 1)
        MarkWord(first);   // a symbol cell: its value
    else {
        MarkWord(cell->second);   // the cdr first, so that the car's structure is scanned before it
        MarkWord(first);
    }
}

void Drain()
{
    g_draining = true;
    while (g_markTop > 0)
        Scan(g_markStack[--g_markTop]);
    g_draining = false;
}

template <class Visit>
void ForEachCellPage(Visit visit)
{
    for (KDoubleLLItem* link = g_ksch.heap->ActivePages().next; link != nullptr;) {
        KHSPage* page = KschPageOfLink(link);
        link = link->next;   // the visit may not unlink, but read the next link first all the same
        if (!(page->flags & kKschPageOfDescriptors))
            visit(page);
    }
}

// After an overflow: scans the children of every marked cell again until nothing overflows.
void RescanAfterOverflow()
{
    while (g_markOverflow) {
        g_markOverflow = false;
        ForEachCellPage([](KHSPage* page) {
            KschCell* cells = page->Cells();
            for (int i = 0; i < kKschPageCells; ++i) {
                if ((cells[i].first & 1) && cells[i].first != kKschFree && HasChildren(&cells[i])) {
                    Scan(&cells[i]);
                    Drain();
                }
            }
        });
    }
}

void MarkRoots()
{
    g_ksch.markParity ^= 1;
    for (const KschWord* w = g_ksch.rootStack.base; w != nullptr && w <= g_ksch.rootStack.top; ++w)
        KschMarkSlot(*w);
    KschMarkSymbolTable();
    for (int i = 0; i < g_ksch.rootSlotCount; ++i)
        KschMarkSlot(*g_ksch.rootSlots[i]);
    MarkChain(g_ksch.current);
    Drain();
    RescanAfterOverflow();
}

void FreePayload(const KschCell* cell)
{
    g_ksch.payloadAlloc->Free(reinterpret_cast<void*>(cell->second));
}

void FinalizeHeaderCell(KschCell* cell, KschWord header)
{
    switch (KindOfHeader(header)) {
    case kKschString:
    case kKschStringDb:
    case kKschVector:
    case kKschBignum:
    case kKschTemplate:
        FreePayload(cell);
        break;
    case kKschHandle: {
        auto* handle = reinterpret_cast<KschHandleRecord*>(cell->second);
        if (handle->pointer && handle->release && handle->owner && handle->owner->data
            && (handle->owner->data->flags & kKschLibraryLoaded))
            handle->release(handle->pointer);
        FreePayload(cell);
        break;
    }
    case kKschHostObj:
        reinterpret_cast<KschHostObject*>(cell->second)->Release();
        break;
    case kKschProcedure:
        reinterpret_cast<KschProcedure*>(cell->second)->captured.Release();
        FreePayload(cell);
        break;
    case kKschContinuation:
        if (cell->second != 0)
            KschReleaseChain(reinterpret_cast<KschActivation*>(cell->second));
        break;
    case kKschInPort:
        KschCloseInPort(reinterpret_cast<KschInPort*>(cell->second));
        FreePayload(cell);
        break;
    case kKschOutPort:
        KschCloseOutPort(reinterpret_cast<KschOutPort*>(cell->second));
        FreePayload(cell);
        break;
    case kKschConnection: {
        auto* connection = reinterpret_cast<KschConnection*>(cell->second);
        g_ksch.payloadAlloc->Free(connection->first);
        if (connection->second != connection->first)
            g_ksch.payloadAlloc->Free(connection->second);
        FreePayload(cell);
        break;
    }
    default:   // float, double, primitive, library procedure, promise: the cell only
        break;
    }
}

void Finalize(KschCell* cell)
{
    const KschWord first = cell->first;
    if (KschIsHeaderWord(first))
        FinalizeHeaderCell(cell, first);
    else if (cell->second & 1)
        KschRemoveSymbolEntry(reinterpret_cast<KschSymbolEntry*>(cell->second & ~KschWord(1)));
}

bool IsLibrary(const KschCell* cell)
{
    return KschIsHeaderWord(cell->first) && KindOfHeader(cell->first) == kKschLibrary;
}

// Sweeps every page; unmarked libraries are chained through their first word for the caller.
KschCell* SweepPages()
{
    KschCell* deferred = nullptr;
    ForEachCellPage([&deferred](KHSPage* page) {
        KschCell* cells = page->Cells();
        KschCell* firstFreed = nullptr;
        KschCell* lastFreed = nullptr;
        std::uint32_t freed = 0;
        for (int i = 0; i < kKschPageCells; ++i) {
            KschCell* cell = &cells[i];
            if (cell->first & 1) {
                if (cell->first != kKschFree)
                    cell->first &= ~KschWord(1);
                continue;
            }
            if (IsLibrary(cell)) {
                cell->first = reinterpret_cast<KschWord>(deferred);
                deferred = cell;
                continue;
            }
            Finalize(cell);
            cell->first = kKschFree;
            cell->second = reinterpret_cast<KschWord>(firstFreed);
            firstFreed = cell;
            if (lastFreed == nullptr)
                lastFreed = cell;
            ++freed;
        }
        g_ksch.heap->AddFreeChain(firstFreed, lastFreed, freed);
    });
    return deferred;
}

void DestroyLibraries(KschCell* deferred)
{
    for (KschCell* cell = deferred; cell != nullptr; cell = reinterpret_cast<KschCell*>(cell->first))
        reinterpret_cast<KschHostObject*>(cell->second)->Release();
    while (deferred != nullptr) {
        KschCell* next = reinterpret_cast<KschCell*>(deferred->first);
        delete reinterpret_cast<KschHostObject*>(deferred->second);
        g_ksch.heap->Free(deferred);
        deferred = next;
    }
}

} // namespace

void KschMarkSlot(KschWord w)
{
    MarkWord(w);
    if (!g_draining)
        Drain();
}

void KschMarkObject(KschCell* cell)
{
    MarkWord(KschWordOf(cell));
    if (!g_draining)
        Drain();
}

void KschCollect()
{
    if (g_ksch.collectorBusy)
        return;
    g_ksch.collectorBusy = 1;
    ++g_collections;
    MarkRoots();
    DestroyLibraries(SweepPages());
    g_ksch.collectorBusy = 0;
}

std::uint64_t KschCollectionCount()
{
    return g_collections;
}

void KschFinalizeAll()
{
    g_ksch.collectorBusy = 1;
    DestroyLibraries(SweepPages());
    g_ksch.collectorBusy = 0;
    std::free(g_markStack);
    g_markStack = nullptr;
    g_markCapacity = 0;
}
