// The trash: see klay_trash.h.
#include "model/layout/klay_trash.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"

namespace {

// Ties the manager's head and the entries' links into one list kind, which appending, unlinking
// and deleting all use. Destruction runs from the manager to its entries and from an entry to its
// trashed object.
const KlayListKind kTrashList{&KlayHeadOf<KlayTrashMngr>, &KlayLinksOf<KlayTrash>};

}  // namespace

const KlayListKind& KlayTrash::ListKind()
{
    return kTrashList;
}

KlayTrash::KlayTrash()
{
    m_props.SetOwner(this);
}

KlayTrash::KlayTrash(PkArchive& archive) : PkObject(archive)
{
    m_props.SetOwner(this);
    KrulReadRef(archive, m_trashed);
    m_props.Read(archive);
    KpcbReadListLinks(m_links, archive);
}

KlayTrash::~KlayTrash()
{
    // A destructor is noexcept by default, so a PkException leaving it would end the process.
    try {
        KlayListUnlink(this, kTrashList);
        if (PkObject* trashed = m_trashed.Get()) {
            // Cleared before the delete, so the entry no longer refers to the object while that is
            // being destroyed.
            m_trashed.Clear();
            delete trashed;
        } else if (KlayPropEntry* first = m_props.First()) {
            m_props.Remove(first);
        }
        SetModified();
    } catch (const PkException&) {
        // A damaged trashed object stays; the store is marked damaged and writes nothing.
    }
    // Outside the try block, so the property list is released after an exception too.
    m_props.Release();
}

void KlayTrash::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    KlayWriteRef(archive, m_trashed);
    m_props.Write(archive);
    KlayWriteListLinks(archive, m_links);
}

KlayTrashMngr::KlayTrashMngr(PkArchive& archive) : KlayContainer(archive)
{
    KpcbReadListHead(m_head, archive);
}

KlayTrashMngr::~KlayTrashMngr()
{
    try {
        if (m_head.count > 0)
            KlayListDeleteAll(this, kTrashList, false);
        SetModified();
    } catch (const PkException&) {
        // A damaged entry stays; the store is marked damaged and writes nothing.
    }
}

void KlayTrashMngr::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    KlayWriteListHead(archive, m_head);
}
