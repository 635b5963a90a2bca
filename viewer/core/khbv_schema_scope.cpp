// The schema scope: see khbv_schema_scope.h.
#include "viewer/core/khbv_schema_scope.h"

#include "model/rules/krul_design_classes.h"
#include "objectdb/pk_class.h"

namespace {

PkClassTable* currentTable = nullptr;
int liveScopes = 0;

}  // namespace

KhbvSchemaScope::KhbvSchemaScope()
{
    TakeClassTable();
    // Every family (registering again replaces the earlier descriptors).
    try {
        KrulRegisterDesignClasses(currentTable);
    } catch (...) {
        // Out of memory while registering: no destructor runs for a constructor that throws, so the
        // table goes back here and the exception goes on to the caller.
        GiveBack();
        throw;
    }
}

// Counted only once the table is there: a table that cannot be made leaves no scope counted.
void KhbvSchemaScope::TakeClassTable()
{
    if (currentTable != nullptr)
        currentTable->AddRef();
    else
        currentTable = PkClassTable::Create();
    references_ = 1;
    ++liveScopes;
}

KhbvSchemaScope::~KhbvSchemaScope()
{
    GiveBack();
}

void KhbvSchemaScope::GiveBack()
{
    PkClassTable* table = currentTable;
    if (table != nullptr) {
        for (std::uint32_t i = 0; i < references_; ++i)
            table->Release();
    }
    if (--liveScopes == 0)
        currentTable = nullptr;
}

PkClassTable* KhbvSchemaScope::AcquireClassTable()
{
    if (currentTable == nullptr)
        return nullptr;
    currentTable->AddRef();
    ++references_;
    return currentTable;
}

PkClassTable* KhbvSchemaScope::CurrentTable() { return currentTable; }
int KhbvSchemaScope::LiveScopes() { return liveScopes; }
