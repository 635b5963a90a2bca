// The logical-board builder: see netlist_builder.h.
#include "testing/layout/netlist_builder.h"

#include "model/layout/klay_footprint.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_layer.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_owning_dict.h"
#include "model/netlist/kpcb_subnet.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"

// Builds the logical side of a test design through the shared DesignDbBuilder: a board root with
// dictionaries and layers, then components, nets, subnets and primitive references, and separately
// a rule root with a component map. TstAddLogicalBoard has to run first, since the member
// functions work through the builder and board pointers it stores. Those pointers own nothing, so
// the builder must outlive the returned struct. A component, with its terminals, has to exist
// before Connect can attach one of them to a net, and a subnet before it can take primitive
// references.
TstLogicalBoard TstAddLogicalBoard(LayoutDbBuilder& builder, int layers, std::uint32_t buckets)
{
    DesignDbBuilder& base = builder.Base();
    TstLogicalBoard made;
    made.builder = &base;
    made.board = base.Create<KpcbBoard>();
    // Both members point to the same object, so code written for a plain TstBoardLayout puts its
    // primitives on this board.
    made.layout = made.board;
    made.board->SetDictionaries(base.Create<KpcbNetDict>(buckets), base.Create<KpcbCompDict>(buckets));
    made.root = base.Create<KpcbContainer>(made.board);
    base.AddRoot(KlayRootName(KlayRootBoard).c_str(), made.root);
    for (int i = 0; i < layers; ++i)
        made.layers.push_back(base.Create<KpcbLayer>());
    return made;
}

KpcbComp* TstLogicalBoard::AddComp(const char* name, KlayFootprint* footprint, int terminals, KgeoPoint origin,
                                   float angle)
{
    auto* comp = builder->Create<KpcbComp>(name);
    // The name is stored as the second name too. The logical-board walk looks up the component map
    // by second name, so an entry made by TstAddCompMap under this name is found.
    comp->SetSecondName(name);
    comp->SetFootprints(footprint, nullptr);
    comp->SetPlacement(origin, angle);
    // Each terminal is given its component on construction and is also appended to it, so the link
    // exists in both directions. A count of 0 leaves the component without terminals.
    for (int i = 0; i < terminals; ++i)
        comp->AppendTerm(builder->Create<KpcbCompTerm>(comp));
    board->CompDict()->Insert(comp);
    return comp;
}

KpcbNet* TstLogicalBoard::AddNet(const char* name)
{
    auto* net = builder->Create<KpcbNet>(name);
    board->NetDict()->Insert(net);
    return net;
}

void TstLogicalBoard::Connect(KpcbNet* net, KpcbCompTerm* terminal)
{
    net->AppendTerm(terminal);
}

KpcbSubnet* TstLogicalBoard::AddSubnet(KpcbNet* net)
{
    auto* subnet = builder->Create<KpcbSubnet>();
    net->AppendSubnet(subnet);
    return subnet;
}

KpcbPrimRef* TstLogicalBoard::AddPrimRef(KpcbSubnet* subnet, KlayLayoutPrim* primitive)
{
    auto* primRef = builder->Create<KpcbPrimRef>(primitive);
    subnet->AppendPrimRef(primRef);
    return primRef;
}

KrulCompMap* TstAddCompMap(LayoutDbBuilder& builder, KlayStringTbl* userPropNames,
                           const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The property key is the negated index of the name: if FindOrAdd returned 5, SetProp below
    // would get -5.
    const std::int32_t destination = -userPropNames->FindOrAdd("destination");
    DesignDbBuilder& base = builder.Base();
    auto* rules = base.Create<KrulContainer>();
    auto* map = base.Create<KrulCompMap>();
    auto* dictionary = base.Create<KlayDictionary>(7u);
    map->SetDictionary(dictionary);
    rules->SetMember(KrulContainer::CompMap, map);
    for (const auto& [name, text] : entries) {
        auto* entry = base.Create<KrulCompMapComp>(name.c_str());
        entry->SetProp(destination, text.c_str(), false);
        dictionary->Insert(entry);
    }
    // The rule root is registered after the map is filled. With no entries it still holds a map,
    // whose dictionary has had nothing inserted.
    base.AddRoot(KlayRootName(KlayRootRules).c_str(), rules);
    return map;
}
