// KhbvSchemaScope: the class table around every layout-database operation of the viewer. Made on the
// stack before a database is constructed, it provides the one process-wide class table in which every
// persistent class of a design is registered, hands out references to it, and gives them all back when
// it ends. Scopes nest: while any scope lives, all of them share the same table.
//
//   KhbvSchemaScope scope;
//   KlayDatabase database(scope.AcquireClassTable());   // the database keeps the reference
//   ... open, read, close; delete the database ...
//   // the scope ends: its references go back; the last one deletes the table
#pragma once

#include <cstdint>

class PkClassTable;

class KhbvSchemaScope {
public:
    // Takes the table (made and filled by the first scope) and registers every family in it.
    KhbvSchemaScope();
    ~KhbvSchemaScope();
    KhbvSchemaScope(const KhbvSchemaScope&) = delete;
    KhbvSchemaScope& operator=(const KhbvSchemaScope&) = delete;

    // The current table with one more reference, counted in this scope; null when there is none.
    PkClassTable* AcquireClassTable();
    std::uint32_t References() const { return references_; }

    // The table of the live scopes (null when none lives) and their number.
    static PkClassTable* CurrentTable();
    static int LiveScopes();

private:
    void TakeClassTable();
    void GiveBack();

    std::uint32_t references_ = 0;
};
