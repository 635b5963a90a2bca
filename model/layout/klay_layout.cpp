// Layouts: see klay_layout.h. The named factories are in klay_layout_factories.cpp.
#include "model/layout/klay_layout.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_exception.h"

// Keeps a circular list of primitives, of which only the head is stored with the layout; the
// primitives are objects of their own, reached through their links. The destructor and Purge fetch
// the next primitive before they act on the current one, because the walk cannot rely on an
// element that is gone.
KlayLayout::KlayLayout(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListHead(m_head, archive);
}

KlayLayout::~KlayLayout()
{
    try {
        KlayLayoutIter it(this);
        for (KlayLayoutPrim* primitive = it.First(); primitive;) {
            KlayLayoutPrim* next = it.Next();
            SetModified();
            // A primitive whose layout link names another object is reported instead of unlinked;
            // it is still taken from its owner and deleted.
            if (primitive->LayoutLinks().owner.Entry() == GetRodEntry())
                primitive->UnlinkFromLayout();
            else
                KReportError(KlayMsgNotManaged);
            primitive->UnlinkFromOwner();
            delete primitive;
            primitive = next;
        }
    } catch (const PkException&) {
        // A damaged list stays; the store is marked damaged and writes nothing more.
    }
}

void KlayLayout::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListHead(archive, m_head);
}

void KlayLayout::Purge()
{
    KlayLayoutIter it(this);
    for (KlayLayoutPrim* primitive = it.First(); primitive;) {
        KlayLayoutPrim* next = it.Next();
        primitive->ClearLoadedFlag();
        primitive = next;
    }
    // The layout's own flag goes last, after the walk has finished with its list.
    ClearLoadedFlag();
}

const KgeoPoint& KlayLayout::GetOrigin() const
{
    // Static, so that the returned reference outlives the call.
    static const KgeoPoint origin{0, 0};
    return origin;
}

void KlayLayout::DetachAllFromOwners()
{
    SetModified();
    KlayLayoutIter it(this);
    // Only the owner links are cut, so the layout list being walked stays whole and Next can
    // follow the unlink.
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
        primitive->UnlinkFromOwner();
}

bool KlayLayout::Append(KlayLayoutPrim* primitive)
{
    return KlayListAppend(this, primitive, KlayLayoutPrim::LayoutList());
}

KlayLayoutPrim* KlayLayout::First() const
{
    return KlayExpectClass<KlayLayoutPrim>(KlayListFirst(const_cast<KlayLayout*>(this), KlayLayoutPrim::LayoutList()), this);
}

KlayLayoutPrim* KlayLayoutIter::First()
{
    return KlayExpectClass<KlayLayoutPrim>(KlayListIter::First(), Current());
}

KlayLayoutPrim* KlayLayoutIter::Next()
{
    PkObject* from = Current();
    return KlayExpectClass<KlayLayoutPrim>(KlayListIter::Next(), from);
}
