// Buses: see kpcb_bus.h.
#include "model/netlist/kpcb_bus.h"

#include "model/layout/klay_fault.h"
#include "model/netlist/kpcb_lists.h"
#include "model/netlist/kpcb_net.h"
#include "objectdb/pk_archive.h"

// Keeps a named list of nets and its stored form. The static NetList pairs the list head in the
// bus with the links in the net, and appending, finding the first net and the detaching in the
// destructor work through it.
KpcbBus::KpcbBus(const char* name) : KpcbNamed(name) {}

KpcbBus::KpcbBus(PkArchive& archive) : KpcbNamed(archive)
{
    KpcbReadListHead(m_nets, archive);
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KparaReadString(archive, m_name);
}

KpcbBus::~KpcbBus()
{
    KpcbDetachAll(this, NetList());
}

void KpcbBus::Write(PkArchive& archive)
{
    // KpcbNamed is passed over on purpose: the name and bucket link are written below, among the
    // bus's own members, in the order the constructor reads them.
    KlayObject::Write(archive);
    KlayWriteListHead(archive, m_nets);
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KparaWriteString(archive, m_name);
}

KpcbNet* KpcbBus::GetFirstNet() const
{
    return KlayExpectClass<KpcbNet>(KlayListFirst(const_cast<KpcbBus*>(this), NetList()), this);
}

bool KpcbBus::AppendNet(KpcbNet* net)
{
    return KlayListAppend(this, net, NetList());
}

const KlayListKind& KpcbBus::NetList()
{
    static const KlayListKind kind{&KlayHeadOf<KpcbBus>, &KlayLinksOf<KpcbNet>};
    return kind;
}
