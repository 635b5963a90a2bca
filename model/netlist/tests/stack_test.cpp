// What the logical board reads of the layer stack and the part library: the layer a connector selects
// (by number, by name, by index, and the neighbours), the back reference that a deleted layer clears, and
// pad names taken from the part when a component has no footprint.
#include "netlist_test_support.h"

#include "model/layout/kpart_part.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_foot_layer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_layer.h"
#include "model/netlist/kpcb_layer_map.h"
#include "testing/layout/part_builder.h"

namespace {

class StackTest : public NetlistFileTest {
protected:
    // A stack whose first list holds F1 to F3, second list L2, L3, L2 and fourth list S0 to S2.
    KtechTech* Stack()
    {
        auto* stack = Make<KtechTech>();
        for (const char* name : {"F1", "F2", "F3"})
            stack->AppendLayer(KtechFootList, Remember(Make<KtechFootLayer>(name, std::int16_t(1))));
        for (const char* name : {"L2", "L3", "L2"})
            stack->AppendLayer(KtechCondList, Remember(Make<KtechFootLayer>(name, std::int16_t(1))));
        for (int i = 0; i < 3; ++i)
            stack->SetListItem(i, Remember(Make<KtechSubLayer>(std::int16_t(i))));
        return stack;
    }
    KtechLayer* Remember(KtechLayer* layer)
    {
        m_layers.push_back(layer);
        return layer;
    }

    std::vector<KtechLayer*> m_layers;   // F1-F3, L2, L3, L2, S0-S2
};

}  // namespace

TEST_F(StackTest, ConnectorsSelectALayer)
{
    KtechTech* stack = Stack();
    const struct {
        std::int32_t kind;
        std::uint16_t number;
        const char* name;
        std::int32_t index;
        bool before;
        bool after;
        int expected;   // index into m_layers, -1 none
    } cases[] = {
        {KpcbConnector::ByNumber, 3, nullptr, 0, false, false, 2},
        {KpcbConnector::ByName, 3, "L2", 0, false, false, -1},   // a number selects by number only
        {KpcbConnector::ByNumber, 4, nullptr, 0, false, false, -1},
        {KpcbConnector::ByName, 0, "L2", 0, false, false, 5},    // the last of that name
        {KpcbConnector::ByName, 0, "l2", 0, false, false, -1},
        {KpcbConnector::ByName, 0, "L3", 0, true, false, 3},
        {KpcbConnector::ByIndex, 0, nullptr, 0, true, true, 7},  // after wins over before
        {KpcbConnector::ByIndex, 0, nullptr, 2, false, true, -1},
        {KpcbConnector::ByIndex, 0, nullptr, 3, false, false, -1},
        {KpcbConnector::ByNumber, 0, nullptr, 0, false, false, -1},
        {4, 0, nullptr, 0, false, false, -1},
    };
    for (const auto& c : cases) {
        auto* connector = Make<KpcbConnector>(c.kind, c.number, c.name, c.index);
        connector->SetNeighbour(c.before, c.after);
        PkObject* expected = c.expected < 0 ? nullptr : m_layers[c.expected];
        EXPECT_EQ(connector->FindStackLayer(stack), expected) << c.kind << " " << c.number << " " << c.index;
    }
    EXPECT_EQ(Make<KpcbConnector>(KpcbConnector::ByNumber, 1, nullptr, 0)->FindStackLayer(nullptr), nullptr);
}

TEST_F(StackTest, DeletedLayerClearsItsStackLayer)
{
    auto* stackLayer = Make<KtechCondLayer>(std::int16_t(1));
    auto* layer = Make<KpcbLayer>();
    layer->TechLayer().Assign(stackLayer);
    stackLayer->SetLayoutLayer(layer);
    delete layer;
    EXPECT_EQ(stackLayer->GetLayoutLayer(), nullptr);
}

TEST_F(StackTest, PadNamesFromThePart)
{
    std::int32_t terminal = -1;
    Build([&](LayoutDbBuilder& b) {
        TstPartLibrary parts = TstAddPartLibrary(b);
        TstLogicalBoard board = TstAddLogicalBoard(b, 1);
        KpcbComp* comp = board.AddComp("R1", nullptr, 2);
        comp->SetPart(parts.part);
        terminal = comp->GetTermAt(1)->GetId();
    });
    auto* second = Object<KpcbCompTerm>(terminal);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetPadName(), "2");
    EXPECT_EQ(second->Comp()->FindTermByPadName("2"), second);
}
