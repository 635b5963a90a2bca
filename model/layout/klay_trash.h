// KlayTrashMngr (class 10018) and KlayTrash (class 10005): the trash of a layout database, a container with
// a circular list of trash entries (klay_list_links.h), each holding a trashed object or a property entry.
// Stored after the object header:
//
//   KlayTrashMngr   i32 container value; list head: reference to the last entry; i32 count
//   KlayTrash       reference to the trashed object; property list (klay_prop_list.h);
//                   link triple: references to owner, previous, next
//
// Deleting an entry takes it out of its manager's list and deletes the trashed object; deleting the manager
// deletes every entry.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_prop_list.h"

class KlayTrash : public PkObject {
    PK_PERSISTENT_CLASS(KlayTrash, KlayClassTrash)

public:
    KlayTrash();
    explicit KlayTrash(PkArchive& archive);
    ~KlayTrash() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override { m_props.Release(); }

    KlayRef& Trashed() { return m_trashed; }
    KlayPropList& Props() { return m_props; }
    KlayListLinks& Links() { return m_links; }

    static const KlayListKind& ListKind();

private:
    KlayRef m_trashed;
    KlayPropList m_props;
    KlayListLinks m_links;
};

class KlayTrashMngr : public KlayContainer {
    PK_PERSISTENT_CLASS(KlayTrashMngr, KlayClassTrashMngr)

public:
    KlayTrashMngr() = default;
    explicit KlayTrashMngr(PkArchive& archive);
    ~KlayTrashMngr() override;

    void Write(PkArchive& archive) override;
    KlayListHead& Head() { return m_head; }
    bool Append(KlayTrash* entry) { return KlayListAppend(this, entry, KlayTrash::ListKind()); }

private:
    KlayListHead m_head;
};
