// Deleting the objects that a parameter object owns through its references (the holders of command
// parameters, the CAM tools, the layer reference and entry tables). The targets are loaded on demand and
// deleted through their own destructors, which may delete what they own in turn. Stored references may
// form a loop in a damaged file (an object that names itself or an owner up the chain); an owner therefore
// marks its deletion as running for as long as it deletes its targets, and a target whose deletion is
// already running is passed over, as a null reference or a target that cannot be loaded is.
#pragma once

#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"
#include "objectdb/pk_exception.h"

class PkObject;
struct PkRodEntry;

// Marks the deletion of an owner as running while it lives (one per destructor that deletes targets).
class KparaOwnerDeletion {
public:
    explicit KparaOwnerDeletion(const PkObject* owner);
    ~KparaOwnerDeletion();
    KparaOwnerDeletion(const KparaOwnerDeletion&) = delete;
    KparaOwnerDeletion& operator=(const KparaOwnerDeletion&) = delete;

private:
    const PkObject* m_owner;
};

// Keeps an object from being deleted while it lives: the deletions of kpara_owned pass over it as over an
// object whose deletion runs. A copy that deletes what the copying object owns before it reads its source
// keeps the source, which a damaged file may list among those objects.
using KparaKeepAlive = KparaOwnerDeletion;

// Runs the deletion steps of an owner's destructor with its deletion marked as running. A PkException (a
// damaged image, or a change refused outside a transaction while transactions are checked) ends the steps
// and leaves what remains: the store reports it, and nothing is thrown out of the destructor.
template <class Steps>
void KparaDeleting(const PkObject* owner, Steps steps) noexcept
{
    KparaOwnerDeletion running(owner);
    try {
        steps();
    } catch (const PkException&) {
        // Recorded by the store.
    }
}

// Deletes the object of a directory entry, loading it first; nothing for null, for an entry whose object
// cannot be loaded (a damaged image marks the store damaged) and for an object whose deletion is running.
void KparaDeleteEntryObject(PkRodEntry* entry);
inline void KparaDeleteTarget(const KlayRef& ref)
{
    KparaDeleteEntryObject(ref.Entry());
}
// Deletes the objects of every reference item of an array, first to last; the items stay.
void KparaDeleteTargets(const KlayWordArray& references);
