// The rule netlist and the pins of net rules: deleting a member detaches whatever still names it and takes
// exactly that object out of its dictionary; groups and buses count their entries; functions and gates,
// function terminals and gate terminals unlink each other; terminals take their names from the name table;
// pins form a ring of their net rule, stand for component pins, and carry their direction.
#include "rules_memory_support.h"

#include "model/layout/klay_messages.h"
#include "model/layout/klay_string_tbl.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_entry_group.h"
#include "model/rules/krul_func.h"
#include "model/rules/krul_gate.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_netlist.h"
#include "model/rules/krul_pin_ring.h"
#include "model/rules/krul_rule_unit.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Puts a complete, empty netlist under the root container for each test, so that terminals can
// find their names and deletions can find the dictionaries. The helpers below fill it.
class RuleNetlistTest : public RulesMemoryTest {
protected:
    RuleNetlistTest()
    {
        netlist = Make<KrulNetlist>();
        root->SetMember(KrulContainer::Netlist, netlist);
        // The loop relies on Comps being the first and CompGrps the last of consecutive
        // enumerators; a new kind of dictionary has to lie between them to be created here.
        for (int dict = KrulNetlist::Comps; dict <= KrulNetlist::CompGrps; ++dict)
            netlist->SetDictionary(static_cast<KrulNetlist::Dict>(dict), Make<KlayDictionary>(5u));
        names = Make<KlayStringTbl>();
        netlist->SetNameTable(names);
    }

    // Nothing ties X to the dictionary, so the caller has to pass a matching pair. A name already
    // present is accepted, which the test with two nets named N depends on.
    template <class X>
    X* AddNamed(KrulNetlist::Dict dict, const char* name)
    {
        auto* made = Make<X>(name);
        netlist->Dictionary(dict)->Insert(made);
        return made;
    }
    // The terminal holds the number of its name in the name table, not the text. It goes to the
    // index equal to the present count, so terminals stand in the order of the calls.
    KrulCompTerm* AddCompTerm(KrulComp* comp, const char* name)
    {
        auto* term = Make<KrulCompTerm>(names->FindOrAdd(name));
        KrulSetItem(comp->terms, comp->terms.Count(), term);
        return term;
    }
    // A null name becomes number 0, which stands for no name and makes no entry in the table.
    KrulFuncTerm* AddFuncTerm(KrulFunc* func, const char* name)
    {
        auto* term = Make<KrulFuncTerm>(name ? names->FindOrAdd(name) : 0);
        KrulSetItem(func->terms, func->terms.Count(), term);
        return term;
    }

    KrulNetlist* netlist = nullptr;
    KlayStringTbl* names = nullptr;
};

// Lists the terminal names from the first pin on. A ring has no end of its own, so the loop relies
// on the iterator returning null once it has come round; a ring of one pin gives one name.
std::vector<std::string> PinNames(KrulNetRule* rule)
{
    std::vector<std::string> visited;
    KrulPinRingIter it(rule);
    for (KrulPin* pin = it.Current(); pin; pin = it.Next())
        visited.emplace_back(pin->termName.Text());
    return visited;
}

}  // namespace

TEST_F(RuleNetlistTest, DeletingANetDetachesItsTerminalsAndBusEntries)
{
    auto* net = AddNamed<KrulNet>(KrulNetlist::Nets, "N");
    auto* comp = AddNamed<KrulComp>(KrulNetlist::Comps, "U1");
    auto* func = AddNamed<KrulFunc>(KrulNetlist::Funcs, "F");
    KrulCompTerm* first = AddCompTerm(comp, "1");
    KrulCompTerm* second = AddCompTerm(comp, "2");
    KrulFuncTerm* funcTerm = AddFuncTerm(func, "1");
    auto* bus = AddNamed<KrulBus>(KrulNetlist::Buses, "B");
    first->SetNet(net);
    second->SetNet(net);
    funcTerm->SetNet(net);
    bus->SetEntry(0, net);
    bus->SetEntry(1, net);
    // Component terminals and function terminals are counted apart. The bus count goes by entries:
    // the single bus names the net at 0 and 1, which makes 2.
    EXPECT_EQ(net->compTermCount, 2u);
    EXPECT_EQ(net->funcTermCount, 1u);
    EXPECT_EQ(net->busCount, 2);
    // Fetched first, since the net is gone after the deletion and only the entry can show it.
    PkRodEntry* entry = net->GetRodEntry();

    EXPECT_EQ(netlist->DeleteNet(net), 1);
    EXPECT_TRUE(Deleted(entry));
    EXPECT_EQ(first->GetNet(), nullptr);
    EXPECT_EQ(second->GetNet(), nullptr);
    EXPECT_EQ(funcTerm->GetNet(), nullptr);
    // Both entries have to be cleared; stopping at the first match would leave entry 1 pointing at
    // the deleted net.
    EXPECT_EQ(bus->GetEntry(0), nullptr);
    EXPECT_EQ(bus->GetEntry(1), nullptr);
    EXPECT_EQ(netlist->Dictionary(KrulNetlist::Nets)->EntryCount(), 0);
    EXPECT_EQ(netlist->DeleteNet(nullptr), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
}

// Of two nets of one name, deleting the second takes the second out of the dictionary (not the first one
// the look-up finds); an object the dictionary does not hold is no member and is not deleted.
TEST_F(RuleNetlistTest, DeletionTakesOutExactlyTheObjectGiven)
{
    auto* first = AddNamed<KrulNet>(KrulNetlist::Nets, "N");
    auto* second = AddNamed<KrulNet>(KrulNetlist::Nets, "N");
    // The other net of the same name must stay and be the one the look-up now finds.
    EXPECT_EQ(netlist->DeleteNet(first), 1);
    EXPECT_EQ(netlist->Dictionary(KrulNetlist::Nets)->Find("N"), second);
    // Never inserted, yet it has the name of a member. Going by the name alone would hit the
    // second net, so the deletion has to compare the object itself.
    auto* stray = Make<KrulNet>("N");
    EXPECT_EQ(netlist->DeleteNet(stray), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotFound);
    EXPECT_FALSE(Deleted(stray->GetRodEntry()));
    EXPECT_EQ(netlist->Dictionary(KrulNetlist::Nets)->Find("N"), second);
    // An unknown name and a null name both give null.
    EXPECT_EQ(netlist->FindFunc("none"), nullptr);
    EXPECT_EQ(netlist->FindFunc(nullptr), nullptr);
}

TEST_F(RuleNetlistTest, ComponentsLeaveTheirGroupsAndReferrersAndClearingEmptiesAll)
{
    auto* c = AddNamed<KrulComp>(KrulNetlist::Comps, "C");
    auto* referrer = AddNamed<KrulComp>(KrulNetlist::Comps, "R");
    referrer->SetCompRef(c);
    auto* group = AddNamed<KrulCompGrp>(KrulNetlist::CompGrps, "G");
    // Setting a null entry is allowed and still counts as an entry.
    group->SetEntry(0, nullptr);
    group->SetEntry(1, c);
    group->SetEntry(5, c);   // grows to six entries, 2 to 4 empty
    EXPECT_EQ(group->EntryCount(), 6);
    EXPECT_EQ(group->GetEntry(3), nullptr);
    // The group names C at 1 and 5, so its count is 2 although only one group is involved.
    EXPECT_EQ(c->groupCount, 2);
    group->SetEntry(5, c);   // the same component again: its count stays
    EXPECT_EQ(c->groupCount, 2);
    // The reference from R has a count of its own and does not mix with the group entries.
    EXPECT_EQ(c->refCount, 1);

    EXPECT_EQ(netlist->DeleteComp(c), 1);
    EXPECT_EQ(group->GetEntry(1), nullptr);
    EXPECT_EQ(group->GetEntry(5), nullptr);
    EXPECT_EQ(referrer->GetCompRef(), nullptr);

    // Together with R and G this leaves objects in four of the five dictionaries, while the one
    // for buses is empty, so clearing meets both cases.
    AddNamed<KrulFunc>(KrulNetlist::Funcs, "F");
    AddNamed<KrulNet>(KrulNetlist::Nets, "N");
    EXPECT_EQ(netlist->Clear(), 1);
    // Clearing removes the members but keeps the dictionaries, which are still asked for their
    // counts here. A second call on the emptied netlist succeeds too.
    for (int dict = KrulNetlist::Comps; dict <= KrulNetlist::CompGrps; ++dict)
        EXPECT_EQ(netlist->Dictionary(static_cast<KrulNetlist::Dict>(dict))->EntryCount(), 0);
    EXPECT_EQ(netlist->Clear(), 1);
}

TEST_F(RuleNetlistTest, DeletingABusReleasesEveryEntry)
{
    auto* net = AddNamed<KrulNet>(KrulNetlist::Nets, "N");
    auto* bus = AddNamed<KrulBus>(KrulNetlist::Buses, "B");
    bus->SetEntry(0, net);
    bus->SetEntry(1, net);
    EXPECT_EQ(net->busCount, 2);
    // The opposite direction of deleting a net: the bus gives back one use for each entry, so the
    // net falls from 2 to 0 and not to 1.
    EXPECT_EQ(netlist->DeleteBus(bus), 1);
    EXPECT_EQ(net->busCount, 0);
}

TEST_F(RuleNetlistTest, TerminalsTakeTheirNamesFromTheNameTable)
{
    // Numbers are given from 1 in the order of adding, so number i belongs to the name "n"
    // followed by i, and 1025 to "n1025".
    for (int i = 1; i <= 1025; ++i)
        names->FindOrAdd(("n" + std::to_string(i)).c_str());
    auto* comp = AddNamed<KrulComp>(KrulNetlist::Comps, "U1");
    auto* unnamed = Make<KrulCompTerm>(0);
    auto* paged = Make<KrulCompTerm>(1025);
    // A number beyond the 1025 names gives null, the same answer as number 0.
    auto* past = Make<KrulCompTerm>(5000);
    EXPECT_EQ(unnamed->GetName(), nullptr);
    EXPECT_STREQ(paged->GetName(), "n1025");   // the first name of the table's second page
    EXPECT_EQ(past->GetName(), nullptr);
    KrulSetItem(comp->terms, 0, paged);
    EXPECT_EQ(comp->GetTerm(0), paged);
    // The component has one terminal, so index 1 is already outside.
    EXPECT_EQ(comp->GetTerm(1), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    auto* empty = AddNamed<KrulComp>(KrulNetlist::Comps, "E");
    // Deleting the terminals of a component that has none counts as success.
    EXPECT_EQ(empty->DeleteAllTerms(), 1);
}

TEST_F(RuleNetlistTest, FunctionsAndGatesUnlinkEachOther)
{
    auto* func = AddNamed<KrulFunc>(KrulNetlist::Funcs, "F");
    auto* gate = Make<KrulGate>();
    // Linking from the function's side sets both directions, as the gate's own answer shows.
    func->LinkGate(gate);
    EXPECT_EQ(gate->GetFunc(), func);
    // The gate is deleted directly, without unlinking first, so its destructor has to clear the
    // function's side. After that there is nothing left to unlink and the call returns 0.
    delete gate;
    EXPECT_EQ(func->GetGate(), nullptr);
    EXPECT_EQ(func->UnlinkGate(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);

    KrulFuncTerm* term = AddFuncTerm(func, "1");
    auto* gateTerm = Make<KrulGateTerm>();
    term->LinkGateTerm(gateTerm);
    // The same rule for terminals, tried from the function's side: the gate terminal outlives its
    // partner and must no longer name it.
    delete term;
    EXPECT_EQ(gateTerm->GetFuncTerm(), nullptr);
    auto* lone = Make<KrulFuncTerm>(0);
    EXPECT_EQ(lone->UnlinkGateTerm(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityStatus);

    auto* other = AddNamed<KrulFunc>(KrulNetlist::Funcs, "G");
    auto* linked = Make<KrulGate>();
    other->LinkGate(linked);
    PkRodEntry* gateEntry = linked->GetRodEntry();
    // A function does not own its gate. Deleting it ends the link, while the gate itself lives on.
    EXPECT_EQ(netlist->DeleteFunc(other), 1);
    EXPECT_EQ(linked->GetFunc(), nullptr);
    EXPECT_FALSE(Deleted(gateEntry));
}

TEST_F(RuleNetlistTest, FindTermTakesTheFirstOfEqualNames)
{
    auto* func = AddNamed<KrulFunc>(KrulNetlist::Funcs, "F");
    KrulFuncTerm* unnamed = AddFuncTerm(func, nullptr);
    KrulFuncTerm* first = AddFuncTerm(func, "A");
    // The second A comes later in the list and must not be the one found.
    AddFuncTerm(func, "A");
    EXPECT_EQ(func->FindTerm("A"), first);
    // A null name is a valid question here: it finds the terminal that has no name.
    EXPECT_EQ(func->FindTerm(nullptr), unnamed);
    EXPECT_EQ(func->FindTerm("B"), nullptr);
}

// A pin stands for the component pin whose terminal maps to the function terminal of the pin's function,
// found through the function's gate and the gate's component.
TEST_F(RuleNetlistTest, PinsFindTheirComponentPins)
{
    auto* comp = AddNamed<KrulComp>(KrulNetlist::Comps, "U7");
    auto* func = AddNamed<KrulFunc>(KrulNetlist::Funcs, "F");
    auto* gate = Make<KrulGate>();
    gate->SetComp(comp);
    func->LinkGate(gate);
    KrulFuncTerm* funcTerm = AddFuncTerm(func, "A");
    // This terminal maps to nothing, so the search has to go on to terminal 2, whose entry names
    // the function terminal.
    AddCompTerm(comp, "1");
    KrulCompTerm* compTerm = AddCompTerm(comp, "2");
    KrulSetItem(compTerm->entries, 0, funcTerm);
    KString compName;
    KString pinName;
    // The pin holds only the two names. F leads to the function, its gate and then U7; A leads to
    // the function terminal, which terminal 2 of U7 lists, so the answer is U7 and 2.
    auto* pin = Make<KrulPin>("F", "A");
    EXPECT_EQ(pin->FindCompPin(netlist, &compName, &pinName), 1);
    EXPECT_STREQ(compName.Text(), "U7");
    EXPECT_STREQ(pinName.Text(), "2");
    // The first pin names a known function without a terminal B, the second a function that does
    // not exist. Both fail with the same code.
    for (KrulPin* missing : {Make<KrulPin>("F", "B"), Make<KrulPin>("X", "A")}) {
        // Cleared in each round, so that the code read below comes from this pin and not from the
        // one before.
        KErrorStack::Clear();
        EXPECT_EQ(missing->FindCompPin(netlist, &compName, &pinName), 0);
        EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNoData);
    }
}

// Each start operation walks its own dictionary from the first object on: every object once, whichever
// buckets are empty.
TEST_F(RuleNetlistTest, StartsWalkTheirOwnDictionary)
{
    for (const char* name : {"U1", "U2", "C7"})
        AddNamed<KrulComp>(KrulNetlist::Comps, name);
    AddNamed<KrulFunc>(KrulNetlist::Funcs, "F");
    AddNamed<KrulNet>(KrulNetlist::Nets, "N");
    AddNamed<KrulBus>(KrulNetlist::Buses, "B");
    AddNamed<KrulCompGrp>(KrulNetlist::CompGrps, "G");
    AddNetRule("R1");
    AddNetRule("R2");
    rule->RuleUnitDict()->Insert(Make<KrulRuleUnit>("RU"));
    using Start = std::function<KlayDictIter&(KlayDictIter&)>;
    // Visits everything from the given start and returns the names sorted, because the order of a
    // dictionary walk is not what is tested. The variable hides the fixture's name table in the
    // rest of this test.
    auto names = [](const Start& start) {
        KlayDictIter it;
        std::vector<std::string> visited;
        for (KlayObject* object = start(it).Current(); object; object = it.Next())
            visited.emplace_back(object->GetDictName());
        std::sort(visited.begin(), visited.end());
        return visited;
    };
    // The lambdas spell out their return type: without it they would return a copy of the
    // iterator, and the reference handed on would not be to the one passed in.
    const struct {
        Start start;
        std::vector<std::string> expected;
    } cases[] = {
        {[&](KlayDictIter& it) -> KlayDictIter& { return netlist->StartAtFirstDict(it); }, {"C7", "U1", "U2"}},
        {[&](KlayDictIter& it) -> KlayDictIter& { return netlist->StartNetlistFuncs(it); }, {"F"}},
        {[&](KlayDictIter& it) -> KlayDictIter& { return netlist->StartNetlistNets(it); }, {"N"}},
        {[&](KlayDictIter& it) -> KlayDictIter& { return netlist->StartNetlistBuses(it); }, {"B"}},
        {[&](KlayDictIter& it) -> KlayDictIter& { return netlist->StartNetlistCompGroups(it); }, {"G"}},
        {[&](KlayDictIter& it) -> KlayDictIter& { return rule->StartNetRules(it); }, {"R1", "R2"}},
        {[&](KlayDictIter& it) -> KlayDictIter& { return rule->StartRuleUnits(it); }, {"RU"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(c.start), c.expected);
    // An empty dictionary starts with no current object.
    netlist->SetDictionary(KrulNetlist::Funcs, Make<KlayDictionary>(5u));
    // The functions' dictionary has just been replaced by a new one, so F is no longer met.
    KlayDictIter it;
    EXPECT_EQ(netlist->StartNetlistFuncs(it).Current(), nullptr);
}

TEST_F(RuleNetlistTest, PinsFormARingOfTheirNetRule)
{
    // Here and in the next test this name hides the fixture's design rule and stands for a net
    // rule.
    KrulNetRule* rule = AddNetRule("N");
    auto* a = Make<KrulPin>("F", "A");
    rule->AppendPin(a);
    EXPECT_EQ(PinNames(rule), (std::vector<std::string>{"A"}));   // the anchor is its own successor
    auto* b = Make<KrulPin>("F", "B");
    auto* c = Make<KrulPin>("F", "C");
    rule->AppendPin(b);
    rule->AppendPin(c);
    // Each pin is added behind the last one, so the anchor A stays first and the newest pin is
    // last.
    EXPECT_EQ(rule->GetLastPin(), c);
    EXPECT_EQ(PinNames(rule), (std::vector<std::string>{"A", "B", "C"}));

    KrulNetRule* other = AddNetRule("O");
    // A pin can only be removed through the net rule that has it; any other refuses and the ring
    // stays whole.
    EXPECT_EQ(other->RemovePin(a), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgIllegalData);
    EXPECT_EQ(rule->RemovePin(b), 1);
    EXPECT_EQ(PinNames(rule), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(b->Owner(), nullptr);
    // A removed pin has no owner and is its own successor, a ring of one again. That is what
    // allows A and B to be appended once more below.
    EXPECT_EQ(b->Next(), b);
    // The anchor goes while C is still in the ring, so C has to take over before it is removed as
    // the last pin.
    EXPECT_EQ(rule->RemovePin(a), 1);
    EXPECT_EQ(rule->RemovePin(c), 1);
    EXPECT_EQ(rule->GetLastPin(), nullptr);
    EXPECT_EQ(rule->GetPinCount(), 0);
    EXPECT_EQ(rule->GetFirstPin(), nullptr);

    // A ring whose links disagree is left alone.
    rule->AppendPin(a);
    rule->AppendPin(b);
    // The pin before B is A; naming C, which is not in this ring, makes the links contradict each
    // other.
    b->Links().previous.Assign(c);
    KErrorStack::Clear();
    // Unlinking has to notice this before it changes anything: it returns null and the net rule
    // still counts 2 pins.
    EXPECT_EQ(b->Unlink(), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(rule->GetPinCount(), 2);
}

TEST_F(RuleNetlistTest, DeletingPinsDetachesThemFromPinPairs)
{
    KrulNetRule* rule = AddNetRule("N");
    KrulPinpair* pinpair = AddPinpair(rule);
    KrulPin* first = pinpair->GetPin(0);
    EXPECT_EQ(first->pinpairCount, 1);
    // The pin pair survives its pins: both ends become null instead of naming deleted objects.
    EXPECT_EQ(rule->DeleteAllPins(), 1);
    EXPECT_EQ(pinpair->GetPin(0), nullptr);
    EXPECT_EQ(pinpair->GetPin(1), nullptr);
    EXPECT_EQ(rule->GetPinCount(), 0);
}

TEST_F(RuleNetlistTest, ThePinDirectionIsReportedOnceForTheOlderForm)
{
    // Whether the report was made is remembered outside the pins, so it is reset here and again at
    // the end to keep this test and others apart.
    KrulResetPinDirectionReport();
    auto* a = Make<KrulPin>("F", "1");
    auto* b = Make<KrulJunction>("F", "2");
    a->SetProp(KrulPropPinDirection, "INPUT", false);
    b->SetProp(KrulPropPinDirection, "GND", false);
    std::vector<std::int32_t> reports;
    const PkDowngradeReport report = [&](std::int32_t message, std::int32_t severity) {
        reports.push_back(message);
        EXPECT_EQ(severity, KSeverityError);
    };
    // Version 1201 brings no report. The first check at 1100 reports, and the check of the
    // junction is then silent although it is another object with another direction, which leaves
    // one message in the list.
    a->CheckDowngrade(report, 1201);
    a->CheckDowngrade(report, 1100);
    b->CheckDowngrade(report, 1100);
    EXPECT_EQ(reports, (std::vector<std::int32_t>{KrulMsgPinDirectionDowngrade}));
    KrulResetPinDirectionReport();
}
