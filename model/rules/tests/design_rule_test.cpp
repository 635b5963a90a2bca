// The design rule's tables: deleting an object first unhooks it from every user (so that no reference to a
// deleted object is left and the use counts fall back), whole-table deletions keep the counts, resetting
// deletes everything it owns; net rules and rule units leave the groups, electrical nets and stacks that
// list them.
#include "rules_memory_support.h"

#include "model/layout/klay_messages.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_unit.h"
#include "model/rules/krul_trc_rule_stk.h"

namespace {

using DesignRuleTest = RulesMemoryTest;

}  // namespace

// The stack is named through five kinds of slot: a net rule's first and second trace rule stack, a
// pin pair's rule reference, a net class and a default. The deletion has to clear each of them,
// since a slot left alone would point at a deleted object.
TEST_F(DesignRuleTest, DeletingATraceRuleStackUnhooksEveryUser)
{
    auto* stack = AddTo<KrulTrcRuleStk>(KrulDsnRule::TrcRuleStks, "T");
    KrulNetRule* a = AddNetRule("A");
    KrulNetRule* b = AddNetRule("B");
    a->SetTraceRuleStack(stack);
    b->SetSecondTraceRuleStack(stack);
    KrulPinpair* pinpair = AddPinpair(a);
    pinpair->SetRuleRef(stack);
    auto* netclass = AddTo<KrulNetclass>(KrulDsnRule::Netclasses, "NC");
    netclass->SetTraceRuleStack(stack);
    rule->defaults.trcRuleStk2.Assign(stack);
    // One count covers both slots of a net rule, so A through its first and B through its second
    // give 2. The pin pair and the net class have counts of their own, and the default adds to
    // none of the three.
    EXPECT_EQ(stack->netRuleCount, 2);
    EXPECT_EQ(stack->pinpairCount, 1);
    EXPECT_EQ(stack->netclassCount, 1);
    // Fetched before the deletion, because the stack itself can no longer be asked for it
    // afterwards.
    PkRodEntry* entry = stack->GetRodEntry();

    EXPECT_EQ(rule->DeleteTrcRuleStkAt(0), 1);
    EXPECT_TRUE(Deleted(entry));
    EXPECT_EQ(a->GetTraceRuleStack(), nullptr);
    EXPECT_EQ(b->GetSecondTraceRuleStack(), nullptr);
    EXPECT_EQ(pinpair->GetRuleRef(), nullptr);
    EXPECT_EQ(netclass->GetTraceRuleStack(), nullptr);
    EXPECT_TRUE(rule->defaults.trcRuleStk2.IsNull());
    EXPECT_EQ(rule->Table(KrulDsnRule::TrcRuleStks).Count(), 1);   // the item stays, null
    EXPECT_EQ(rule->Table(KrulDsnRule::TrcRuleStks).EntryAt(0), nullptr);

    // An empty item, and an index past the count.
    EXPECT_EQ(rule->DeleteTrcRuleStkAt(0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotFound);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityStatus);
    // The table still counts 1 item, so index 0 is a valid but empty place (not found) while index
    // 5 lies outside (bad argument). Both return 0.
    EXPECT_EQ(rule->DeleteTrcRuleStkAt(5), 0);
    EXPECT_EQ(KErrorStack::CodeAt(1), KlayMsgBadArgument);
}

TEST_F(DesignRuleTest, DeletingADesignRuleStackUnhooksItsOwnersAndTheDefaults)
{
    auto* stack = AddTo<KrulDsnRuleStk>(KrulDsnRule::DsnRuleStks, "D", std::uint16_t{1});
    KrulNetRule* net = AddNetRule("N");
    net->SetDesignRuleStack(stack);
    auto* group = AddTo<KrulNetRuleGrp>(KrulDsnRule::NetRuleGrps, "G");
    group->SetOwner(stack);
    auto* groups = AddTo<KrulNetRuleGrpGrp>(KrulDsnRule::NetRuleGrpGrps, "GG");
    groups->SetOwner(stack);
    rule->defaults.dsnRuleStk1.Assign(stack);
    // Index 2 rather than 0, so that the deletion must look past the first element of the array of
    // defaults.
    rule->defaults.dsnRuleStks26to28[2].Assign(stack);
    // Each kind of owner has its own count. The two defaults assigned above appear in none of
    // them.
    EXPECT_EQ(stack->netRuleCount, 1);
    EXPECT_EQ(stack->netRuleGrpCount, 1);
    EXPECT_EQ(stack->netRuleGrpGrpCount, 1);

    EXPECT_EQ(rule->DeleteDsnRuleStkAt(0), 1);
    EXPECT_EQ(net->GetDesignRuleStack(), nullptr);
    EXPECT_EQ(group->GetOwner(), nullptr);
    EXPECT_EQ(groups->GetOwner(), nullptr);
    EXPECT_TRUE(rule->defaults.dsnRuleStk1.IsNull());
    EXPECT_TRUE(rule->defaults.dsnRuleStks26to28[2].IsNull());
}

TEST_F(DesignRuleTest, GroupsLeaveTheirGroupsOfGroupsAndWholeTablesKeepTheirCounts)
{
    auto* a = AddTo<KrulPinpairGrp>(KrulDsnRule::PinpairGrps, "A");
    auto* b = AddTo<KrulPinpairGrp>(KrulDsnRule::PinpairGrps, "B");
    auto* outer = AddTo<KrulPinpairGrpGrp>(KrulDsnRule::PinpairGrpGrps, "O");
    outer->SetMember(0, a);
    outer->SetMember(1, b);
    // Membership is counted on the member: putting A into the outer group raised its count to 1.
    EXPECT_EQ(a->groupCount, 1);
    EXPECT_EQ(rule->DeleteAllPinpairGrps(), 1);
    // The two items turn null in place, so the indexes of the table stay as they were. The outer
    // group likewise keeps its two member places and only loses what they named.
    EXPECT_EQ(rule->Table(KrulDsnRule::PinpairGrps).Count(), 2);
    EXPECT_EQ(rule->Table(KrulDsnRule::PinpairGrps).EntryAt(0), nullptr);
    EXPECT_EQ(rule->Table(KrulDsnRule::PinpairGrps).EntryAt(1), nullptr);
    EXPECT_EQ(outer->members.EntryAt(0), nullptr);
    EXPECT_EQ(outer->members.EntryAt(1), nullptr);

    auto* group = AddTo<KrulNetRuleGrp>(KrulDsnRule::NetRuleGrps, "G");
    auto* groups = AddTo<KrulNetRuleGrpGrp>(KrulDsnRule::NetRuleGrpGrps, "GG");
    groups->SetMember(0, group);
    // The single deletion must unhook a group from its group of groups just as the whole-table
    // deletion does.
    EXPECT_EQ(rule->DeleteNetRuleGrpAt(0), 1);
    EXPECT_EQ(groups->GetMember(0), nullptr);
}

TEST_F(DesignRuleTest, ResettingDeletesEverythingOwned)
{
    EXPECT_EQ(rule->ResetTables(), 1);   // all empty: nothing to delete

    auto* stack = AddTo<KrulTrcRuleStk>(KrulDsnRule::TrcRuleStks, "T");
    auto* group = AddTo<KrulNetRuleGrp>(KrulDsnRule::NetRuleGrps, "G1");
    // This second group is there for the count: after the first reset the table must still hold 2
    // items, with the one at index 1 null.
    AddTo<KrulNetRuleGrp>(KrulDsnRule::NetRuleGrps, "G2");
    auto* netclass = AddTo<KrulNetclass>(KrulDsnRule::Netclasses, "NC");
    KrulNetRule* net = AddNetRule("N");
    net->SetTraceRuleStack(stack);
    // Rule units are kept in a dictionary instead of a table, and the stack put into owned8 below
    // is in neither, so the reset has to reach three kinds of storage.
    auto* unit = Make<KrulRuleUnit>("U");
    rule->RuleUnitDict()->Insert(unit);
    auto* owned = Make<KrulTrcRuleStk>("owned");
    KrulSetItem(rule->owned8, 0, owned);
    // Collected while the objects still exist; after the reset only these entries can tell whether
    // each object was deleted.
    const std::vector<PkRodEntry*> entries{stack->GetRodEntry(), group->GetRodEntry(), netclass->GetRodEntry(),
                                           net->GetRodEntry(), unit->GetRodEntry(), owned->GetRodEntry()};

    // Without a root electrical-net group the net-rule groups keep their count, their items null.
    EXPECT_EQ(rule->ResetTables(), 1);
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(Deleted(entry));
    EXPECT_EQ(rule->Table(KrulDsnRule::NetRuleGrps).Count(), 2);
    EXPECT_EQ(rule->Table(KrulDsnRule::NetRuleGrps).EntryAt(1), nullptr);
    // Unlike a deletion by index, which leaves a null item, the reset brings these tables down to
    // a count of 0.
    for (KrulDsnRule::TableId table : {KrulDsnRule::TrcRuleStks, KrulDsnRule::Netclasses})
        EXPECT_EQ(rule->Table(table).Count(), 0);
    EXPECT_EQ(rule->owned8.Count(), 0);
    EXPECT_EQ(rule->NetRuleDict()->EntryCount(), 0);
    EXPECT_EQ(rule->RuleUnitDict()->EntryCount(), 0);

    // With one, they are emptied too.
    AddNetRule("M");
    // Switching on creates the root group that the second reset needs. The net rule M is new
    // because the first reset emptied the dictionary.
    rule->SetElectricalNets(true);
    ASSERT_NE(rule->GetEnetRoot(), nullptr);
    EXPECT_EQ(rule->ResetTables(), 1);
    // The 2 null items left by the first reset are gone now. The root group is deleted by the same
    // call, although its presence decided that the table is emptied.
    EXPECT_EQ(rule->Table(KrulDsnRule::NetRuleGrps).Count(), 0);
    EXPECT_EQ(rule->GetEnetRoot(), nullptr);
}

TEST_F(DesignRuleTest, DeletingANetRuleTakesItOutOfItsGroupsAndElectricalNets)
{
    KrulNetRule* net = AddNetRule("N");
    KrulPinpair* pinpair = AddPinpair(net);
    auto* group = AddTo<KrulNetRuleGrp>(KrulDsnRule::NetRuleGrps, "G");
    group->SetMember(0, net);
    auto* pinpairs = AddTo<KrulPinpairGrp>(KrulDsnRule::PinpairGrps, "P");
    pinpairs->SetMember(0, pinpair);
    // Switched on after the net rule exists, so that the rule is given an electrical net whose
    // list can be checked below.
    rule->SetElectricalNets(true);
    KrulElectricalNet* enet = net->GetElectricalNet();
    ASSERT_NE(enet, nullptr);
    EXPECT_EQ(net->groupCount, 1);
    EXPECT_EQ(net->enetCount, 1);
    PkRodEntry* pinpairEntry = pinpair->GetRodEntry();

    // The deletion works in both directions: it takes the net rule out of what lists it, and it
    // deletes the pin pair the rule has, which must first leave its own group.
    EXPECT_EQ(rule->DeleteNetRule(net), 1);
    EXPECT_EQ(group->members.EntryAt(0), nullptr);
    // The electrical net survives its only net rule; its place 0 stays and becomes null.
    EXPECT_EQ(enet->netRules.EntryAt(0), nullptr);
    EXPECT_EQ(pinpairs->members.EntryAt(0), nullptr);   // its pin pair left the pin-pair group
    EXPECT_TRUE(Deleted(pinpairEntry));
    EXPECT_EQ(rule->NetRuleDict()->Find("N"), nullptr);
    EXPECT_EQ(rule->DeleteNetRule(nullptr), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
}

TEST_F(DesignRuleTest, DroppingARuleUnitClearsTheStacksThatNameIt)
{
    auto* unit = Make<KrulRuleUnit>("U");
    rule->RuleUnitDict()->Insert(unit);
    // The number is how many rule-unit places the stack has, here 0 to 2. Place 1 stays empty, so
    // clearing must not stop at the first match or at a gap.
    auto* stack = AddTo<KrulDsnRuleStk>(KrulDsnRule::DsnRuleStks, "D", std::uint16_t{3});
    stack->SetRuleUnit(0, unit);
    stack->SetRuleUnit(2, unit);
    // Uses are counted per place, not per stack, so one stack naming the unit twice gives 2.
    EXPECT_EQ(unit->useCount, 2);
    EXPECT_EQ(rule->DropRuleUnit(unit), 1);
    EXPECT_EQ(stack->GetRuleUnit(0), nullptr);
    EXPECT_EQ(stack->GetRuleUnit(2), nullptr);
    EXPECT_EQ(rule->RuleUnitDict()->EntryCount(), 0);
}

TEST_F(DesignRuleTest, DesignRuleStackEntriesCountTheirUnits)
{
    auto* unit = Make<KrulRuleUnit>("U");
    auto* stack = Make<KrulDsnRuleStk>("D", std::uint16_t{1});
    EXPECT_EQ(stack->SetRuleUnit(0, unit), 1);
    EXPECT_EQ(stack->SetRuleUnit(0, unit), 1);   // the same unit again: the count stays
    EXPECT_EQ(unit->useCount, 1);
    // With one place only index 0 is valid. The refused call must leave the unit's count alone.
    EXPECT_EQ(stack->SetRuleUnit(1, unit), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    // A stack without places refuses even index 0, returning null with a message.
    auto* empty = Make<KrulDsnRuleStk>("E", std::uint16_t{0});
    EXPECT_EQ(empty->GetRuleUnit(0), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    // With no places the image is the name followed by four 16-bit zeros. The cast lets the byte
    // builder be compared as plain bytes.
    EXPECT_EQ(TstImageOf(*empty), static_cast<const Bytes&>(BeBytes().Text("E").U16(0).U16(0).U16(0).U16(0)));
}
