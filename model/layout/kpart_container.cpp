// The part library root: see kpart_container.h.
#include "model/layout/kpart_container.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_roots.h"
#include "objectdb/pk_archive.h"

// Loads, stores and deletes the references of the part library root and finds its dictionaries.
// Write must keep the order in which this constructor reads, base part first.
KpartContainer::KpartContainer(PkArchive& archive) : KlayContainer(archive)
{
    for (KlayRef& ref : m_refs)
        KrulReadRef(archive, ref);
}

KpartContainer::~KpartContainer()
{
    // An exception must not leave a destructor, so it ends the deleting here and the references
    // after the failing one are not deleted.
    try {
        for (const int i : {4, 3, 2, 1, 0, 5, 6, 7, 8})
            delete m_refs[i].Get();
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
}

void KpartContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    for (const KlayRef& ref : m_refs)
        KlayWriteRef(archive, ref);
}

KlayDictionary* KpartContainer::Dictionary(int which) const
{
    return KlayExpectClass<KlayDictionary>(m_refs[which].Get(), this);
}

// Gives null for a null object, an object without a database or a database without this root;
// otherwise which indexes the references directly, so it must be 0 to 8.
KlayDictionary* KpartDictionaryOf(const PkObject* object, int which)
{
    PkDatabase* database = object ? object->GetDatabase() : nullptr;
    auto* root = database ? KlayFindRootAs<KpartContainer>(database, KlayRootParts) : nullptr;
    return root ? root->Dictionary(which) : nullptr;
}
