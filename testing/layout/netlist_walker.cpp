// Walking the logical board: see netlist_walker.h.
#include "testing/layout/netlist_walker.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_list_links.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_subnet.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"
#include "testing/layout/layout_walker.h"

namespace {

class Walker {
public:
    Walker(TstNetlistWalk& counts, KrulCompMap* map) : m_counts(counts), m_map(map) {}

    void Comp(KpcbComp* comp)
    {
        ++m_counts.comps;
        comp->GetAngle();
        comp->GetOrigin();
        comp->StateFlag2();
        TstWalkLayout(comp);
        for (std::int32_t i = 0; i < comp->TermCount(); ++i)
            if (KpcbCompTerm* terminal = comp->GetTermAt(i))
                Term(terminal);
        if (KrulCompMapComp* entry = m_map ? m_map->FindByName(comp->SecondName()) : nullptr) {
            ++m_counts.compMapEntries;
            m_counts.destinations += entry->FindPropByName("destination") ? 1 : 0;
        }
    }

    void Net(KpcbNet* net)
    {
        ++m_counts.nets;
        net->GetMember11();
        KlayListIter terms(net, KpcbNet::TermList());
        for (PkObject* element = terms.First(); element; element = terms.Next())
            if (auto* terminal = dynamic_cast<KpcbCompTerm*>(element); terminal && terminal->Comp())
                ++m_counts.netTerms;
        KlayListIter subnets(net, KpcbNet::SubnetList());
        for (PkObject* element = subnets.First(); element; element = subnets.Next())
            if (auto* subnet = dynamic_cast<KpcbSubnet*>(element))
                Subnet(net, subnet);
    }

private:
    void Term(KpcbCompTerm* terminal)
    {
        ++m_counts.terms;
        m_counts.padNames += terminal->GetPadName() ? 1 : 0;
        if (auto* net = dynamic_cast<KpcbNet*>(terminal->Net()))
            net->Name();
        for (std::int32_t i = 0; i < terminal->GetTableCount(); ++i) {
            KgeoPoint first;
            KgeoPoint second;
            m_counts.wires += terminal->GetPointPair(&first, &second, i);
        }
        TstWalkLayout(terminal);
    }

    void Subnet(KpcbNet* net, KpcbSubnet* subnet)
    {
        ++m_counts.subnets;
        KlayListIter refs(subnet, KpcbSubnet::PrimRefList());
        for (PkObject* element = refs.First(); element; element = refs.Next()) {
            auto* primRef = dynamic_cast<KpcbPrimRef*>(element);
            if (!primRef)
                continue;
            ++m_counts.primRefs;
            KlayLayoutPrim* primitive = primRef->Primitive();
            if (primitive && primitive->GetLinkedObject() == primRef && primRef->GetNet() == net)
                ++m_counts.linkedPrims;
        }
    }

    TstNetlistWalk& m_counts;
    KrulCompMap* m_map;
};

}  // namespace

TstNetlistWalk TstWalkLogicalBoard(KlayDatabase& database)
{
    TstNetlistWalk counts;
    auto* root = dynamic_cast<KpcbContainer*>(database.GetBoardRoot());
    KpcbBoard* board = root ? root->Board() : nullptr;
    if (!board)
        return counts;
    counts.boardPrims = TstWalkLayout(board);
    auto* rules = dynamic_cast<KrulContainer*>(database.GetRuleRoot());
    Walker walker(counts, rules ? rules->GetCompMap() : nullptr);
    KlayDictIter it;
    for (KlayObject* object = board->StartBoardComps(it).Current(); object; object = it.Next())
        if (auto* comp = dynamic_cast<KpcbComp*>(object))
            walker.Comp(comp);
    for (KlayObject* object = board->StartBoardNets(it).Current(); object; object = it.Next())
        if (auto* net = dynamic_cast<KpcbNet*>(object))
            walker.Net(net);
    return counts;
}
