// KlayPrimOwner (class 12020): the owner of a circular list of primitives (klay_list_links.h) through which
// primitives belong to a layer: the base of the footprint layer (KlayLayer) and of the logical board's layer.
// Stored after the object header (big-endian):
//
//   reference to the last primitive (the anchor, -1 for an empty list); i32 count;
//   reference to the technology layer the owner stands for (-1 for none)
//
// Deleting an owner unlinks its primitives from it and from their layouts and deletes them.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"

class KlayLayoutPrim;

class KlayPrimOwner : public KlayObject {
    PK_PERSISTENT_CLASS(KlayPrimOwner, KlayClassPrimOwner)

public:
    KlayPrimOwner() = default;
    explicit KlayPrimOwner(PkArchive& archive);
    ~KlayPrimOwner() override;

    void Write(PkArchive& archive) override;
    // The one operation it adds: marks modified and unlinks every primitive of the list from its layout
    // (they stay in this list); 1 when every unlink succeeded.
    virtual int Detach();

    // Appends a primitive to this owner's list; returns it (null when the list refuses it).
    KlayLayoutPrim* Append(KlayLayoutPrim* primitive);
    KlayLayoutPrim* First() const;
    std::int32_t Count() const { return m_head.count; }
    KlayListHead& Head() { return m_head; }
    KlayRef& TechLayer() { return m_techLayer; }
    // The owner that receives duplicates of this owner's primitives (through the technology layer).
    KlayPrimOwner* DuplicateTarget() const;

protected:
    // For the load constructors of subclasses that fail after this part was read: the destructor then
    // deletes no primitive of the database.
    void ForgetList() { m_head = KlayListHead(); }

private:
    KlayListHead m_head;
    KlayRef m_techLayer;
};

// Iteration over an owner's primitives, first to last; the current primitive may be unlinked after Next has
// moved past it.
class KlayPrimOwnerIter : public KlayListIter {
public:
    explicit KlayPrimOwnerIter(KlayPrimOwner* owner);
    KlayLayoutPrim* First();
    KlayLayoutPrim* Next();
    KlayLayoutPrim* Restart(KlayPrimOwner* owner);
};
