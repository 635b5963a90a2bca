// Lists and dictionaries of the logical board: unlinking from the list an owner link names (one element,
// the last of three, links that disagree), removal with the wrong owner, the connector iteration and
// look-ups, dictionary walks of a board (also without its dictionaries), a primitive's net through its
// primitive reference, and what deleting each owner does to the objects it lists or owns.
#include "netlist_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_refer.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_bus.h"
#include "model/netlist/kpcb_cgroup.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_gate.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_owning_dict.h"
#include "model/netlist/kpcb_subnet.h"

namespace {

// Checks the lists and dictionaries of the logical board on objects made in memory. The fixture's
// helpers fill a layer map with connectors, collect what an iteration visits and tell whether an
// element is detached. Each test builds a small structure, unlinks, removes or deletes something,
// and then compares counts, links and the error stack. Where an object is about to be deleted, its
// table entry is taken beforehand, because the entry can still be asked for its state when the
// object is gone.
class NetlistListTest : public LayoutMemoryTest {
protected:
    // Numbers the connectors from 1 and returns them in the order appended, so index 0 is the
    // map's first element and index n - 1 its last.
    std::vector<KpcbConnector*> Connectors(KpcbLayerMap* map, int n)
    {
        std::vector<KpcbConnector*> made;
        for (int i = 0; i < n; ++i) {
            made.push_back(Make<KpcbConnector>(KpcbConnector::ByNumber, std::uint16_t(i + 1), nullptr, 0));
            EXPECT_TRUE(map->Append(made.back()));
        }
        return made;
    }
    // Returns the elements in visiting order, so that comparing with the result of Connectors
    // checks the order as well as the number.
    static std::vector<KpcbConnector*> Visit(KpcbLayerMap* map)
    {
        std::vector<KpcbConnector*> seen;
        for (KpcbListIter it(map); it.Current(); it.Next())
            seen.push_back(it.Current());
        return seen;
    }
    // A detached element has no owner and names itself as both next and previous, the state
    // KpcbResetElementLinks leaves; null neighbours would not pass.
    static bool Detached(KlayListLinks& links, const PkObject* element)
    {
        return links.owner.IsNull() && links.next.Entry() == element->GetRodEntry() &&
               links.previous.Entry() == element->GetRodEntry();
    }
};

}  // namespace

TEST_F(NetlistListTest, UnlinkingConnectors)
{
    auto* map = Make<KpcbLayerMap>();
    EXPECT_TRUE(Visit(map).empty());
    auto one = Connectors(map, 1);
    // The list is circular, so a single element is its own successor.
    EXPECT_EQ(one[0]->Links().next.Entry(), one[0]->GetRodEntry());
    EXPECT_EQ(one[0]->Unlink(), one[0]);
    EXPECT_TRUE(map->Head().last.IsNull());
    EXPECT_EQ(map->Count(), 0);

    auto three = Connectors(map, 3);
    EXPECT_EQ(Visit(map), three);
    // The head names the last element, so removing the third must move the head to the second as
    // well as lower the count from 3 to 2.
    EXPECT_EQ(three[2]->Unlink(), three[2]);
    EXPECT_EQ(map->Head().last.Entry(), three[1]->GetRodEntry());
    EXPECT_EQ(map->Count(), 2);

    // A previous that does not point back: 9011, nothing changes.
    auto* stranger = Make<KpcbConnector>(KpcbConnector::ByNumber, 9, nullptr, 0);
    three[1]->Links().previous.Assign(stranger);
    EXPECT_EQ(three[1]->Unlink(), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(map->Count(), 2);
    // The walk still finds both elements although the second one's previous is wrong: the refused
    // unlinking left the order and the head alone.
    EXPECT_EQ(Visit(map), (std::vector<KpcbConnector*>{three[0], three[1]}));
}

TEST_F(NetlistListTest, ConnectorLookUpAndLayerMapDeletion)
{
    auto* map = Make<KpcbLayerMap>();
    auto connectors = Connectors(map, 3);
    auto* layer = Make<KlayPrimOwner>();
    // Two connectors share one target, so the look-up has to return the earlier one. The first
    // connector keeps its null target and is what a search for null finds.
    connectors[1]->SetTarget(layer);
    connectors[2]->SetTarget(layer);
    EXPECT_EQ(map->FindEntry(layer), connectors[1]);
    EXPECT_EQ(map->FindEntry(nullptr), connectors[0]);
    PkRodEntry* target = layer->GetRodEntry();
    // Being a target pins the layer's entry; the pin must be gone once the map's deletion has
    // deleted both connectors that name it.
    EXPECT_NE(target->flags & kPkEntryPinned, 0u);
    std::vector<PkRodEntry*> entries;
    for (KpcbConnector* connector : connectors)
        entries.push_back(connector->GetRodEntry());
    delete map;
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
    EXPECT_EQ(target->flags & kPkEntryPinned, 0u);
    // A top of -1 means the error stack is empty: deleting the map reported nothing.
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(NetlistListTest, RemovalNeedsTheOwner)
{
    auto* group = Make<KpcbCGroup>("G");
    auto* other = Make<KpcbCGroup>("H");
    auto* comp = Make<KpcbComp>("U1");
    ASSERT_TRUE(group->AppendComp(comp));
    // The component is in a group, but not in this one, so the call returns 0, reports the error
    // and leaves the count at 1.
    EXPECT_EQ(comp->RemoveFromGroup(other), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotFound);
    EXPECT_EQ(KErrorStack::SeverityAt(0), 3);
    EXPECT_EQ(group->CompCount(), 1);
    EXPECT_EQ(comp->RemoveFromGroup(group), 1);
    EXPECT_EQ(group->CompCount(), 0);
    EXPECT_TRUE(Detached(comp->Links(), comp));

    auto* net = Make<KpcbNet>("N");
    auto* terminal = Make<KpcbCompTerm>(comp);
    ASSERT_TRUE(net->AppendTerm(terminal));
    // An owner of another class is refused in the same way as a wrong owner of the right class.
    EXPECT_EQ(terminal->RemoveFromNet(group), 0);
    EXPECT_EQ(terminal->RemoveFromNet(net), 1);
    EXPECT_EQ(net->TermCount(), 0);
}

TEST_F(NetlistListTest, BoardDictionariesAndPrimitiveNets)
{
    auto* board = Make<KpcbBoard>();
    KlayDictIter it;
    EXPECT_EQ(board->StartBoardNets(it).Current(), nullptr);   // no dictionary: an empty walk
    EXPECT_EQ(board->StartBoardComps(it).Current(), nullptr);
    auto* nets = Make<KpcbNetDict>(5u);
    board->SetDictionaries(nets, nullptr);
    // "a" and "f" share bucket 2 of five; buckets 0 and 1 are empty.
    auto* a = Make<KpcbNet>("a");
    auto* f = Make<KpcbNet>("f");
    nets->Insert(a);
    nets->Insert(f);
    // The net inserted last comes first within its bucket, so f precedes a.
    EXPECT_EQ(board->StartBoardNets(it).Current(), f);
    EXPECT_EQ(it.Bucket(), 2u);
    EXPECT_EQ(it.Next(), a);
    EXPECT_EQ(it.Next(), nullptr);
    // After the last net the walk passes the empty buckets 3 and 4 and stops at 5, the bucket
    // count.
    EXPECT_EQ(it.Bucket(), 5u);

    auto* subnet = Make<KpcbSubnet>();
    ASSERT_TRUE(a->AppendSubnet(subnet));
    KlayLayoutPrim* primitive = board->AddPadInst(nullptr, {0, 0}, 0.0);
    auto* primRef = Make<KpcbPrimRef>(primitive);
    ASSERT_TRUE(subnet->AppendPrimRef(primRef));
    // Goes from the primitive to its reference by the back link set in the constructor, then
    // through the subnet to the net; both appends above are needed for the two owner links.
    EXPECT_EQ(dynamic_cast<KpcbPrimRef*>(primitive->GetLinkedObject())->GetNet(), a);
    // A reference without a primitive can be made; it has no owner yet, hence no net.
    EXPECT_EQ(Make<KpcbPrimRef>(nullptr)->GetNet(), nullptr);
    delete primRef;
    EXPECT_EQ(primitive->GetLinkedObject(), nullptr);
}

TEST_F(NetlistListTest, DeletingOwnersDetachesOrDeletesWhatTheyHold)
{
    auto* bus = Make<KpcbBus>("B");
    std::vector<KpcbNet*> nets;
    for (const char* name : {"N1", "N2", "N3"}) {
        nets.push_back(Make<KpcbNet>(name));
        ASSERT_TRUE(bus->AppendNet(nets.back()));
    }
    // The bus lists its nets without owning them, so they must outlive it, detached.
    delete bus;
    for (KpcbNet* net : nets) {
        EXPECT_TRUE(Detached(net->Links(), net));
        EXPECT_FALSE(net->GetRodEntry()->IsDeleted());
    }

    auto* group = Make<KpcbCGroup>("G");
    auto* u1 = Make<KpcbComp>("U1");
    auto* u2 = Make<KpcbComp>("U2");
    group->AppendComp(u1);
    group->AppendComp(u2);
    // The group owns this primitive but only lists its components, so deleting the group deletes
    // the one and detaches the others.
    PkRodEntry* groupPrim = group->AddPadInst(nullptr, {0, 0}, 0.0)->GetRodEntry();
    delete group;
    EXPECT_TRUE(Detached(u1->Links(), u1));
    EXPECT_TRUE(Detached(u2->Links(), u2));
    EXPECT_TRUE(groupPrim->IsDeleted());

    // A component deletes its terminals (each leaving its net) and leaves its group one shorter.
    auto* keeper = Make<KpcbCGroup>("K");
    keeper->AppendComp(u1);
    keeper->AppendComp(u2);
    std::vector<PkRodEntry*> terms;
    for (int i = 0; i < 3; ++i) {
        auto* terminal = Make<KpcbCompTerm>(u1);
        u1->AppendTerm(terminal);
        // The terminal is now in the component's list and in the net's at the same time, so its
        // deletion has to shorten the net's list too, from 3 to 0 over the loop.
        nets[0]->AppendTerm(terminal);
        terms.push_back(terminal->GetRodEntry());
    }
    delete u1;
    for (PkRodEntry* entry : terms)
        EXPECT_TRUE(entry->IsDeleted());
    EXPECT_EQ(keeper->CompCount(), 1);
    EXPECT_EQ(nets[0]->TermCount(), 0);
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(NetlistListTest, DeletedNetLeavesNothingNamingIt)
{
    auto* bus = Make<KpcbBus>("B");
    auto* net = Make<KpcbNet>("N");
    auto* kept = Make<KpcbNet>("M");
    bus->AppendNet(net);
    bus->AppendNet(kept);
    auto* terminal = Make<KpcbCompTerm>(nullptr);
    net->AppendTerm(terminal);
    auto* subnet = Make<KpcbSubnet>();
    net->AppendSubnet(subnet);
    // The net is the first of two in the bus, so the other one must become the first, and the
    // terminal and subnet must lose their owner.
    delete net;
    EXPECT_EQ(bus->NetCount(), 1);
    EXPECT_EQ(bus->GetFirstNet(), kept);
    EXPECT_TRUE(Detached(terminal->Links(), terminal));
    EXPECT_TRUE(Detached(subnet->Links(), subnet));
}

TEST_F(NetlistListTest, DeletingBoardAndGateDeletesWhatTheyOwn)
{
    auto* board = Make<KpcbBoard>();
    auto* nets = Make<KpcbNetDict>(3u);
    board->SetDictionaries(nets, nullptr);
    std::vector<PkRodEntry*> owned;
    // Gates serve here only as objects to own; each of the four references must delete its target
    // with the board.
    for (KlayRef* ref : {&board->owned18[0], &board->owned18[1], &board->owned18[2], &board->owned10}) {
        auto* object = Make<KpcbGate>();
        ref->Assign(object);
        owned.push_back(object->GetRodEntry());
    }
    delete board;
    for (PkRodEntry* entry : owned)
        EXPECT_TRUE(entry->IsDeleted());
    // The board does not delete its net dictionary, unlike the objects above.
    EXPECT_FALSE(nets->GetRodEntry()->IsDeleted());

    auto* gate = Make<KpcbGate>();
    owned.clear();
    for (int i = 0; i < 5; ++i) {
        auto* object = Make<KpcbBoardTerm>();
        // The first three objects go into list 0 and the last two into list 1, each inserted at
        // the current count, which is the end, so deletion has to cover both lists.
        gate->owned[i < 3 ? 0 : 1].InsertAt(gate->owned[i < 3 ? 0 : 1].Count(), KlayWordArray::FromEntry(object->GetRodEntry()));
        owned.push_back(object->GetRodEntry());
    }
    delete gate;
    for (PkRodEntry* entry : owned)
        EXPECT_TRUE(entry->IsDeleted());
}
