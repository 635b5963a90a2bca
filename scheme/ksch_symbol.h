// The symbol table: every name interned once, so that a name always gives the same symbol cell, whose
// first word is the symbol's global value (kKschUnbound while undefined) and whose second word points
// back to the entry with bit 0 set. The compiler resolves globals to these cells once. Entries and their
// name copies come from the compiler allocator.
//
// A symbol cell that the collector finds unreachable is reclaimed and its entry removed; symbols with a
// global value are roots, so defined globals survive.
#pragma once

#include "foundation/k_double_ll_item.h"
#include "scheme/ksch_object.h"

#include <cstdint>

inline constexpr int kKschSymbolBuckets = 233;

struct KschSymbolEntry {
    KDoubleLLItem link;      // first member: the bucket lists hold &link
    char* name;
    KschCell* cell;
    std::uint32_t serial;    // the symbol's identity in the binary print form
};

struct KschSymbolTable {
    int count = 0;
    KDoubleLLItem buckets[kKschSymbolBuckets];
};

// Bucket of a name (the runtime's fixed hash; see ksch_symbol.cpp).
int KschSymbolBucket(const char* name);
// The symbol cell of a name: the existing one, or a new unbound cell; null when memory runs out. Callers
// add 2 to make the symbol word.
KschCell* KschIntern(const char* name);
// The symbol word of a name, or false when memory runs out.
KschWord KschInternWord(const char* name);
void KschRemoveSymbolEntry(KschSymbolEntry* entry);
void KschMarkSymbolTable();
inline KschSymbolEntry* KschSymbolEntryOf(KschWord symbol)
{
    return reinterpret_cast<KschSymbolEntry*>(KschSymbolCell(symbol)->second & ~KschWord(1));
}
inline const char* KschSymbolName(KschWord symbol) { return KschSymbolEntryOf(symbol)->name; }
// Creates and frees the table (runtime set-up and shutdown).
KschSymbolTable* KschCreateSymbolTable();
void KschDestroySymbolTable(KschSymbolTable* table);
