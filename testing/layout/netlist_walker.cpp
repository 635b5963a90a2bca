// Walking the logical board: see netlist_walker.h.
#include "testing/layout/netlist_walker.h"

#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/netlist/kpcb_subnet.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"
#include "testing/layout/layout_walker.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Counts what can be reached from a board's logical data, for one design or for the sub-boards
// placed in a panel. TstWalkLogicalBoard finds the board and the optional component map, then
// drives this class over the component dictionary and after it the net dictionary, and finally
// counts the primitives on conductive layers. TstWalkPanel opens each placed design, runs that
// same walk on it and sums the results. The class writes into the caller's counters by reference,
// so they must outlive it, and it accepts a null map.
class Walker {
public:
    Walker(TstNetlistWalk& counts, KrulCompMap* map) : m_counts(counts), m_map(map) {}

    void Comp(KpcbComp* comp)
    {
        ++m_counts.comps;
        // The results of these three accessors are dropped; the calls are made only to read the
        // placement and state.
        comp->GetAngle();
        comp->GetOrigin();
        comp->StateFlag2();
        TstWalkLayout(comp);
        // A null terminal is passed over and does not count in terms, so that number can be lower
        // than the sum of TermCount.
        for (std::int32_t i = 0; i < comp->TermCount(); ++i)
            if (KpcbCompTerm* terminal = comp->GetTermAt(i))
                Term(terminal);
        // Without a map the entry is null and neither counter moves. A destination is counted only
        // inside a found entry, so destinations never exceeds compMapEntries.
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
        // Counts only terminals that name a component. They are not walked here, because Comp
        // already does that; terms and netTerms thus count two separate paths to the terminals.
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
            // Adds the call's result, so a pair that could not be read (a result of 0) leaves
            // wires as it was.
            m_counts.wires += terminal->GetPointPair(&first, &second, i);
        }
        // The primitive count returned here is dropped, as it is for components; boardPrims covers
        // only the board's own walk.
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
            // A primitive counts as linked when it exists, names this very reference back, and the
            // reference reports the net being walked. With three references, one of them without a
            // primitive and the others correct, primRefs grows by 3 and linkedPrims by 2.
            if (primitive && primitive->GetLinkedObject() == primRef && primRef->GetNet() == net)
                ++m_counts.linkedPrims;
        }
    }

    TstNetlistWalk& m_counts;
    KrulCompMap* m_map;
};

}  // namespace

namespace {

void WalkLayers(KlayDatabase& database, TstNetlistWalk& counts)
{
    KtechTech* tech = KtechFirstTechnology(database.GetHeader());
    // The technology is tested in the loop condition, before List is called on it, so a database
    // without one ends the loop at once.
    for (std::int32_t i = 0; tech && i < tech->List(KtechCondList).Count(); ++i) {
        KtechLayer* layer = tech->LayerAt(KtechCondList, i);
        // Skips a missing layer as well as one whose layout layer is absent or cannot own
        // primitives, so layers may be lower than the length of the conductive list.
        auto* owner = layer ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
        if (!owner)
            continue;
        ++counts.layers;
        KlayPrimOwnerIter it(owner);
        for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
            ++counts.layerPrims;
    }
}

}  // namespace

TstNetlistWalk TstWalkLogicalBoard(KlayDatabase& database)
{
    TstNetlistWalk counts;
    auto* root = dynamic_cast<KpcbContainer*>(database.GetBoardRoot());
    KpcbBoard* board = root ? root->Board() : nullptr;
    // Without a board root or a board, every counter is returned as zero and the conductive layers
    // are not walked either.
    if (!board)
        return counts;
    counts.boardPrims = TstWalkLayout(board);
    auto* rules = dynamic_cast<KrulContainer*>(database.GetRuleRoot());
    Walker walker(counts, rules ? rules->GetCompMap() : nullptr);
    // One iterator serves both dictionaries. StartBoardNets sets it up again, so the component
    // loop has to be finished before the net loop starts.
    KlayDictIter it;
    for (KlayObject* object = board->StartBoardComps(it).Current(); object; object = it.Next())
        if (auto* comp = dynamic_cast<KpcbComp*>(object))
            walker.Comp(comp);
    for (KlayObject* object = board->StartBoardNets(it).Current(); object; object = it.Next())
        if (auto* net = dynamic_cast<KpcbNet*>(object))
            walker.Net(net);
    WalkLayers(database, counts);
    return counts;
}

namespace {

// The board assemblies of a design: the primitives of the layout layer of its BASSY layer.
std::vector<KlayBoardAssy*> Assemblies(KlayDatabase& database)
{
    std::vector<KlayBoardAssy*> found;
    KtechTech* tech = KtechFirstTechnology(database.GetHeader());
    KtechLayer* layer = tech ? tech->GetListItem(KtechPurposeBassy) : nullptr;
    auto* owner = layer ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
    // A missing technology, BASSY layer or primitive owner gives an empty list, and TstWalkPanel
    // then returns zero counts.
    if (!owner)
        return found;
    KlayPrimOwnerIter it(owner);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
        if (auto* assembly = dynamic_cast<KlayBoardAssy*>(primitive))
            found.push_back(assembly);
    return found;
}

// Adds field by field, so a counter added to TstNetlistWalk also needs a line here, or panel
// totals will leave it out.
void AddWalk(TstNetlistWalk& sum, const TstNetlistWalk& walk)
{
    sum.comps += walk.comps;
    sum.terms += walk.terms;
    sum.padNames += walk.padNames;
    sum.wires += walk.wires;
    sum.compMapEntries += walk.compMapEntries;
    sum.destinations += walk.destinations;
    sum.nets += walk.nets;
    sum.netTerms += walk.netTerms;
    sum.subnets += walk.subnets;
    sum.primRefs += walk.primRefs;
    sum.linkedPrims += walk.linkedPrims;
    sum.boardPrims += walk.boardPrims;
    sum.layers += walk.layers;
    sum.layerPrims += walk.layerPrims;
}

}  // namespace

TstPanelWalk TstWalkPanel(KlayDatabase& panel, const std::string& folder)
{
    TstPanelWalk walk;
    // Keyed by the joined path text, so two spellings of the same file count as two designs.
    std::map<std::string, std::unique_ptr<KlayDatabase>> opened;
    for (KlayBoardAssy* assembly : Assemblies(panel)) {
        ++walk.assemblies;
        auto* subBoard = dynamic_cast<KpcbSubBoard*>(assembly->GetLinkedObject());
        const char* relative = subBoard ? subBoard->RelativePath() : nullptr;
        // An assembly without a sub-board record also ends up here, but only a record that yields
        // no path counts as refused.
        if (!relative) {
            walk.refusedPaths += subBoard ? 1 : 0;
            continue;
        }
        const std::string path = folder + "/" + relative;
        // The lookup creates a null slot for a new path, and the reference lets the code below
        // fill that slot in place.
        auto& database = opened[path];
        if (!database) {
            database = std::make_unique<KlayDatabase>(panel.Classes());
            if (!database->Open(path.c_str(), KlayKindBoard, KlayOpenForViewing)) {
                // A failed open leaves the slot null, so a later assembly with the same path tries
                // again and the closing loop passes over it.
                database.reset();
                continue;
            }
            ++walk.opened;
            // Runs only on the first successful open. Four assemblies placing one design give
            // assemblies 4 and opened 1, and its counts enter boards once, while its connectors
            // are counted for each of the four.
            AddWalk(walk.boards, TstWalkLogicalBoard(*database));
        }
        KtechTech* stack = KtechFirstTechnology(database->GetHeader());
        // Reads both layer maps of the record, unflipped and flipped, against the first technology
        // of the placed board.
        for (bool flipped : {false, true}) {
            for (KpcbListIter it(subBoard->LayerMap(flipped)); it.Current(); it.Next()) {
                ++walk.connectors;
                walk.selected += it.Current()->FindStackLayer(stack) ? 1 : 0;
            }
        }
    }
    // The designs stay open until all assemblies are done, since a later one may reuse them.
    for (auto& [path, database] : opened)
        if (database)
            database->Close(false, 0);
    return walk;
}
