// Component terminals: the conversion of bonding wires when a terminal stored before version 812 loads,
// the table operations and their errors, and pad names (from the chosen footprint, by index, linear in
// the terminal count), including inconsistent data that must answer null rather than fail.
#include "netlist_test_support.h"

#include "model/layout/klay_footprint.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_toeprint.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"

namespace {

class TerminalTest : public NetlistFileTest {
protected:
    struct Ids {
        std::int32_t terminal = -1;
        std::int32_t first = -1;
        std::int32_t second = -1;
    };

    // A terminal at `version` with a primitive flagged 0x40 (attach point 100, 0; angle 90) and, when
    // asked, one flagged 0x80 (attach point 5, 7; angle 0).
    Ids BuildOld(std::int32_t version, bool with80)
    {
        Ids ids;
        Build(
            [&](LayoutDbBuilder& b) {
                auto* terminal = b.Base().Create<KpcbCompTerm>(nullptr);
                KlayPadInst* first = terminal->AddPadInst(nullptr, {1000, 2000}, 90.0);
                first->SetFlagBit6(true);
                first->SetPropPair({100, 0});
                ids.first = first->GetId();
                if (with80) {
                    KlayPadInst* second = terminal->AddPadInst(nullptr, {3000, 4000}, 0.0);
                    second->SetFlagBit7(true);
                    second->SetPropPair({5, 7});
                    ids.second = second->GetId();
                }
                ids.terminal = terminal->GetId();
                const Bytes current = TstImageOf(*terminal);
                // Before 812 the image ends after the pair of 32-bit values (no u16, table flag, value 10).
                TstRewriteAsVersion(b, *terminal, version, Bytes(current.begin(), current.end() - 2 - 4 - 4));
            },
            true);
        return ids;
    }
};

}  // namespace

TEST_F(TerminalTest, OldTerminalGainsItsWireFromTheAttachPoints)
{
    const Ids ids = BuildOld(811, true);
    auto* terminal = Object<KpcbCompTerm>(ids.terminal);
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(terminal->Table(), nullptr);
    ASSERT_EQ(terminal->GetTableCount(), 1);
    const KlayPointPairEntry& entry = terminal->Table()->Entry(0);
    EXPECT_EQ(entry.kind, 1);
    EXPECT_EQ((KgeoPoint{entry.x1, entry.y1}), (KgeoPoint{0, 100}));
    EXPECT_EQ((KgeoPoint{entry.x2, entry.y2}), (KgeoPoint{5, 7}));
    EXPECT_EQ(terminal->GetValueAt(0), 1);
    KgeoPoint first;
    KgeoPoint second;
    ASSERT_EQ(terminal->GetPointPair(&first, &second, 0), 1);
    EXPECT_EQ(first, (KgeoPoint{1000, 2100}));
    EXPECT_EQ(second, (KgeoPoint{3005, 4007}));
    for (std::int32_t id : {ids.first, ids.second}) {
        int both = 0;
        EXPECT_EQ(Object<KlayLayoutPrim>(id)->GetPropPair(&both), (KgeoPoint{0, 0}));
        EXPECT_EQ(both, 1);
        EXPECT_FALSE(Modified(id));
    }
    EXPECT_FALSE(Modified(ids.terminal));
    EXPECT_EQ(terminal->value7, 0xFFFF);
    EXPECT_EQ(terminal->value10, 512);
}

TEST_F(TerminalTest, OldTerminalWithoutTheSecondFlaggedPrimitiveHasNoTable)
{
    const Ids ids = BuildOld(811, false);
    auto* terminal = Object<KpcbCompTerm>(ids.terminal);
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->Table(), nullptr);
    KgeoPoint first;
    KgeoPoint second;
    EXPECT_EQ(terminal->GetPointPair(&first, &second, 0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotSettingData);
    EXPECT_FALSE(Modified(ids.terminal));
    EXPECT_FALSE(Modified(ids.first));
}

TEST_F(TerminalTest, TableErrors)
{
    auto* terminal = Make<KpcbCompTerm>(nullptr);
    KgeoPoint first{-1, -1};
    KgeoPoint second{-1, -1};
    EXPECT_EQ(terminal->GetPointPair(&first, &second, 0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotSettingData);
    EXPECT_EQ(terminal->GetValueAt(0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotSettingData);
    ASSERT_EQ(terminal->CreateTable(), 1);
    EXPECT_EQ(terminal->GetValueAt(0), 0);   // a table, but no flagged primitives
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotSettingData);
    EXPECT_EQ(terminal->CreateTable(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    terminal->AddPadInst(nullptr, {0, 0}, 0.0)->SetFlagBit6(true);
    terminal->AddPadInst(nullptr, {10, 0}, 0.0)->SetFlagBit7(true);
    EXPECT_EQ(terminal->GetPointPair(&first, &second, 1), 0);   // index not below the count: first
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    EXPECT_EQ(first, (KgeoPoint{-1, -1}));
    ASSERT_EQ(terminal->SetWireSecondPoint(0, {3, 4}), 1);
    ASSERT_EQ(terminal->GetPointPair(&first, &second, 0), 1);
    EXPECT_EQ(second, (KgeoPoint{13, 4}));
    EXPECT_EQ(terminal->GetPointPair(&first, &second, 65536), 1);   // the index is taken as 16 bits
}

TEST_F(TerminalTest, PadNamesComeFromTheChosenFootprint)
{
    auto* footprint = Make<KlayFootprint>(std::uint16_t{1});
    auto* other = Make<KlayFootprint>(std::uint16_t{2});
    for (const char* name : {"A1", "B1", "A1"})
        footprint->AddPad(Make<KlayToeprint>(name));
    other->AddPad(Make<KlayToeprint>("X"));
    auto* comp = Make<KpcbComp>("U1");
    comp->SetFootprints(footprint, other);
    std::vector<KpcbCompTerm*> terms;
    for (int i = 0; i < 4; ++i) {
        terms.push_back(Make<KpcbCompTerm>(comp));
        comp->AppendTerm(terms.back());
    }
    EXPECT_STREQ(terms[1]->GetPadName(), "B1");
    EXPECT_EQ(terms[1]->GetIndex(), 1);
    EXPECT_EQ(comp->FindTermByPadName("A1"), terms[0]);   // the first of two
    EXPECT_EQ(comp->FindTermByPadName("C1"), nullptr);
    EXPECT_EQ(terms[3]->GetPadName(), nullptr);           // the footprint has no fourth pad
    comp->SetFlags(KpcbComp::FlagSecondFootprint);
    EXPECT_STREQ(terms[0]->GetPadName(), "X");
    EXPECT_EQ(terms[2]->GetPadName(), nullptr);

    // Inconsistent data answers null: an index past the array, a null item, a terminal not in its
    // component's array (index 0), a component without footprint and part.
    EXPECT_EQ(comp->GetTermAt(4), nullptr);
    EXPECT_EQ(comp->GetTermAt(-1), nullptr);
    comp->AppendTerm(nullptr);
    EXPECT_EQ(comp->GetTermAt(4), nullptr);
    EXPECT_EQ(comp->FindTermByPadName("none"), nullptr);
    auto* stray = Make<KpcbCompTerm>(comp);
    EXPECT_EQ(stray->GetIndex(), 0);
    EXPECT_STREQ(stray->GetPadName(), "X");
    comp->SetFootprints(nullptr, nullptr);
    EXPECT_EQ(terms[0]->GetPadName(), nullptr);
    EXPECT_EQ(Make<KpcbCompTerm>(nullptr)->GetPadName(), nullptr);
}

// Terminals that name a component which does not list them (damaged data): each answers index 0, and
// looking them up does not rebuild the component's index of its terminals every time (thousands of such
// terminals against a large component would otherwise take hours to walk).
TEST_F(TerminalTest, StrayTerminalsOfALargeComponentAnswerIndexZeroWithoutRebuildingItsIndex)
{
    auto* comp = Make<KpcbComp>("U1");
    constexpr int kTerms = 20000;
    for (int i = 0; i < kTerms; ++i)
        comp->AppendTerm(Make<KpcbCompTerm>(comp));
    std::vector<KpcbCompTerm*> strays;
    for (int i = 0; i < kTerms; ++i)
        strays.push_back(Make<KpcbCompTerm>(comp));
    int atZero = 0;
    for (const KpcbCompTerm* stray : strays)
        atZero += stray->GetIndex() == 0 ? 1 : 0;
    EXPECT_EQ(atZero, kTerms);
    EXPECT_EQ(comp->GetTermAt(kTerms - 1)->GetIndex(), kTerms - 1);
    // A terminal appended after the index was built is found at its place.
    auto* last = Make<KpcbCompTerm>(comp);
    comp->AppendTerm(last);
    EXPECT_EQ(last->GetIndex(), kTerms);
}
