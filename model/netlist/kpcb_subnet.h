// KpcbSubnet (class 11000) and KpcbPrimRef (class 11001): a subnet groups the primitives of a net, each
// through a primitive reference, which names one primitive of the layout; the primitive names its
// primitive reference back (KlayLayoutPrim::GetLinkedObject), so a primitive's net is the owner of the
// owner of its primitive reference (KpcbPrimRef::GetNet). Both derive directly from the store's object.
// Stored after the object header, big-endian:
//
//   KpcbSubnet   3 references: owner (the net), previous, next; reference, i32: head of the
//                primitive-reference list (last element, count)
//   KpcbPrimRef  3 references: owner (the subnet), previous, next; reference: the primitive
//
// Deleting a primitive reference clears its primitive's back reference; deleting a subnet deletes only
// itself.
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/netlist/kpcb_class_ids.h"
#include "objectdb/pk_object.h"

class KlayLayoutPrim;
class KpcbNet;
class KpcbPrimRef;

class KpcbSubnet : public PkObject {
    PK_PERSISTENT_CLASS(KpcbSubnet, KpcbClassSubnet)

public:
    KpcbSubnet();
    explicit KpcbSubnet(PkArchive& archive);

    void Write(PkArchive& archive) override;

    // The first primitive reference, loaded on demand; null for an empty list.
    KpcbPrimRef* GetFirstPrimRef() const;
    std::int32_t PrimRefCount() const { return m_primRefs.count; }
    // Appends a primitive reference (detached first); false when the list refuses it.
    bool AppendPrimRef(KpcbPrimRef* primRef);

    static const KlayListKind& PrimRefList();
    KlayListLinks& Links() { return m_links; }
    KlayListHead& Head() { return m_primRefs; }

private:
    KlayListLinks m_links;
    KlayListHead m_primRefs;
};

// The entry of the subnet that owns the primitive reference of `entry`, read from the reference's stored
// image while it is not loaded: a reader that walks many primitives for their nets then loads no
// reference. False when the image cannot tell it (the reference is loaded, or the entry holds another
// class): the caller loads the object. A damaged image raises as its load would.
bool KpcbPrimRefImageOwner(PkRodEntry* entry, PkRodEntry** owner);
// Where KpcbPrimRefImageOwner would find the owner in place (a sound image of a reference in memory, its
// owner's block of entries made), that owner's entry, neither read nor checked; else null. Reads nothing
// else and never raises: for asking the processor ahead for what a look-up soon reads.
PkRodEntry* KpcbPrimRefImageOwnerAhead(const PkRodEntry* entry);

class KpcbPrimRef : public PkObject {
    PK_PERSISTENT_CLASS(KpcbPrimRef, KpcbClassPrimRef)

public:
    // A reference to the primitive, which is made to name it back.
    explicit KpcbPrimRef(KlayLayoutPrim* primitive);
    explicit KpcbPrimRef(PkArchive& archive);
    ~KpcbPrimRef() override;

    void Write(PkArchive& archive) override;

    // The primitive, loaded on demand; null when the reference is null.
    KlayLayoutPrim* Primitive() const;
    // The net: the owner of the owner; null when either link is missing.
    KpcbNet* GetNet() const;
    KlayListLinks& Links() { return m_links; }
    const KlayListLinks& Links() const { return m_links; }

private:
    KlayListLinks m_links;
    KlayRef m_primitive;
};
