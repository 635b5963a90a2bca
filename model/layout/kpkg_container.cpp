// The package library root: see kpkg_container.h.
#include "model/layout/kpkg_container.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_roots.h"
#include "objectdb/pk_archive.h"

// Restores, writes and tears down the five references of the package root, and finds a dictionary
// of that root from an object of the same database. The constructor and Write go through m_refs in
// index order and must change together, while the destructor follows an order of its own.
KpkgContainer::KpkgContainer(PkArchive& archive) : KlayContainer(archive)
{
    for (KlayRef& ref : m_refs)
        KrulReadRef(archive, ref);
}

KpkgContainer::~KpkgContainer()
{
    // An exception that leaves a destructor ends the program, so PkException stops here. The
    // references after the failing one are then not deleted.
    try {
        for (const int i : {0, 2, 1, 3, 4})
            delete m_refs[i].Get();
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
}

void KpkgContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    for (const KlayRef& ref : m_refs)
        KlayWriteRef(archive, ref);
}

KlayDictionary* KpkgContainer::Dictionary(int which) const
{
    return KlayExpectClass<KlayDictionary>(m_refs[which].Get(), this);
}

KlayDictionary* KpkgDictionaryOf(const PkObject* object, int which)
{
    PkDatabase* database = object ? object->GetDatabase() : nullptr;
    auto* root = database ? KlayFindRootAs<KpkgContainer>(database, KlayRootPackages) : nullptr;
    return root ? root->Dictionary(which) : nullptr;
}
