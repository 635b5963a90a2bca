// The rule queries on the demo design: every query of the table from a start it takes, its levels in
// their fixed order (all kept under test 7), and the values the table's own test keeps for a few; the frame
// of every query (a null start, a start class not taken), the growth of the result list, and a design rule
// that the queries read but do not mark modified.
#include "rules_memory_support.h"
#include "rules_test_support.h"

#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_netclass.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_queries.h"
#include "testing/layout/rules_builder.h"

namespace {

enum StartKind { kRule, kPin, kPair, kEnet, kEpair, kGroup };

struct Starts {
    PkObject* of[6] = {};
};

std::vector<std::int32_t> Levels(const KrulQueryValueList& list)
{
    std::vector<std::int32_t> levels;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        levels.push_back(list[i].level);
    return levels;
}

class RuleQueriesTest : public RulesFileTest {
protected:
    // The demo design, opened for writing; the starts are SIG1's net rule, first pin, pin pair,
    // electrical net and differential pair, and the pin-pair group.
    void SetUp() override
    {
        Build([&](LayoutDbBuilder& builder) {
            const TstRuleDesign design = TstAddRuleDesign(builder.Base(), TstDemoRulePlan());
            m_ruleId = design.rule->GetId();
            KrulNetRule* sig1 = design.netRules.at("SIG1");
            m_ids = {sig1->GetId(),
                     sig1->GetFirstPin()->GetId(),
                     sig1->GetPinpair(0)->GetId(),
                     sig1->GetElectricalNet()->GetId(),
                     design.pairs[0]->GetId(),
                     design.rule->GetPinpairGrpAt(0)->GetId()};
        }, true);
        for (int i = 0; i < 6; ++i)
            m_starts.of[i] = m_open->ObjectOfId(m_ids[i]);
    }

    std::int32_t m_ruleId = -1;
    std::vector<std::int32_t> m_ids;
    Starts m_starts;
    KrulQueryValueList m_list;
};

}  // namespace

TEST_F(RuleQueriesTest, EveryQueryWalksItsLevelsInOrder)
{
    // Levels: 0 pin, 1 pin pair, 3 net rule, 4 electrical net, 6 bus, 7 pair, 8 net class, 9 electrical-net
    // net class, 10 design rule, 11 pin-pair group.
    const std::vector<std::int32_t> nrNc{3, 8}, enEnc{4, 9}, mixed{3, 4, 8, 9}, enChain{4, 7, 6, 9, 10};
    const struct {
        int query;
        StartKind start;
        std::vector<std::int32_t> levels;
    } cases[] = {
        {0, kRule, nrNc}, {1, kPin, nrNc}, {2, kRule, enEnc}, {3, kEnet, enEnc},
        {4, kPair, {1, 3, 8, 4, 7, 6, 9, 10, 11}}, {5, kPair, {1, 11, 10}}, {6, kRule, {3, 8, 4, 9, 10}},
        {7, kPin, mixed}, {8, kRule, mixed}, {9, kPair, mixed}, {10, kRule, nrNc}, {11, kGroup, {10}},
        {12, kRule, nrNc}, {13, kRule, nrNc}, {14, kPin, nrNc}, {15, kPair, nrNc}, {16, kRule, nrNc},
        {17, kRule, nrNc}, {18, kRule, nrNc}, {19, kPair, {1, 4, 7, 6, 9, 10, 11}}, {20, kPin, enChain},
        {21, kEpair, {7, 10}}, {22, kPin, {3, 8, 4, 7, 6, 9, 10}}, {23, kEnet, enChain}, {24, kRule, nrNc},
        {25, kRule, {}}, {26, kPin, {}}, {27, kPair, {}}, {28, kRule, nrNc}, {29, kRule, nrNc},
        {30, kPin, mixed}, {31, kRule, nrNc}, {32, kRule, mixed}, {33, kPair, mixed}, {34, kRule, nrNc},
        {35, kEnet, enEnc}, {36, kRule, mixed}, {37, kRule, mixed}, {38, kRule, mixed}, {39, kRule, mixed},
        {40, kRule, mixed}, {41, kEpair, {7, 10}}, {42, kRule, nrNc}, {43, kEnet, enChain},
        {44, kPin, {0, 4, 9, 6, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const KrulQueryTableEntry* entry = nullptr;
        for (const KrulQueryTableEntry& e : KrulQueryTable)
            entry = e.query == c.query ? &e : entry;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->function(m_starts.of[c.start], &m_list, 7), static_cast<std::int32_t>(c.levels.size()));
        EXPECT_EQ(Levels(m_list), c.levels);
    }
    EXPECT_FALSE(Modified(m_ruleId));   // reading the default block marks nothing
}

TEST_F(RuleQueriesTest, TheTablesTestsKeepTheValuesThatAreSet)
{
    // Query 0 (test 0): SIG1's W6 and its class's value.
    EXPECT_EQ(KrulRuleQuery0(m_starts.of[kRule], &m_list, 0), 2);
    EXPECT_EQ(m_list[0].integer, 6002);
    EXPECT_EQ(m_list[1].integer, 12000);
    // Query 4 (test 1) from the pin pair: the unset W8 and class value drop out; the group's value comes
    // after the design rule's.
    EXPECT_EQ(KrulRuleQuery4(m_starts.of[kPair], &m_list, 1), 7);
    EXPECT_EQ(Levels(m_list), (std::vector<std::int32_t>{1, 4, 7, 6, 9, 10, 11}));
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < m_list.Count(); ++i)
        values.push_back(m_list[i].integer);
    EXPECT_EQ(values, (std::vector<std::int32_t>{102, 270, 1100, 700, 400, 1700, 800}));
    EXPECT_EQ(m_list[0].source, m_starts.of[kPair]);
    // Query 22 (test 1) from the pin: 0.2, 0.3, 0.2, 0.3, 0.1; the pair's and the bus's E1 are not set.
    EXPECT_EQ(KrulRuleQuery22(m_starts.of[kPin], &m_list, 1), 5);
    EXPECT_EQ(Levels(m_list), (std::vector<std::int32_t>{3, 8, 4, 9, 10}));
    EXPECT_FLOAT_EQ(m_list[0].real, 0.2f);
    EXPECT_FLOAT_EQ(m_list[4].real, 0.1f);
    // Query 44 (test 3): the texts that are set.
    EXPECT_EQ(KrulRuleQuery44(m_starts.of[kPin], &m_list, 3), 2);
    EXPECT_STREQ(m_list[0].text, "bus text");
    EXPECT_STREQ(m_list[1].text, "default text");
    // Query 24: the limit counts, signed; the class's 0xFFFF is 0, which test 1 drops.
    EXPECT_EQ(KrulRuleQuery24(m_starts.of[kRule], &m_list, 1), 1);
    EXPECT_EQ(KrulRuleQuery24(m_starts.of[kRule], &m_list, 2), 2);
    EXPECT_EQ(m_list[0].integer, 3);
    EXPECT_EQ(m_list[1].integer, 0);
    // Query 8 under its own test (5) keeps nothing: the test looks at the integer a text leaves empty.
    EXPECT_EQ(KrulRuleQuery8(m_starts.of[kRule], &m_list, 5), 0);
    EXPECT_EQ(KrulRuleQuery8(m_starts.of[kRule], &m_list, 3), 3);
}

TEST_F(RuleQueriesTest, TheFrameOfEveryQuery)
{
    KrulRuleQuery0(m_starts.of[kRule], &m_list, 7);
    EXPECT_EQ(KrulRuleQuery0(nullptr, &m_list, 7), 0);
    EXPECT_EQ(m_list.Count(), 2);   // a null start leaves the list as it was
    EXPECT_EQ(KrulRuleQuery6(m_starts.of[kPin], &m_list, 7), 0);
    EXPECT_EQ(m_list.Count(), 0);   // any other start empties it first
    EXPECT_EQ(KrulRuleQuery44(m_starts.of[kRule], &m_list, 7), 0);
    EXPECT_EQ(KrulRuleQuery21(m_starts.of[kPair], &m_list, 7), 0);
    // Any other class reads the design rule's value only.
    EXPECT_EQ(KrulRuleQuery4(m_open->ObjectOfId(m_ruleId), &m_list, 7), 1);
    EXPECT_EQ(m_list[0].level, 10);
}

TEST(RuleQueryListTest, GrowsThroughPowersOfTwo)
{
    KrulQueryValueList list;
    std::vector<std::int32_t> capacities;
    for (std::int32_t i = 0; i < 300; ++i) {
        list.At(list.Count());
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::int32_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}));
    EXPECT_EQ(list.Count(), 300);
    EXPECT_EQ(&list.At(-4), &list.At(0));
}

// From a pin whose net rule has W2 = 0.5, a net class of -1.0, an electrical net of 0.2 without pair or bus,
// an electrical-net class of 0.3 and a default of 0.1, query 22 under test 1 keeps four values; a voltage
// only the net class has is kept whatever the test.
TEST_F(RulesMemoryTest, QueriesOverMadeLevels)
{
    KrulNetRule* net = AddNetRule("N");
    auto* pin = Make<KrulPin>("F", "1");
    net->AppendPin(pin);
    net->SetWReal(2, 0.5f);
    auto* netclass = Make<KrulNetclass>("NC");
    netclass->real17 = -1.0f;
    net->SetNetclass(netclass);
    rule->SetElectricalNets(true);
    KrulElectricalNet* enet = net->GetElectricalNet();
    enet->real10 = 0.2f;
    auto* enc = Make<KrulEnetNetclass>("ENC");
    enc->values.e1 = 0.3f;
    enet->SetNetclass(enc);
    rule->defaults.real14 = 0.1f;
    KrulQueryValueList list;
    EXPECT_EQ(KrulRuleQuery22(pin, &list, 1), 4);
    EXPECT_EQ(Levels(list), (std::vector<std::int32_t>{3, 4, 9, 10}));
    EXPECT_FLOAT_EQ(list[0].real, 0.5f);

    const Bytes voltage = BeBytes().U16(1).U16(static_cast<std::uint16_t>(kPropVoltage)).U8(3).U8(0).U32(
        std::bit_cast<std::uint32_t>(-2.0f));
    ReadFrom(voltage, [&](PkArchive& archive) { netclass->GetMutablePropList()->Read(archive); });
    for (std::int32_t test : {0, 1, 2}) {
        EXPECT_EQ(KrulRuleQuery25(net, &list, test), 1);
        EXPECT_EQ(list[0].level, 8);
        EXPECT_FLOAT_EQ(list[0].real, -2.0f);
    }
}

// A net class marked deleted is skipped and the levels beyond it stay; a pin-pair group's value has no level
// of its own (11) and its bus's value follows it with the bus's level (6).
TEST_F(RulesMemoryTest, QueriesSkipDeletedLevelsAndReadGroupBuses)
{
    KrulNetRule* net = AddNetRule("N");
    KrulPinpair* pinpair = AddPinpair(net);
    pinpair->value2 = 2;
    pinpair->value3 = 3;
    net->w[7] = 8;
    auto* netclass = Make<KrulNetclass>("NC");
    netclass->value5 = 5;
    net->SetNetclass(netclass);
    auto* group = AddTo<KrulPinpairGrp>(KrulDsnRule::PinpairGrps, "G");
    group->SetMember(0, pinpair);
    group->value8 = 80;
    group->value9 = 90;
    auto* bus = AddTo<KrulEnetBus>(KrulDsnRule::EnetBuses, "B");
    bus->values.e10 = 13;
    bus->pinpairGroups.InsertPinned(0, group->GetRodEntry());
    rule->defaults.int17 = 17;
    rule->defaults.int23 = 23;

    KrulQueryValueList list;
    EXPECT_EQ(KrulRuleQuery4(pinpair, &list, 1), 5);
    EXPECT_EQ(Levels(list), (std::vector<std::int32_t>{1, 3, 8, 10, 11}));
    delete netclass;
    EXPECT_EQ(KrulRuleQuery4(pinpair, &list, 1), 4);
    EXPECT_EQ(Levels(list), (std::vector<std::int32_t>{1, 3, 10, 11}));
    EXPECT_EQ(list[3].integer, 80);

    EXPECT_EQ(KrulRuleQuery5(pinpair, &list, 1), 4);
    EXPECT_EQ(Levels(list), (std::vector<std::int32_t>{1, 11, 6, 10}));
    EXPECT_EQ(list[2].integer, 13);
    EXPECT_EQ(list[2].source, bus);
}
