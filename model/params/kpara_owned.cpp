// Deleting owned targets: see kpara_owned.h.
#include "model/params/kpara_owned.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_object.h"

#include <algorithm>
#include <vector>

namespace {

// The owners whose deletion runs, innermost last; a short chain on the thread that uses the databases.
std::vector<const PkObject*>& Running()
{
    static std::vector<const PkObject*> owners;
    return owners;
}

bool IsRunning(const PkObject* object)
{
    const auto& owners = Running();
    return std::find(owners.begin(), owners.end(), object) != owners.end();
}

}  // namespace

KparaOwnerDeletion::KparaOwnerDeletion(const PkObject* owner) : m_owner(owner)
{
    Running().push_back(owner);
}

KparaOwnerDeletion::~KparaOwnerDeletion()
{
    auto& owners = Running();
    owners.erase(std::find(owners.begin(), owners.end(), m_owner));
}

void KparaDeleteEntryObject(PkRodEntry* entry)
{
    PkObject* target = nullptr;
    try {
        target = PkDatabase::ObjectOfEntry(entry);
    } catch (const PkException&) {
        return;   // a damaged image: the store is marked damaged and writes nothing
    }
    if (!target || IsRunning(target))
        return;
    KparaOwnerDeletion running(target);
    delete target;
}

void KparaDeleteTargets(const KlayWordArray& references)
{
    for (std::int32_t i = 0; i < references.Count(); ++i)
        KparaDeleteEntryObject(references.EntryAt(i));
}
