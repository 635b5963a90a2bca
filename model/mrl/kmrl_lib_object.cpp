// The operations the manufacturing library adds, and its deletions of listed objects: see kmrl_lib_object.h.
#include "model/mrl/kmrl_lib_object.h"

#include "model/layout/klay_fault.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_object.h"

#include <algorithm>
#include <vector>

namespace {

// The marked objects, innermost last; a short chain on the thread that uses the databases.
std::vector<const PkObject*>& Marked()
{
    static std::vector<const PkObject*> objects;
    return objects;
}

}  // namespace

PkDatabase* KmrlTargetDatabase(const PkObject* target)
{
    return target ? target->GetDatabase() : nullptr;
}

KmrlDeletionScope::KmrlDeletionScope(const PkObject* object) : m_object(object), m_deletion(object)
{
    Marked().push_back(object);
}

KmrlDeletionScope::~KmrlDeletionScope()
{
    auto& objects = Marked();
    objects.erase(std::find(objects.begin(), objects.end(), m_object));
}

bool KmrlDeletionScope::IsMarked(const PkObject* object)
{
    const auto& objects = Marked();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

void KmrlDeleteWithDependants(PkObject* object, const PkObject* holder)
{
    if (!object || KmrlDeletionScope::IsMarked(object))
        return;
    auto* member = KlayExpectClass<KmrlLibObject>(object, holder);
    {
        KmrlDeletionScope running(object);
        member->DeleteDependants();
    }
    KmrlDeleteListed(object);
}

void KmrlDeleteListed(PkObject* object)
{
    // A marked object is also one whose deletion runs for the parameter family's deletion.
    if (object)
        KparaDeleteEntryObject(object->GetRodEntry());
}
