// Nets: see kpcb_net.h.
#include "model/netlist/kpcb_net.h"

#include "model/layout/klay_fault.h"
#include "model/netlist/kpcb_bus.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_lists.h"
#include "model/netlist/kpcb_subnet.h"
#include "objectdb/pk_archive.h"

// Creates, loads, stores and deletes a net, which is an element of a bus's list and the owner of a
// terminal list and a subnet list. The two static list kinds tell the shared list functions where
// the net's heads and the elements' links lie, so appending, finding the first element and
// detaching run the same code for both. The load constructor and Write must keep one field order.
// The destructor leaves the bus first, then empties both lists while the members still exist.
KpcbNet::KpcbNet(const char* name) : KpcbNamed(name)
{
    KpcbResetElementLinks(this, KpcbBus::NetList());
}

// Values are told apart by position alone, so these reads must keep the order of Write; the
// dictionary successor, for one, comes between the property list and the name.
KpcbNet::KpcbNet(PkArchive& archive) : KpcbNamed(archive)
{
    KpcbReadListLinks(m_links, archive);
    KpcbReadListHead(m_terms, archive);
    KpcbReadListHead(m_subnets, archive);
    m_props.Read(archive);
    KrulReadRef(archive, m_dictNext.next);
    KparaReadString(archive, m_name);
    KrulReadRef(archive, kept7);
    value8 = archive.ReadBe<std::int32_t>();
    shorts9.Read(archive);
    attributes = archive.ReadBe<std::uint16_t>();
    member11 = archive.ReadBe<std::int16_t>();
    value12 = archive.ReadBe<std::uint16_t>();
}

KpcbNet::~KpcbNet()
{
    // The stored destructor leaves the bus, the terminals and the subnets naming the deleted net.
    try {
        // A net in no bus skips the unlinking, and after a refused unlinking its links stay as
        // they were.
        if (!m_links.owner.IsNull() && KlayListUnlink(this, KpcbBus::NetList()))
            KpcbResetElementLinks(this, KpcbBus::NetList());
    } catch (const PkException&) {
        // A damaged bus list stays as it is; the store is marked damaged and writes nothing.
    }
    // Must run in this destructor's body: here dynamic_cast still finds a KpcbNet, whereas in a
    // base destructor the list kind would give a null head and KpcbDetachAll would do nothing.
    KpcbDetachAll(this, TermList());
    KpcbDetachAll(this, SubnetList());
}

void KpcbNet::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KlayWriteListHead(archive, m_terms);
    KlayWriteListHead(archive, m_subnets);
    m_props.Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    KparaWriteString(archive, m_name);
    KlayWriteRef(archive, kept7);
    archive.WriteBe<std::int32_t>(value8);
    shorts9.Write(archive);
    archive.WriteBe<std::uint16_t>(attributes);
    archive.WriteBe<std::int16_t>(member11);
    archive.WriteBe<std::uint16_t>(value12);
}

void KpcbNet::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    shorts9.Free();
}

KpcbCompTerm* KpcbNet::GetTermListHead() const
{
    return KlayExpectClass<KpcbCompTerm>(KlayListFirst(const_cast<KpcbNet*>(this), TermList()), this);
}

KpcbSubnet* KpcbNet::GetFirstSubnet() const
{
    return KlayExpectClass<KpcbSubnet>(KlayListFirst(const_cast<KpcbNet*>(this), SubnetList()), this);
}

bool KpcbNet::AppendTerm(KpcbCompTerm* terminal)
{
    return KlayListAppend(this, terminal, TermList());
}

bool KpcbNet::AppendSubnet(KpcbSubnet* subnet)
{
    return KlayListAppend(this, subnet, SubnetList());
}

const KlayListKind& KpcbNet::TermList()
{
    // Built once, on the first call. An owner of another class gives a null head.
    static const KlayListKind kind{[](PkObject* owner) -> KlayListHead* {
                                       auto* net = dynamic_cast<KpcbNet*>(owner);
                                       return net ? &net->m_terms : nullptr;
                                   },
                                   &KlayLinksOf<KpcbCompTerm>};
    return kind;
}

const KlayListKind& KpcbNet::SubnetList()
{
    static const KlayListKind kind{[](PkObject* owner) -> KlayListHead* {
                                       auto* net = dynamic_cast<KpcbNet*>(owner);
                                       return net ? &net->m_subnets : nullptr;
                                   },
                                   &KlayLinksOf<KpcbSubnet>};
    return kind;
}
