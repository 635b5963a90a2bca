// Where the instances of paths are made. Data-server instances are not part of this library yet: an
// application database that asks for one is refused as if the server could not be reached.
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_ext_database.h"

PkDatabaseInst* PkCreateInstance(PkExtDatabase& owner)
{
    if (owner.IsLocal())
        return new PkDatabaseInst(owner.Classes());
    PkSetLastError(kPkErrConnectionRefused);
    return nullptr;
}
