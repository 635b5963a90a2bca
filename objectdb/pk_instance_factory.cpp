// Where the instances of paths are made: a local instance, or a data-server instance that may use a
// direct file when the application database allows direct access.
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_ext_database.h"
#include "objectdb/pk_remote_database_inst.h"

PkDatabaseInst* PkCreateInstance(PkExtDatabase& owner)
{
    if (owner.IsLocal())
        return new PkDatabaseInst(owner.Classes());
    return new PkExtDatabaseInst(owner.Classes(), owner.HasFlag(PkExtDatabase::kDirectAccess));
}
