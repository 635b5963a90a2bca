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
    KrulRegisterDesignClasses(currentTable);
}

void KhbvSchemaScope::TakeClassTable()
{
    references_ = 1;
    ++liveScopes;
    if (currentTable != nullptr)
        currentTable->AddRef();
    else
        currentTable = PkClassTable::Create();
}

KhbvSchemaScope::~KhbvSchemaScope()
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
