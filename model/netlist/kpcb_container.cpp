// The family roots and their registration: see kpcb_container.h.
#include "model/netlist/kpcb_container.h"

#include "model/layout/klay_fault.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_bus.h"
#include "model/netlist/kpcb_cgroup.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_gate.h"
#include "model/netlist/kpcb_layer.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_owning_dict.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/netlist/kpcb_subnet.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_class.h"

// Loads, stores, deletes and registers the root objects of the two class families. The board root
// keeps its reference after the base part, so the archive constructor and Write must follow the
// same order. Its destructor hands that reference on for deletion, which makes the root the
// board's owner. The two register functions enter the classes in the table they are given.
KpcbContainer::KpcbContainer(const KpcbBoard* board, std::int32_t value) : KlayContainer(value)
{
    m_board.Assign(board);
}

KpcbContainer::KpcbContainer(PkArchive& archive) : KlayContainer(archive)
{
    KrulReadRef(archive, m_board);
}

KpcbContainer::~KpcbContainer()
{
    KparaDeleting(this, [this] { KparaDeleteTarget(m_board); });
}

void KpcbContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    KlayWriteRef(archive, m_board);
}

KpcbBoard* KpcbContainer::Board() const
{
    // The class is checked on each call and not while loading, so reading the root does not reveal
    // a reference to another class.
    return KlayExpectClass<KpcbBoard>(m_board.Get(), this);
}

KpnlContainer::KpnlContainer(PkArchive& archive) : PkObject(archive)
{
    m_value = archive.ReadBe<std::uint8_t>();
}

void KpnlContainer::Write(PkArchive& archive)
{
    archive.WriteBe<std::uint8_t>(m_value);
}

namespace {

// The fold over the comma operator makes one Register call per class, strictly left to right, so
// the argument list is the registration order.
template <class... Classes>
void KpcbRegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<Classes>::Get()), ...);
}

}  // namespace

int KpcbRegisterClasses(PkClassTable* table)
{
    KpcbRegisterEach<KpcbBoard, KpcbBoardTerm, KpcbComp, KpcbCGroup, KpcbCompTerm, KpcbGate, KpcbGateTerm, KpcbNet,
                     KpcbCompDict, KpcbNetDict, KpcbCGroupDict, KpcbContainer, KpcbLayer, KpcbSubnet, KpcbPrimRef,
                     KpcbBus, KpcbSubBoard, KpcbLayerMap, KpcbConnector, KpcbBusDict>(table);
    return 1;
}

int KpnlRegisterClasses(PkClassTable* table)
{
    table->Register(PkTypedClass<KpnlContainer>::Get());
    return 1;
}
