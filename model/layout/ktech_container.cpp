// The technology root: see ktech_container.h.
#include "model/layout/ktech_container.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_roots.h"
#include "model/layout/ktech_tech.h"
#include "objectdb/pk_archive.h"

// Keeps the head of the technology list and one extra word, and leaves the list work to shared
// functions that are given this object and the list kind. KtechFirstTechnology goes from an object
// to its database, from there to the root, and then to First.
KtechContainer::KtechContainer(PkArchive& archive) : KlayContainer(archive)
{
    KpcbReadListHead(m_head, archive);
    word = archive.ReadBe<std::int32_t>();
}

void KtechContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    KlayWriteListHead(archive, m_head);
    archive.WriteBe<std::int32_t>(word);
}

bool KtechContainer::Append(KtechTech* tech)
{
    return KlayListAppend(this, tech, KtechTech::ListKind());
}

KtechTech* KtechContainer::First() const
{
    auto* self = const_cast<KtechContainer*>(this);
    return KlayExpectClass<KtechTech>(KlayListFirst(self, KtechTech::ListKind()), this);
}

KtechTech* KtechFirstTechnology(const PkObject* object)
{
    // Each step passes null on, so a null object or a missing database ends in a null result.
    PkDatabase* database = object ? object->GetDatabase() : nullptr;
    auto* root = database ? KlayFindRootAs<KtechContainer>(database, KlayRootTechnology) : nullptr;
    return root ? root->First() : nullptr;
}
