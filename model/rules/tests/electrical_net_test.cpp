// Electrical nets and differential pairs: switching electrical nets on gives every net rule one (the nets
// of the root group keep the rules they list; the others get nets of unique names), switching off deletes
// what goes with them; pairs of net rules are made through their electrical nets, with routings and
// differential pin pairs matched component by component; a design rule stored before 901 converts its
// pair data once when it loads.
#include "rules_memory_support.h"
#include "rules_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_pair_links.h"
#include "testing/layout/primitive_builder.h"
#include "testing/layout/rule_images.h"
#include "testing/layout/rules_builder.h"

#include <string>

namespace {

using ElectricalNetTest = RulesMemoryTest;

std::vector<std::string> PairNames(const KrulDsnRule* rule)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < rule->Table(KrulDsnRule::EnetPairs).Count(); ++i)
        if (KrulEnetPair* pair = rule->GetEnetPairAt(i))
            names.emplace_back(pair->Name() ? pair->Name() : "");
    return names;
}

}  // namespace

TEST_F(ElectricalNetTest, SwitchingOnKeepsTheRootGroupsRulesAndNamesTheOthersUniquely)
{
    KrulNetRule* a = AddNetRule("A");
    KrulNetRule* b = AddNetRule("B");
    auto* group = Make<KrulEnetGrp>("root", 0);
    rule->enetRoot.Assign(group);
    KrulElectricalNet* named = group->CreateNet("A", 0);
    named->SetNetRule(0, b);
    rule->SetElectricalNets(true);
    EXPECT_TRUE(rule->ElectricalNetsOn());
    EXPECT_EQ(b->GetElectricalNet(), named);
    ASSERT_NE(a->GetElectricalNet(), nullptr);
    EXPECT_STREQ(a->GetElectricalNet()->Name(), "A_enet");
    EXPECT_EQ(a->GetElectricalNet()->GetNetRule(0), a);
    EXPECT_EQ(group->GetNetCount(), 2);
    rule->SetElectricalNets(true);   // already on: nothing happens
    EXPECT_EQ(group->GetNetCount(), 2);
    EXPECT_EQ(KrulUniqueEnetName(rule, "A"), "A_enet_enet");
    EXPECT_EQ(KrulUniqueEnetName(rule, "C"), "C");
}

TEST_F(ElectricalNetTest, TheFirstElectricalNetLeavesNoMessage)
{
    AddNetRule("N");
    EXPECT_EQ(rule->CreateElectricalNet("X", 1), nullptr);   // switched off
    rule->SetElectricalNets(true);
    ASSERT_NE(rule->GetEnetRoot(), nullptr);
    EXPECT_EQ(KErrorStack::Top(), -1);
    EXPECT_EQ(rule->CreateElectricalNet("N", 1), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityStatus);
}

TEST_F(ElectricalNetTest, GroupsCreateNetsOfDistinctNames)
{
    auto* group = Make<KrulEnetGrp>("G", 4);
    ASSERT_NE(group->CreateNet("A", 0), nullptr);
    EXPECT_EQ(group->CreateNet("A", 0), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    EXPECT_EQ(group->CreateNet(nullptr, 0), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    EXPECT_EQ(group->GetNetCount(), 1);
    EXPECT_EQ(group->FindNet("a"), nullptr);
    EXPECT_EQ(group->GetNet(1), nullptr);
    KrulElectricalNet* net = group->FindNet("A");
    KrulNetRule* rule3 = AddNetRule("R");
    net->SetNetRule(3, rule3);
    EXPECT_EQ(net->NetRuleCount(), 4);
    EXPECT_EQ(net->netRules.EntryAt(0), nullptr);
    EXPECT_EQ(rule3->enetCount, 1);
    EXPECT_EQ(net->DeletePinpair(0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotFound);
}

TEST_F(ElectricalNetTest, PairsAreMadeThroughTheElectricalNets)
{
    KrulNetRule* a = AddNetRule("A");
    KrulNetRule* b = AddNetRule("B");
    EXPECT_EQ(rule->CreateEnetPair("P"), nullptr);   // switched off: no pair, no message
    EXPECT_EQ(KErrorStack::Top(), -1);
    EXPECT_EQ(rule->PairNetRules(a, b), nullptr);     // no electrical nets yet
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    rule->SetElectricalNets(true);
    KrulEnetPair* pair = rule->PairNetRules(b, a);
    ASSERT_NE(pair, nullptr);
    EXPECT_STREQ(pair->Name(), "B-A");
    EXPECT_EQ(pair->GetNet(0), b->GetElectricalNet());
    EXPECT_EQ(a->GetElectricalNet()->GetPair(), pair);
    ASSERT_NE(pair->GetRouting(0), nullptr);
    EXPECT_EQ(pair->GetRouting(0)->GetEnd(0), b);   // the rule of net 0 first
    EXPECT_EQ(rule->PairNetRules(a, b), nullptr);   // routed already
    EXPECT_EQ(rule->PairNetRules(a, nullptr), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);

    // Two rules of one electrical net N make a pair named N whose ends are both N.
    KrulNetRule* c = AddNetRule("C");
    KrulNetRule* d = AddNetRule("D");
    KrulElectricalNet* n = rule->CreateElectricalNet("N", 2);
    n->SetNetRule(0, c);
    n->SetNetRule(1, d);
    c->SetElectricalNet(n);
    d->SetElectricalNet(n);
    KrulEnetPair* same = rule->PairNetRules(c, d);
    ASSERT_NE(same, nullptr);
    EXPECT_STREQ(same->Name(), "N");
    EXPECT_EQ(same->GetNet(0), n);
    EXPECT_EQ(same->GetNet(1), n);
    EXPECT_EQ(rule->CreateEnetPair("N"), nullptr);
    EXPECT_EQ(rule->FindEnetPair("N"), same);

    // Routings fill the first empty slot.
    auto* e = AddNetRule("E");
    ASSERT_NE(pair->AddRouting(a, e), nullptr);
    EXPECT_EQ(pair->AddRouting(e, a), nullptr);
    EXPECT_EQ(pair->DeleteRouting(0), 1);
    EXPECT_EQ(pair->DeleteRouting(0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotFound);
    KrulEnetDiffpairrouting* again = pair->AddRouting(b, e);
    EXPECT_EQ(pair->GetRouting(0), again);
}

TEST_F(ElectricalNetTest, SwitchingOffDeletesPairsBusesAndTheRootGroup)
{
    KrulNetRule* a = AddNetRule("A");
    KrulNetRule* b = AddNetRule("B");
    rule->SetElectricalNets(true);
    KrulEnetPair* pair = rule->PairNetRules(a, b);
    ASSERT_NE(pair, nullptr);
    AddTo<KrulEnetBus>(KrulDsnRule::EnetBuses, "BUS");
    const std::vector<PkRodEntry*> entries{pair->GetRodEntry(), rule->GetEnetRoot()->GetRodEntry(),
                                           rule->GetEnetBusAt(0)->GetRodEntry()};
    rule->SetElectricalNets(false);
    EXPECT_FALSE(rule->ElectricalNetsOn());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(Deleted(entries[i])) << i;
    EXPECT_EQ(rule->Table(KrulDsnRule::EnetPairs).Count(), 1);
    EXPECT_EQ(rule->GetEnetBusCount(), 1);
    EXPECT_TRUE(rule->enetRoot.IsNull());
    EXPECT_EQ(a->GetElectricalNet(), nullptr);   // its electrical net went with the root group
}

// Nets A (U1, U2, U2) and B (U1, U2, U3): the pins on U1 are paired; U2 is skipped (twice on A); two pins
// stay unpaired on each side, so no single leftover pin is paired. The demo's SIG1 and SIG2 pair on U1 and
// then their single leftover pins.
TEST_F(RulesFileTest, DifferentialPinPairsMatchComponentByComponent)
{
    Build([&](LayoutDbBuilder& builder) {
        TstRulePlan plan;
        plan.comps = {{"U1", 4}, {"U2", 4}, {"U3", 4}};
        plan.nets = {{"A", {{"U1", 1}, {"U2", 1}, {"U2", 2}}, ""}, {"B", {{"U1", 2}, {"U2", 3}, {"U3", 1}}, ""}};
        plan.pairs = {{"A", "B"}};
        plan.everyClass = false;
        const TstRuleDesign design = TstAddRuleDesign(builder.Base(), plan);
        ASSERT_EQ(design.pairs.size(), 1u);
        KrulEnetPair* pair = design.pairs[0];
        ASSERT_EQ(pair->diffPinpairs.Count(), 1);
        KrulEnetDiffpinpair* matched = pair->GetDiffPinpair(0);
        EXPECT_EQ(matched->GetEnd(0), design.netRules.at("A")->GetFirstPin());
        EXPECT_EQ(matched->GetEnd(1), design.netRules.at("B")->GetFirstPin());
        EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);   // no single leftover pin

        const TstRuleDesign demo = TstAddRuleDesign(builder.Base(), TstDemoRulePlan());
        ASSERT_EQ(demo.pairs.size(), 1u);
        EXPECT_EQ(demo.pairs[0]->diffPinpairs.Count(), 2);
        EXPECT_EQ(demo.pairs[0]->GetDiffPinpair(1)->GetEnd(0), demo.netRules.at("SIG1")->GetLastPin());
        EXPECT_EQ(demo.pairs[0]->GetDiffPinpair(1)->GetEnd(1), demo.netRules.at("SIG2")->GetLastPin());
    });
}

// A design rule stored at 900 converts once when it loads: electrical nets are switched on when the root
// group holds any, pin pairs learn their owners, a net-rule group flagged as a pair becomes a pair named
// after it, and net rules that name their partner in "pairNetName" are paired, mutual ones at once and the
// others after the walk. One stored at 901 is left as it was stored.
TEST_F(RulesFileTest, DesignRulesBefore901ConvertTheirPairsOnce)
{
    for (const std::int32_t version : {900, 901}) {
        SCOPED_TRACE(version);
        std::int32_t ruleId = -1;
        std::int32_t pinpairId = -1;
        std::int32_t pId = -1;
        Build([&](LayoutDbBuilder& builder) {
            TstRulePlan plan;
            plan.comps = {{"U1", 8}};
            for (const char* name : {"P", "Q", "R", "S", "X", "Y"})
                plan.nets.push_back({name, {{"U1", int(plan.nets.size()) + 1}}, ""});
            plan.nets[0].pins.push_back({"U1", 8});
            plan.everyClass = false;
            TstRuleDesign design = TstAddRuleDesign(builder.Base(), plan);
            KrulDsnRule* rule = design.rule;
            design.netRules["P"]->SetProp(kPropPairNetName, "Q", false);
            design.netRules["Q"]->SetProp(kPropPairNetName, "P", false);
            design.netRules["R"]->SetProp(kPropPairNetName, "S", false);
            auto* group = builder.Base().Create<KrulNetRuleGrp>("G");
            group->flags = 2;
            group->value9 = 19;
            group->value10 = 12;
            group->SetMember(0, design.netRules["X"]);
            group->SetMember(2, design.netRules["Y"]);
            KrulSetItem(rule->Table(KrulDsnRule::NetRuleGrps), 1, group);
            rule->flags &= static_cast<std::uint16_t>(~KrulDsnRule::kElectricalNetsFlag);
            KrulPinpair* pinpair = design.netRules["P"]->GetPinpair(0);
            pinpair->SetOwner(nullptr);
            ruleId = rule->GetId();
            pinpairId = pinpair->GetId();
            pId = design.netRules["P"]->GetId();
            builder.Flush();
            TstRewriteAsVersion(builder, *rule, version, TstRuleImageBefore(*rule, version));
        }, true);
        auto* rule = Object<KrulDsnRule>(ruleId);
        ASSERT_NE(rule, nullptr);
        if (version == 901) {
            EXPECT_FALSE(rule->ElectricalNetsOn());
            EXPECT_TRUE(PairNames(rule).empty());
            EXPECT_EQ(Object<KrulPinpair>(pinpairId)->GetOwner(), nullptr);
            continue;
        }
        EXPECT_TRUE(rule->ElectricalNetsOn());
        EXPECT_EQ(PairNames(rule), (std::vector<std::string>{"G", "P-Q", "R-S"}));
        KrulEnetPair* fromGroup = rule->GetEnetPairAt(0);
        EXPECT_EQ(fromGroup->value19, 19);
        EXPECT_EQ(fromGroup->values.e5, 12);
        EXPECT_EQ(Object<KrulPinpair>(pinpairId)->GetOwner(), Object<KrulNetRule>(pId));
        EXPECT_TRUE(Modified(ruleId));
    }
}

// A damaged root that names the design rule as its netlist leads the conversions of a design rule of 900
// back to the design rule while it loads: the load ends with the store's fault for the damaged data.
TEST_F(RulesFileTest, ConversionsThatLeadBackToTheLoadingDesignRuleStop)
{
    std::int32_t ruleId = -1;
    Build([&](LayoutDbBuilder& builder) {
        TstRulePlan plan;
        plan.nets = {{"P", {}, ""}, {"Q", {}, ""}};
        plan.everyClass = false;
        TstRuleDesign design = TstAddRuleDesign(builder.Base(), plan);
        design.netRules["P"]->SetProp(kPropPairNetName, "Q", false);
        design.netRules["Q"]->SetProp(kPropPairNetName, "P", false);
        design.root->SetMember(KrulContainer::Netlist, design.rule);
        ruleId = design.rule->GetId();
        builder.Flush();
        TstRewriteAsVersion(builder, *design.rule, 900, TstRuleImageBefore(*design.rule, 900));
    }, true);
    try {
        m_open->ObjectOfId(ruleId);
    } catch (const PkException&) {
        // The store's fault for the damaged image.
    }
    EXPECT_TRUE(m_open->IsDamaged());
}
