// The layer memo of a read: the layer stack of a database and the conductive index of a layer, each
// looked up once while a reader walks a design instead of once per primitive.
// Both look-ups walk the database's root table and the stack's layer list; a board reader asks them
// for nearly every primitive it emits (pad look-ups, padstack spans, attached-pad tests). While a read
// runs nothing edits a layer stack, and no database is opened or closed, so the answers hold for the
// whole read. A KhbvLayerMemoScope installs the memo on its thread for its lifetime; outside a scope (and
// on other threads) the look-ups walk the stack as before.
#pragma once

#include <cstdint>
#include <vector>

class KlayDatabase;
class KtechLayer;
class KtechTech;

class KhbvLayerMemoScope {
public:
    KhbvLayerMemoScope();
    ~KhbvLayerMemoScope();
    KhbvLayerMemoScope(const KhbvLayerMemoScope&) = delete;
    KhbvLayerMemoScope& operator=(const KhbvLayerMemoScope&) = delete;

    struct StackEntry {
        const KlayDatabase* database;
        KtechTech* stack;
    };
    struct IndexEntry {
        const KlayDatabase* database;
        const KtechLayer* layer;
        int index;
    };

private:
    friend class KhbvLayerMemo;
    KhbvLayerMemoScope* outer_;
    // A read meets a handful of databases and a few dozen layers: a short list searched from the last hit.
    std::vector<StackEntry> stacks_;
    std::vector<IndexEntry> indices_;
    std::size_t lastIndex_ = 0;
};

// The memo of this thread, when a scope is open.
class KhbvLayerMemo {
public:
    // The remembered stack of a database; false when none is remembered or no scope is open.
    static bool FindStack(const KlayDatabase* database, KtechTech** stack);
    static void KeepStack(const KlayDatabase* database, KtechTech* stack);
    static bool FindIndex(const KlayDatabase* database, const KtechLayer* layer, int* index);
    static void KeepIndex(const KlayDatabase* database, const KtechLayer* layer, int index);
};
