// Named roots: see klay_roots.h.
#include "model/layout/klay_roots.h"

#include "model/layout/klay_ref.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

namespace {

// Turns a root number into a name, a directory entry or an object. The object search goes through
// the entry search, so a missing root gives null in both.
constexpr const char* kRootPrefix = "KR";

}  // namespace

std::string KlayRootName(int number)
{
    return kRootPrefix + std::to_string(number);
}

PkRodEntry* KlayFindRootEntry(PkDatabase* database, int number)
{
    // The null test must come first, and a closed database returns before its directory is
    // touched.
    if (!database || !database->IsOpen())
        return nullptr;
    const std::int32_t id = database->Directory()->Roots().FindNumbered(kRootPrefix, number);
    if (id == -1)
        return nullptr;
    PkRodEntry* entry = database->Rods().GetEntry(database, id);
    return entry && !entry->IsFree() ? entry : nullptr;
}

PkObject* KlayFindRootObject(PkDatabase* database, int number)
{
    return PkDatabase::ObjectOfEntry(KlayFindRootEntry(database, number));
}
