// Primitive owners: see klay_prim_owner.h.
#include "model/layout/klay_prim_owner.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_tech_layers.h"
#include "objectdb/pk_exception.h"

// Reads the parts in the order Write stores them: object header, list head, layer reference. A
// change to one order needs the same change in the other.
KlayPrimOwner::KlayPrimOwner(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListHead(m_head, archive);
    KrulReadRef(archive, m_techLayer);
}

KlayPrimOwner::~KlayPrimOwner()
{
    try {
        KlayListIter it(this, KlayLayoutPrim::OwnerList());
        for (PkObject* element = it.First(); element;) {
            // The successor is fetched before the element is deleted, because the links that lead
            // to it go with the element.
            PkObject* next = it.Next();
            SetModified();
            auto* primitive = KlayExpectClass<KlayLayoutPrim>(element, this);
            // Only a primitive whose own link names this owner is unlinked from the list. Another
            // one pushes KlayMsgNotManaged, but is still taken out of its layout and deleted.
            if (primitive->OwnerLinks().owner.Entry() == GetRodEntry())
                primitive->UnlinkFromOwner();
            else
                KReportError(KlayMsgNotManaged);
            primitive->SetModified();
            primitive->UnlinkFromLayout();
            delete primitive;
            element = next;
        }
    } catch (const PkException&) {
        // A damaged list stays; the store is marked damaged and writes nothing more.
    }
}

void KlayPrimOwner::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListHead(archive, m_head);
    KlayWriteRef(archive, m_techLayer);
}

// A failed unlink turns the result to 0 without ending the walk, so the remaining primitives are
// still tried. The owner is marked modified even when the list is empty.
int KlayPrimOwner::Detach()
{
    SetModified();
    int result = 1;
    KlayPrimOwnerIter it(this);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next()) {
        primitive->SetModified();
        if (!primitive->UnlinkFromLayout())
            result = 0;
    }
    return result;
}

KlayLayoutPrim* KlayPrimOwner::Append(KlayLayoutPrim* primitive)
{
    return KlayListAppend(this, primitive, KlayLayoutPrim::OwnerList()) ? primitive : nullptr;
}

KlayLayoutPrim* KlayPrimOwner::First() const
{
    // The list functions take a non-const owner, hence the cast; the lookup itself changes nothing
    // here.
    return KlayExpectClass<KlayLayoutPrim>(KlayListFirst(const_cast<KlayPrimOwner*>(this), KlayLayoutPrim::OwnerList()), this);
}

KlayPrimOwner* KlayPrimOwner::DuplicateTarget() const
{
    return KlayLayoutLayerOf(m_techLayer.Get());
}

KlayPrimOwnerIter::KlayPrimOwnerIter(KlayPrimOwner* owner) : KlayListIter(owner, KlayLayoutPrim::OwnerList()) {}

KlayLayoutPrim* KlayPrimOwnerIter::First()
{
    return KlayExpectClass<KlayLayoutPrim>(KlayListIter::First(), Current());
}

KlayLayoutPrim* KlayPrimOwnerIter::Next()
{
    // Kept before the step, since the class check takes the element the link was followed from and
    // Current moves on with Next.
    PkObject* from = Current();
    return KlayExpectClass<KlayLayoutPrim>(KlayListIter::Next(), from);
}

KlayLayoutPrim* KlayPrimOwnerIter::Restart(KlayPrimOwner* owner)
{
    return KlayExpectClass<KlayLayoutPrim>(KlayListIter::Restart(owner), Current());
}
