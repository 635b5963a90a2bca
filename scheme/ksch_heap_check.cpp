// The heap's invariant checker (ksch_heap.h), for the tests to call after each mutation.
#include "scheme/ksch_heap.h"

#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"

#include <set>
#include <string>

namespace {

// Static storage keeps the returned text valid after the check ends, but only until the next check
// overwrites it.
std::string g_violation;

const char* Violation(const std::string& text)
{
    g_violation = text;
    return g_violation.c_str();
}

// Kinds whose second word may not be null. Vectors are left out because an empty one has no
// payload; they get their own test.
bool IsPayloadKind(std::uint32_t kind)
{
    return kind == kKschString || kind == kKschStringDb || kind == kKschBignum || kind == kKschTemplate;
}

} // namespace

const char* KschCheckHeap()
{
    const KschHeap& heap = *g_ksch.heap;
    std::set<const KschCell*> freeCells;
    for (const KschCell* c = heap.FreeList(); c != nullptr; c = reinterpret_cast<const KschCell*>(c->second)) {
        if (c->first != kKschFree)
            return Violation("a cell on the free list is not marked free");
        // A repeated cell ends the walk here; without the set a cyclic list would loop forever.
        if (!freeCells.insert(c).second)
            return Violation("the free list has a cycle");
    }
    if (freeCells.size() != heap.FreeCount())
        return Violation("free count " + std::to_string(heap.FreeCount()) + " but " + std::to_string(freeCells.size())
                         + " cells on the free list");
    std::uint32_t cells = 0;
    std::uint32_t freeOnPages = 0;
    std::set<const KschCell*> symbolCells;
    for (const KDoubleLLItem* link = heap.ActivePages().next; link != nullptr; link = link->next) {
        const KHSPage* page = static_cast<const KHSPage*>(link);
        if (page->heap != &heap)
            return Violation("a page descriptor names another heap");
        if (page->flags & kKschPageOfDescriptors)
            continue;
        cells += kKschPageCells;
        for (int i = 0; i < kKschPageCells; ++i) {
            const KschCell* c = &page->Cells()[i];
            // Free cells are settled first, since the mark, header and payload tests below apply
            // only to cells in use.
            if (c->first == kKschFree) {
                ++freeOnPages;
                if (!freeCells.count(c))
                    return Violation("a free cell is not on the free list");
                continue;
            }
            if (c->first & 1)
                return Violation("a cell carries a mark bit outside a collection");
            if (!KschIsHeaderWord(c->first)) {
                // A cell without a header word is a symbol cell when bit 0 of its second word is
                // set; others need no further test.
                if (c->second & 1)
                    symbolCells.insert(c);
                continue;
            }
            const std::uint32_t header = std::uint32_t(c->first);
            // A low byte of 0xFE means that the kind takes two bytes, so 0x12FE stays whole;
            // otherwise the low byte alone counts, and 0x0304 gives 0x04.
            const std::uint32_t kind = (header & 0xFF) == 0xFE ? header & 0xFFFEu : header & 0xFEu;
            if (IsPayloadKind(kind) && c->second == 0)
                return Violation("a string, long integer or template without payload");
            // Payload and count must agree both ways: a vector of 3 without a block fails, and so
            // does an empty one with a block.
            if (kind == kKschVector && (c->second == 0) != (KschSizeOf(header) == 0))
                return Violation("a vector's payload does not match its count");
        }
    }
    if (cells != heap.TotalCells())
        return Violation("total cells " + std::to_string(heap.TotalCells()) + " but pages hold " + std::to_string(cells));
    // Each free cell on a page was found in the list's set, so equal counts make the two sets the
    // same. A listed cell outside the active pages shows up here: 3 listed but 2 on pages.
    if (freeOnPages != heap.FreeCount())
        return Violation("free cells on pages differ from the free count");
    int entries = 0;
    for (const KDoubleLLItem& bucket : g_ksch.symbols->buckets) {
        for (const KDoubleLLItem* link = bucket.next; link != nullptr; link = link->next) {
            const auto* entry = reinterpret_cast<const KschSymbolEntry*>(link);
            // Membership is tested before the cell is read, so a stale pointer in an entry is
            // reported and not followed.
            if (!symbolCells.count(entry->cell))
                return Violation(std::string("symbol table entry without a live cell: ") + entry->name);
            // Bit 0 is the symbol tag; the remaining bits are the entry's address.
            if ((entry->cell->second & ~KschWord(1)) != reinterpret_cast<KschWord>(entry))
                return Violation(std::string("symbol cell does not point back to its entry: ") + entry->name);
            ++entries;
        }
    }
    // Back pointers rule out two entries sharing a cell, so equal counts also prove that no symbol
    // cell lacks an entry.
    if (entries != g_ksch.symbols->count || std::size_t(entries) != symbolCells.size())
        return Violation("symbol table count differs from its entries and cells");
    g_violation.clear();
    return g_violation.c_str();
}
