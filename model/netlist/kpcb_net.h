// KpcbNet (class 11015): a named connection of the logical board, kept in the board's net dictionary and
// listed in a bus. Its terminal list holds the component terminals on the net (kpcb_comp_term.h) and its
// subnet list its subnets (kpcb_subnet.h), whose primitive references name the net's primitives. Stored
// after the object header, big-endian:
//
//   member  form                  meaning
//   1       3 references          owner (the bus), previous, next
//   2       reference, i32        head of the terminal list (last terminal, count)
//   3       reference, i32        head of the subnet list
//   4       property list
//   5       reference             successor in its dictionary bucket
//   6       string member         name (the dictionary key)
//   7       reference             kept
//   8       i32                   kept
//   9       u32 count, n x i16    kept (KpcbShortArray)
//   10      u16                   attribute word (the viewer copies its low two bits)
//   11      u16                   GetMember11 (the viewer shows a value above 0 as the net's colour)
//   12      u16                   kept
//
// Deleting a net takes it out of its bus and detaches its terminals and subnets, so that nothing is left
// naming the deleted net; they are not deleted.
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/layout/kpcb_short_array.h"
#include "model/netlist/kpcb_class_ids.h"
#include "model/netlist/kpcb_named.h"

class KpcbCompTerm;
class KpcbSubnet;

class KpcbNet : public KpcbNamed<KlayObject> {
    PK_PERSISTENT_CLASS(KpcbNet, KpcbClassNet)

public:
    explicit KpcbNet(const char* name);
    explicit KpcbNet(PkArchive& archive);
    ~KpcbNet() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The first terminal (subnet) of the net's lists, loaded on demand; null for an empty list.
    KpcbCompTerm* GetTermListHead() const;
    KpcbSubnet* GetFirstSubnet() const;
    std::int32_t TermCount() const { return m_terms.count; }
    std::int32_t SubnetCount() const { return m_subnets.count; }
    std::int16_t GetMember11() const { return member11; }

    // Appends a terminal (subnet), detached first; false when the list refuses it (9012 or 20004).
    bool AppendTerm(KpcbCompTerm* terminal);
    bool AppendSubnet(KpcbSubnet* subnet);

    // The lists of which nets are owners, and the bus list of which they are elements (kpcb_bus.h).
    static const KlayListKind& TermList();
    static const KlayListKind& SubnetList();
    KlayListLinks& Links() { return m_links; }
    KlayListHead& Terms() { return m_terms; }
    KlayListHead& Subnets() { return m_subnets; }

    // Kept and written back unchanged, and the attribute words.
    KlayRef kept7;
    std::int32_t value8 = 0;
    KpcbShortArray shorts9;
    std::uint16_t attributes = 0;
    std::int16_t member11 = 0;
    std::uint16_t value12 = 0;

private:
    KlayListLinks m_links;
    KlayListHead m_terms;
    KlayListHead m_subnets;
};
