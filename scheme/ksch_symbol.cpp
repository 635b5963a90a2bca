// The symbol table (ksch_symbol.h).
#include "scheme/ksch_symbol.h"

#include "scheme/ksch_allocator.h"
#include "scheme/ksch_heap.h"
#include "scheme/ksch_runtime.h"

#include <cstring>
#include <new>

namespace {

std::uint32_t g_nextSerial = 0;

KschSymbolEntry* EntryOfLink(KDoubleLLItem* link)
{
    return reinterpret_cast<KschSymbolEntry*>(link);
}

} // namespace

// h starts as the first byte (signed); each following byte up to the eleventh is folded in by a rotation
// left and an exclusive or; the length (+1 up to 10 bytes, +2 beyond) is mixed in, and the high and low
// halves folded before the modulus.
int KschSymbolBucket(const char* name)
{
    const std::size_t length = std::strlen(name);
    std::uint32_t h = std::uint32_t(std::int32_t(static_cast<signed char>(name[0])));
    for (std::size_t i = 1; i < length && i < 11; ++i)
        h = ((h << 1) | (h >> 31)) ^ std::uint32_t(std::int32_t(static_cast<signed char>(name[i])));
    const std::uint32_t n = std::uint32_t(length <= 10 ? length + 1 : length + 2);
    const std::uint32_t x = h ^ n;
    return int(((x >> 17) ^ (x & 0x7FFF)) % kKschSymbolBuckets);
}

KschCell* KschIntern(const char* name)
{
    KschSymbolTable* table = g_ksch.symbols;
    KDoubleLLItem& bucket = table->buckets[KschSymbolBucket(name)];
    for (KDoubleLLItem* link = bucket.next; link != nullptr; link = link->next) {
        if (std::strcmp(EntryOfLink(link)->name, name) == 0)
            return EntryOfLink(link)->cell;
    }
    const std::size_t length = std::strlen(name);
    auto* entry = static_cast<KschSymbolEntry*>(g_ksch.compilerAlloc->Alloc(sizeof(KschSymbolEntry)));
    char* copy = static_cast<char*>(g_ksch.compilerAlloc->Alloc(length + 1));
    KschCell* cell = (entry && copy) ? g_ksch.heap->AllocateCell() : nullptr;
    if (cell == nullptr) {
        g_ksch.compilerAlloc->Free(entry);
        g_ksch.compilerAlloc->Free(copy);
        KschNoteOutOfMemory();
        return nullptr;
    }
    std::memcpy(copy, name, length + 1);
    new (entry) KschSymbolEntry{KDoubleLLItem(), copy, cell, g_nextSerial++};
    cell->first = kKschUnbound;
    cell->second = reinterpret_cast<KschWord>(entry) | 1;
    // The collection that AllocateCell may have run can have changed the bucket: link after it.
    entry->link.LinkAfter(&table->buckets[KschSymbolBucket(name)]);
    ++table->count;
    return cell;
}

KschWord KschInternWord(const char* name)
{
    KschCell* cell = KschIntern(name);
    return cell != nullptr ? KschSymbolWord(cell) : kKschFalse;
}

void KschRemoveSymbolEntry(KschSymbolEntry* entry)
{
    entry->link.Unlink();
    g_ksch.compilerAlloc->Free(entry->name);
    g_ksch.compilerAlloc->Free(entry);
    --g_ksch.symbols->count;
}

void KschMarkSymbolTable()
{
    for (KDoubleLLItem& bucket : g_ksch.symbols->buckets) {
        for (KDoubleLLItem* link = bucket.next; link != nullptr; link = link->next) {
            KschCell* cell = EntryOfLink(link)->cell;
            if (!KschIsUnbound(cell->first & ~KschWord(1)))
                KschMarkSlot(KschSymbolWord(cell));
        }
    }
}

KschSymbolTable* KschCreateSymbolTable()
{
    return new (std::nothrow) KschSymbolTable;
}

void KschDestroySymbolTable(KschSymbolTable* table)
{
    if (table == nullptr)
        return;
    for (KDoubleLLItem& bucket : table->buckets) {
        while (bucket.next != nullptr)
            KschRemoveSymbolEntry(EntryOfLink(bucket.next));
    }
    delete table;
}
