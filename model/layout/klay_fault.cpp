// Faults of stored data found outside a load constructor: see klay_fault.h.
#include "model/layout/klay_fault.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_object.h"

void KlayDataFault(const PkObject* object, PkSourceLocation where)
{
    PkDatabase* database = object ? object->GetDatabase() : nullptr;
    const PkFaultSite site{-1, object ? object->GetId() : -1};
    if (database && database->Store())
        database->Store()->Corrupt(kPkFaultLoadObject, site, where);
    PkRaise(kPkFaultLoadObject, site, "damaged layout data", where);
}
