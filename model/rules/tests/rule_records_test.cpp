// The small rule records and their counts: pin pairs count in their pins and stacks, groups in their
// members and owners; rule units and name-item clearances leave their empty entries out of what they
// write without changing themselves; the via pitch's value block, the trace-rule record array, the grid
// definitions and other kept records; the rule properties read as numbers, texts and codes.
#include "rules_memory_support.h"

#include "model/layout/klay_messages.h"
#include "model/rules/krul_clearances.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_enet_path.h"
#include "model/rules/krul_grid_def.h"
#include "model/rules/krul_material_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_query_value.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_props.h"
#include "model/rules/krul_rule_unit.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "model/rules/krul_via_pitch.h"
#include "rules_test_support.h"

#include <cmath>
#include <limits>

namespace {

using RuleRecordsTest = RulesMemoryTest;

// Builds the stored bytes of the rule unit "RU" up to its clearance lists, so the tests below
// append only the lists. It must match the unit they fill: 2 * 238 table words, then the name, and
// 7 for value7. A change to the stored order has to be made here as well.
BeBytes RuleUnitHead()
{
    BeBytes b;
    b.I32(-1);
    for (int i = 0; i < 2 * 238; ++i)
        b.U32(static_cast<std::uint32_t>(i * 0x01010101u));
    return b.Text("RU").U32(0).U32(0).U16(7).U16(0);
}

}  // namespace

// A pin pair holds a count in each pin and stack it refers to. Setting another pin moves the count
// from the old pin to the new one, and deleting the pair gives back whatever it still holds.
TEST_F(RuleRecordsTest, PinPairsCountInTheirPinsAndStacks)
{
    auto* a = Make<KrulPin>("F", "1");
    auto* b = Make<KrulPin>("F", "2");
    auto* pinpair = Make<KrulPinpair>();
    EXPECT_EQ(pinpair->SetPin(0, a), 1);
    EXPECT_EQ(a->pinpairCount, 1);
    EXPECT_EQ(pinpair->SetPin(0, b), 1);
    EXPECT_EQ(a->pinpairCount, 0);
    EXPECT_EQ(b->pinpairCount, 1);
    EXPECT_EQ(pinpair->SetPin(0, b), 1);   // the same pin again: counts as they were
    EXPECT_EQ(b->pinpairCount, 1);
    // A pin pair has places 0 and 1 only. Place 2 returns 0, leaves KlayMsgBadArgument on the
    // error stack and must not touch the pin's count.
    EXPECT_EQ(pinpair->SetPin(2, a), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    EXPECT_EQ(a->pinpairCount, 0);
    EXPECT_EQ(pinpair->GetPin(2), nullptr);

    auto* stack = Make<KrulTrcRuleStk>("T");
    pinpair->SetRuleRef(stack);
    EXPECT_EQ(stack->pinpairCount, 1);
    // At this point the pair still holds b in place 0 and the stack, so one delete has to bring
    // both counts down to 0.
    delete pinpair;
    EXPECT_EQ(stack->pinpairCount, 0);
    EXPECT_EQ(b->pinpairCount, 0);

    // flags and value13 are set to non-zero values first, so the zeros below show that this
    // class's accessors do not hand out those fields. Without pins there is also no way to a net
    // rule, hence the null.
    auto* enet = Make<KrulEnetPinpair>();
    enet->flags = 1;
    enet->value13 = 5;
    EXPECT_EQ(enet->IsEnetPinpair(), 1);
    EXPECT_EQ(enet->GetFlag(), 0);
    EXPECT_EQ(enet->GetValue(), 0);
    EXPECT_EQ(enet->FindNetRule(rule), nullptr);
}

// Putting another pin pair in a member's place moves the group count and, if the old one was
// current, also clears the current member and its value. Otherwise the group would keep pointing
// at a pin pair it no longer contains.
TEST_F(RuleRecordsTest, PinPairGroupsCountTheirMembersAndKeepTheirCurrentOne)
{
    KrulNetRule* net = AddNetRule("N");
    KrulPinpair* p = AddPinpair(net);
    KrulPinpair* q = AddPinpair(net);
    auto* group = AddTo<KrulPinpairGrp>(KrulDsnRule::PinpairGrps, "G");
    group->SetMember(0, p);
    group->SetCurrent(p, 42);
    group->SetMember(0, p);   // the same pin pair: the current one stays
    EXPECT_EQ(group->GetCurrent(), p);
    EXPECT_EQ(p->groupCount, 1);
    group->SetMember(0, q);
    EXPECT_EQ(group->GetCurrent(), nullptr);
    EXPECT_EQ(group->currentValue, 0);
    EXPECT_EQ(p->groupCount, 0);
    EXPECT_EQ(q->groupCount, 1);
    // The net rule is found by way of the pin pair itself; being a member of the group plays no
    // part in it.
    EXPECT_EQ(q->FindNetRule(rule), net);

    // The returned count belongs to the one call: p gives 0 although the same vector was just used
    // for q, which gave 1.
    std::vector<KrulPinpairGrp*> groups;
    EXPECT_EQ(q->CollectGroups(&groups), 1);
    EXPECT_EQ(p->CollectGroups(&groups), 0);
    auto* pair = Make<KrulEnetPair>("P");
    auto* member = Make<KrulDiffPairPinpair>(pair, p, nullptr);
    KrulSetItem(group->pairMembers, 0, member);
    EXPECT_EQ(p->CollectGroups(&groups), 1);   // through a pair member
    // The current member may also be a pair member. Clearing place 1, which is empty, returns 0
    // and changes nothing; clearing place 0 returns 1 and drops the current member with it.
    group->SetCurrent(member, 7);
    EXPECT_EQ(group->ClearPairMember(1), 0);
    EXPECT_EQ(group->ClearPairMember(0), 1);
    EXPECT_EQ(group->GetCurrent(), nullptr);
    EXPECT_EQ(member->IsConsistent(), 0);   // the pin pairs lead to no pair

    auto* bus = AddTo<KrulEnetBus>(KrulDsnRule::EnetBuses, "B");
    EXPECT_EQ(group->FindEnetBus(), nullptr);
    // The group is not told about its bus here; FindEnetBus gets its answer from the entry in the
    // bus's own pinpairGroups list.
    bus->pinpairGroups.InsertPinned(0, group->GetRodEntry());
    EXPECT_EQ(group->FindEnetBus(), bus);

    // Place 1 is filled while place 0 stays empty, so deleting the outer group must cope with a
    // gap and still give back the one count.
    auto* outer = Make<KrulPinpairGrpGrp>("O");
    outer->SetMember(1, group);
    EXPECT_EQ(group->groupCount, 1);
    delete outer;
    EXPECT_EQ(group->groupCount, 0);
}

// A group counts in one owner at a time: a second SetOwner takes the count from the first stack,
// and a null owner takes it from the last. Members are counted by place, not by rule, so one rule
// may count several times.
TEST_F(RuleRecordsTest, NetRuleGroupsCountInTheirStacksAndRules)
{
    auto* a = Make<KrulDsnRuleStk>("A", std::uint16_t{0});
    auto* b = Make<KrulDsnRuleStk>("B", std::uint16_t{0});
    auto* group = Make<KrulNetRuleGrp>("G");
    group->SetOwner(a);
    group->SetOwner(b);
    EXPECT_EQ(a->netRuleGrpCount, 0);
    EXPECT_EQ(b->netRuleGrpCount, 1);
    group->SetOwner(nullptr);
    EXPECT_EQ(b->netRuleGrpCount, 0);
    KrulNetRule* x = AddNetRule("X");
    group->SetMember(0, x);
    group->SetMember(1, x);
    // Setting place 5 stretches the list to 6 places and leaves 2, 3 and 4 null. X sits in places
    // 0, 1 and 5, so its count is 3, and deleting the group must give back all three.
    group->SetMember(5, x);
    EXPECT_EQ(group->MemberCount(), 6);
    EXPECT_EQ(group->members.EntryAt(3), nullptr);
    EXPECT_EQ(x->groupCount, 3);
    EXPECT_EQ(group->GetMember(6), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    // GetFlag1 looks at the bit of value 2 alone: flags 2 gives 1, and flags 1 gives 0.
    group->flags = 2;
    EXPECT_EQ(group->GetFlag1(), 1);
    group->flags = 1;
    EXPECT_EQ(group->GetFlag1(), 0);
    delete group;
    EXPECT_EQ(x->groupCount, 0);
    EXPECT_EQ(TstImageOf(*Make<KrulNetRuleGrp>("E")),
              static_cast<const Bytes&>(BeBytes().U16(0).I32(-1).U32(0).U32(0).U32(0).U32(0).U32(0).I32(0).I32(0)
                                            .I32(0).Text("E").I32(0).U16(0).U16(0)));
}

// A net rule has two stack places that count separately, so the same stack in both counts 2.
// Deleting the net rule gives back the count of a place that is still set.
TEST_F(RuleRecordsTest, NetRulesCountTheirStacks)
{
    KrulNetRule* net = AddNetRule("N");
    auto* stack = Make<KrulTrcRuleStk>("T");
    net->SetTraceRuleStack(stack);
    net->SetSecondTraceRuleStack(stack);
    EXPECT_EQ(stack->netRuleCount, 2);
    net->SetTraceRuleStack(nullptr);
    net->SetSecondTraceRuleStack(nullptr);
    EXPECT_EQ(stack->netRuleCount, 0);
    net->SetTraceRuleStack(stack);
    delete net;
    EXPECT_EQ(stack->netRuleCount, 0);
    // Two stored values are special: 0 decodes to -1 and 0xFFFF to 0, which lets a limit of zero
    // be told from a stored 0. A value such as 7 decodes to itself.
    const std::vector<std::pair<std::uint16_t, std::int32_t>> limits{{0, -1}, {0xFFFF, 0}, {7, 7}};
    for (const auto& [stored, decoded] : limits)
        EXPECT_EQ(KrulDecodeLimitCount(stored), decoded);
}

// A rule unit leaves its empty clearances out of what it writes and keeps them in memory.
TEST_F(RuleRecordsTest, RuleUnitsWriteWithoutTheirEmptyClearances)
{
    auto* unit = Make<KrulRuleUnit>("RU");
    unit->value7 = 7;
    // The running number i goes through the first table and then the second: i = 240 lands in
    // tables[1][2]. RuleUnitHead writes its words in the same order.
    for (int i = 0; i < 2 * 238; ++i)
        unit->tables[i / 238][i % 238] = static_cast<std::uint32_t>(i * 0x01010101u);
    EXPECT_EQ(TstImageOf(*unit), static_cast<const Bytes&>(BeBytes().Raw(RuleUnitHead()).U32(0).U32(0).U32(0).U32(0)
                                                               .U32(0).U32(0)));
    // The empty entry, value -1, is put between two that are kept, so the image shows that leaving
    // it out changes the written count from 3 to 2 and keeps the order 5, 7.
    for (std::int32_t value : {5, -1, 7}) {
        KrulNameNameClearance clearance;
        clearance.first.AssignText("A");
        clearance.value = value;
        KrulInsertClearance(unit->nameNames[0], unit->nameNames[0].Count(), clearance);
    }
    KrulNameItemClearance unnamed;
    KrulInsertClearance(unit->nameItems[1][0], 0, unnamed);
    // Place 3 lies beyond the end of a list of one entry, so the insertion is refused with 0 and
    // the count stays 1.
    EXPECT_EQ(KrulInsertClearance(unit->nameItems[1][0], 3, unnamed), 0);
    // Each of the six lists starts with the number of entries really written. The first has 2, and
    // the list holding only the unnamed clearance writes 0, just like an untouched one.
    EXPECT_EQ(TstImageOf(*unit), static_cast<const Bytes&>(BeBytes().Raw(RuleUnitHead()).U32(2).Text("A").U16(0).I32(5)
                                                               .Text("A").U16(0).I32(7).U32(0).U32(0).U32(0).U32(0)
                                                               .U32(0)));
    EXPECT_EQ(unit->nameNames[0].Count(), 3);
    EXPECT_EQ(unit->nameItems[1][0].Count(), 1);

    // The 238 words of each table come back bit for bit.
    Bytes stored = BeBytes().Raw(RuleUnitHead()).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    ReadFrom(stored, [&](PkArchive& archive) {
        KrulRuleUnit loaded(archive);
        // Word 237 of the second table is number 238 + 237 = 475, the last of all, so a table read
        // short or shifted shows up here.
        EXPECT_EQ(loaded.tables[1][237], 475u * 0x01010101u);
        EXPECT_EQ(TstImageOf(loaded), stored);
        loaded.ReleaseMembers();
    });
}

// Kinds and values are parallel arrays, and an entry is left out of both only if its kind is 0 and
// its value is -1. Of (3, 10), (0, -1) and (0, 4) the middle one goes, leaving kinds 3, 0 and
// values 10, 4.
TEST_F(RuleRecordsTest, NameItemClearancesWriteWithoutTheirEmptyEntries)
{
    auto* clearance = Make<KrulNameItemClr>();
    clearance->clearance.name.AssignText("N");
    for (auto [kind, value] : std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 10}, {0, -1}, {0, 4}}) {
        clearance->clearance.kinds.SetAt(static_cast<std::uint16_t>(clearance->clearance.kinds.Count()),
                                         KlayWordArray::FromValue(kind));
        clearance->clearance.values.SetAt(static_cast<std::uint16_t>(clearance->clearance.values.Count()),
                                          KlayWordArray::FromValue(value));
    }
    EXPECT_EQ(TstImageOf(*clearance),
              static_cast<const Bytes&>(BeBytes().Text("N").U32(2).I32(3).I32(0).U32(2).I32(10).I32(4)));
    EXPECT_EQ(clearance->clearance.kinds.Count(), 3);
    // A value array shorter than the kinds: the missing values count as -1.
    clearance->clearance.values.Resize(1);
    EXPECT_EQ(TstImageOf(*clearance),
              static_cast<const Bytes&>(BeBytes().Text("N").U32(1).I32(3).U32(1).I32(10)));
    // Kind 5 now has no value of its own. It is still written, with -1, because a kind other than
    // 0 keeps the entry; the third entry, kind 0 without a value, is left out.
    clearance->clearance.kinds.SetValueAt(1, 5);
    EXPECT_EQ(TstImageOf(*clearance),
              static_cast<const Bytes&>(BeBytes().Text("N").U32(2).I32(3).I32(5).U32(2).I32(10).I32(-1)));
    // A single record has no list to be left out of, so even an empty one is written: two empty
    // names and the value -1.
    auto* empty = Make<KrulNameNameClr>();
    EXPECT_EQ(TstImageOf(*empty), static_cast<const Bytes&>(BeBytes().U16(0).U16(0).I32(-1)));
}

TEST_F(RuleRecordsTest, ViaPitchValuesAndReleasedStorage)
{
    Bytes stored;
    {
        BeBytes b;
        b.U16(0);
        for (int i = 1; i <= 10; ++i)
            b.I32(i);
        // The last three numbers are the value block, announced by the count 3. They include -1
        // and 0, which a via pitch keeps as they are, unlike the clearances above.
        stored = b.U32(1).I32(11).U16(3).U16(14).I32(-1).I32(0).I32(0x7FFFFFFF);
    }
    ReadFrom(stored, [&](PkArchive& archive) {
        KrulViaPitch pitch(archive);
        EXPECT_EQ(pitch.numbers[9], 10);
        EXPECT_EQ(pitch.ValueCount(), 3);
        EXPECT_EQ(pitch.values[2], 0x7FFFFFFF);
        EXPECT_EQ(TstImageOf(pitch), stored);
        pitch.ReleaseMembers();
        EXPECT_EQ(pitch.ValueCount(), 0);   // the block goes with the release
        EXPECT_EQ(pitch.values.Capacity(), 0);
    });
    auto* none = Make<KrulViaPitch>();
    // An empty record still has its fixed part: 2 bytes, ten numbers of 4, a list count of 4 and
    // the two 16-bit words before the value block, 50 bytes in all.
    EXPECT_EQ(TstImageOf(*none).size(), 2u + 40 + 4 + 4);
}

TEST_F(RuleRecordsTest, RecordArraysGrowOnlyWhenTheyMust)
{
    auto* stack = Make<KrulTrcRuleStk>("T");
    stack->records.Reserve(4);
    stack->records.Reserve(10);
    // Growth may give more room than asked for, here 14 for 10. The capacity after 300 is
    // therefore read back and compared, not written as a number.
    EXPECT_EQ(stack->records.Capacity(), 14);
    stack->records.Reserve(300);
    const std::int32_t capacity = stack->records.Capacity();
    stack->records.Reserve(10);   // the capacity suffices: never shrinks
    EXPECT_EQ(stack->records.Capacity(), capacity);
    // Reserved room is not content: after all the growing the stack is still written with no
    // records.
    EXPECT_EQ(TstImageOf(*stack), static_cast<const Bytes&>(BeBytes().Text("T").U32(0).U16(0).U16(0).U16(0)));
}

TEST_F(RuleRecordsTest, KeptRecordsStoreTheirMembers)
{
    auto* grid = Make<KrulGridDef>("G");
    EXPECT_EQ(TstImageOf(*grid), static_cast<const Bytes&>(BeBytes().I32(-1).Text("G")));
    EXPECT_EQ(grid->GetDictNext(), nullptr);
    EXPECT_EQ(grid->GetPropList(), nullptr);
    auto* rect = Make<KrulRectGrid>("R");
    // Both grids have the same name, so its length cancels out and the difference is just the 16
    // bytes a rectangular grid adds.
    EXPECT_EQ(TstImageOf(*rect).size(), TstImageOf(*Make<KrulGridDef>("R")).size() + 16);
    EXPECT_EQ(TstImageOf(*Make<KrulMaterialRule>()), static_cast<const Bytes&>(BeBytes().U32(0).U32(0)));
    EXPECT_EQ(TstImageOf(*Make<KrulDPRuleStk>()), static_cast<const Bytes&>(BeBytes().U16(0).U32(0)));
}

TEST_F(RuleRecordsTest, BusesFindTheirNetsOnlyInTheNetList)
{
    auto* bus = Make<KrulEnetBus>("B");
    auto* net = Make<KrulElectricalNet>("E", 0);
    auto* other = Make<KrulElectricalNet>("F", 0);
    // The net is first put into the two other lists of the bus, which IndexOfNet must not search.
    // Later it goes behind another net, so that its index 1 cannot be mistaken for a default of 0.
    bus->second.InsertPinned(0, net->GetRodEntry());
    bus->pinpairGroups.InsertPinned(0, net->GetRodEntry());
    EXPECT_EQ(bus->IndexOfNet(net), KrulEnetBus::kNotFound);
    bus->nets.InsertPinned(0, other->GetRodEntry());
    bus->nets.InsertPinned(1, net->GetRodEntry());
    EXPECT_EQ(bus->IndexOfNet(net), 1);
    EXPECT_EQ(bus->IndexOfNet(nullptr), KrulEnetBus::kNotFound);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    // The name joins both net names with a hyphen, uses a net paired with itself once, and is
    // empty if a net is null.
    EXPECT_STREQ(KrulEnetPairName(net, other).Text(), "E-F");
    EXPECT_STREQ(KrulEnetPairName(net, net).Text(), "E");
    EXPECT_STREQ(KrulEnetPairName(net, nullptr).Text(), "");

    auto* path = Make<KrulEnetPath>("P");
    // Only place 1 is filled. Deleting the empty place 0 reports KlayMsgNotFound, and deleting all
    // counts the one object really deleted, not the two places. List B was never filled, so
    // reading its place 0 is a bad argument instead.
    KrulSetItem(path->ownedA, 1, Make<KrulTrcRuleStk>("owned"));
    EXPECT_EQ(path->DeleteOwnedA(0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotFound);
    EXPECT_EQ(path->DeleteAllOwnedA(), 1);
    EXPECT_EQ(path->GetOwnedA(1), nullptr);
    EXPECT_EQ(path->GetOwnedB(0), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
}

TEST_F(RuleRecordsTest, RulePropertiesGiveNumbersTextsAndCodes)
{
    KrulNetRule* net = AddNetRule("N");
    struct Role {
        std::int32_t driver;
        std::int32_t receiver;
        std::int32_t role;
    };
    // Here -2 stands for a property that is not set. A non-zero driver alone gives 2, a non-zero
    // receiver alone 3, both 4. Role 1 needs both properties present with 0; if one is missing and
    // the other 0, the role is 0.
    const Role roles[] = {{-2, -2, 0}, {-2, 0, 0}, {-2, 5, 3}, {0, -2, 0}, {0, 0, 1},
                          {0, 5, 3},   {5, -2, 2}, {5, 0, 2},  {5, 5, 4}};
    for (const Role& r : roles) {
        // The list is emptied before each case, since a property left from the case before would
        // make a missing one look set.
        net->ReleasePropList();
        if (r.driver != -2)
            net->SetValueProp(kPropDriver, r.driver);
        if (r.receiver != -2)
            net->SetValueProp(kPropReceiver, r.receiver);
        EXPECT_EQ(KrulPropCrosstalkRole(net), r.role) << r.driver << " " << r.receiver;
    }
    struct Shield {
        bool flag;
        const char* text;
        std::int32_t code;
    };
    // With the flag, the code is 1 unless the text is "YES", which gives 2. Without it, "YES"
    // gives 3 and no text gives 0. Upper and lower case matter: "yes" counts as no match.
    const Shield shields[] = {{true, nullptr, 1}, {true, "YES", 2}, {true, "NO", 1},
                              {false, nullptr, 0}, {false, "YES", 3}, {false, "yes", 0}};
    for (const Shield& s : shields) {
        net->ReleasePropList();
        if (s.text)
            net->SetProp(kPropShield, s.text, false);
        EXPECT_EQ(KrulShieldZDir(net, s.flag), s.code) << s.flag << " " << (s.text ? s.text : "none");
    }
    // Numbers: mantissa times ten to the exponent; a property of another kind counts as missing.
    net->ReleasePropList();
    // The exponent byte 0xFE is -2 as a signed byte, so 330.0 reads as 3.3. The second property is
    // there but holds the text "x", so asking for it as a number gives 0.
    const Bytes props = BeBytes().U16(2).U16(static_cast<std::uint16_t>(kPropVoltage)).U8(3).U8(0xFE).Raw(
        BeBytes().U32(std::bit_cast<std::uint32_t>(330.0f))).U16(static_cast<std::uint16_t>(kPropParallel)).U8(1).U8(0)
        .U16(1).U8('x');
    ReadFrom(props, [&](PkArchive& archive) { net->GetMutablePropList()->Read(archive); });
    float voltage = -5.0f;
    EXPECT_EQ(KrulPropVoltage(net, &voltage), 1);
    EXPECT_FLOAT_EQ(voltage, 3.3f);
    EXPECT_FLOAT_EQ(KrulPropNumber(net, "voltage"), 3.3f);
    EXPECT_EQ(KrulPropMaxParallelLength(net), 0);
    // A missing property returns 0 and must leave the caller's variable alone; -5.0 is a value the
    // function would not produce by clearing it. KrulPropPeriod returns the number directly, so
    // there a missing property looks like 0.0.
    float untouched = -5.0f;
    EXPECT_EQ(KrulPropHighPeakVoltage(net, &untouched), 0);
    EXPECT_EQ(untouched, -5.0f);
    EXPECT_EQ(KrulPropPeriod(net), 0.0f);
}

// Each row lists the results of tests 0 to 7 for one value. Test 7 lets everything through, test 3
// wants a text that is not empty, test 4 an object. Integer 0 fails tests 0 and 1 but passes test
// 2; -3 passes test 0 and fails both others.
TEST(RuleQueryValueTest, TestKindsAndNotANumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        KrulQueryType type;
        std::int32_t integer;
        float real;
        const char* text;
        bool object;
        std::int32_t passes[8];
    };
    static const char empty[] = "";
    // Not-a-number passes tests 1 and 2, where -0.5 fails. Comparisons with it are false, so
    // Passes has to reject what is too small; rewritten to accept what is large enough, it would
    // drop this case.
    const Case cases[] = {
        {KrulQueryInteger, 0, 0.0f, nullptr, false, {0, 0, 1, 0, 0, 0, 0, 1}},
        {KrulQueryInteger, -3, 0.0f, nullptr, false, {1, 0, 0, 0, 0, 1, 1, 1}},
        {KrulQueryReal, 0, 0.5f, nullptr, false, {1, 1, 1, 0, 0, 0, 0, 1}},
        {KrulQueryReal, 0, -0.5f, nullptr, false, {1, 0, 0, 0, 0, 0, 0, 1}},
        {KrulQueryReal, 0, nan, nullptr, false, {1, 1, 1, 0, 0, 0, 0, 1}},
        {KrulQueryText, 0, 0.0f, "t", false, {1, 1, 1, 1, 0, 0, 0, 1}},
        {KrulQueryText, 0, 0.0f, empty, false, {1, 1, 1, 0, 0, 0, 0, 1}},
        {KrulQueryObject, 0, 0.0f, nullptr, true, {1, 1, 1, 0, 1, 0, 0, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        KrulQueryValue value;
        value.type = c.type;
        value.integer = c.integer;
        value.real = c.real;
        value.text = c.text;
        // No PkObject is made: the pointer is the value's own address, so Passes may ask whether
        // it is null but must not read through it.
        value.object = c.object ? reinterpret_cast<PkObject*>(&value) : nullptr;
        for (std::int32_t test = 0; test < 8; ++test)
            EXPECT_EQ(value.Passes(test), c.passes[test]) << "case " << n << " test " << test;
        ++n;
    }
}
