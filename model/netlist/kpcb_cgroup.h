// KpcbCGroup (class 11017): a named group of components, kept in a component-group dictionary
// (KpcbCGroupDict). It is a layout (its own primitives; kind 207) and the owner of a component list.
// Stored after the KlayLayout part, big-endian:
//
//   reference, i32   head of the component list (last component, count)
//   property list
//   reference        successor in its dictionary bucket
//   i32              kept
//   string member    name (the dictionary key)
//
// Deleting a group detaches every component of its list (they are not deleted) and deletes its own
// primitives.
#pragma once

#include "model/layout/klay_layout.h"
#include "model/netlist/kpcb_class_ids.h"
#include "model/netlist/kpcb_named.h"

class KpcbComp;

class KpcbCGroup : public KpcbNamed<KlayLayout> {
    PK_PERSISTENT_CLASS(KpcbCGroup, KpcbClassCGroup)

public:
    explicit KpcbCGroup(const char* name);
    explicit KpcbCGroup(PkArchive& archive);
    ~KpcbCGroup() override;

    void Write(PkArchive& archive) override;
    std::int32_t LayoutKind() const override { return KpcbKindCGroup; }

    // The first component of the list, loaded on demand; null for an empty list.
    KpcbComp* GetCompListHead() const;
    std::int32_t CompCount() const { return m_comps.count; }
    bool AppendComp(KpcbComp* comp);

    static const KlayListKind& CompList();
    KlayListHead& CompHead() { return m_comps; }

    std::int32_t value4 = 0;   // kept

private:
    KlayListHead m_comps;
};
