// The design-rule builder: see rules_builder.h.
#include "testing/layout/rules_builder.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/rules/krul_brd_spec.h"
#include "model/rules/krul_clearances.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_netclass.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_enet_path.h"
#include "model/rules/krul_entry_group.h"
#include "model/rules/krul_func.h"
#include "model/rules/krul_gate.h"
#include "model/rules/krul_grid_def.h"
#include "model/rules/krul_layer_rule.h"
#include "model/rules/krul_mapper.h"
#include "model/rules/krul_material_rule.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_netlist.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_unit.h"
#include "model/rules/krul_stack_layers.h"
#include "model/rules/krul_term_groups.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "model/rules/krul_via_pitch.h"
#include "testing/layout/layout_builder.h"

namespace {

// Builds a connected graph of design-rule objects from a plan. A netlist writer runs first, then a
// design-rule writer, then, when the plan asks for it, a pass that adds objects of further
// classes. All three fill one TstRuleDesign and later steps read its pointers back, so their order
// is fixed. The netlist writer maps component and terminal number to the terminals it made, and
// nets find their pins there. The rule writer keeps its two stacks and its pin pairs in members
// for the objects that refer to them. The samples map holds the object registered last for a
// class.
constexpr std::uint32_t kBuckets = 13;

// Looks for the rule root first and makes one only when there is none, so rules can go into a
// database that already has a root. The new root is registered under the name of the same
// identifier that the lookup uses.
KrulContainer* RuleRoot(DesignDbBuilder& builder)
{
    PkDatabase* database = &builder.Database();
    if (auto* root = KlayFindRootAs<KrulContainer>(database, KlayRootRules))
        return root;
    auto* root = builder.Create<KrulContainer>();
    builder.AddRoot(KlayRootName(KlayRootRules).c_str(), root);
    return root;
}

// Gives the terminal number in decimal, so 4 becomes "4". The netlist's name table and the net
// rules' pins both take their names from here, which keeps the two sides matched.
std::string TermName(int terminal)
{
    return std::to_string(terminal);
}

// Turns "U1" into "U1_F". Rule pins are made with this function name, not with the component's, so
// it has to be the name the netlist's function object got.
std::string FuncName(const std::string& comp)
{
    return comp + "_F";
}

// The rule netlist: components with their functions and gates, nets over the terminals, a bus and a group.
class NetlistWriter {
public:
    // Both references are kept, so the builder and the design must outlive the writer, and
    // design.root has to be set before Write.
    NetlistWriter(DesignDbBuilder& builder, TstRuleDesign& design) : b(builder), d(design) {}

    void Write(const TstRulePlan& plan)
    {
        d.netlist = b.Create<KrulNetlist>();
        d.root->SetMember(KrulContainer::Netlist, d.netlist);
        // Counts on the enumerators from Comps to CompGrps being consecutive. The dictionaries
        // must be in place before the inserts further down, which fetch them from the netlist.
        for (int dict = KrulNetlist::Comps; dict <= KrulNetlist::CompGrps; ++dict)
            d.netlist->SetDictionary(static_cast<KrulNetlist::Dict>(dict), b.Create<KlayDictionary>(kBuckets));
        // AddComp takes its name indexes from this table, so it is made before the first
        // component.
        m_names = b.Create<KlayStringTbl>();
        d.netlist->SetNameTable(m_names);
        auto* group = b.Create<KrulCompGrp>("ALL");
        for (const auto& [name, terminals] : plan.comps) {
            KrulComp* comp = AddComp(name, terminals);
            group->SetEntry(group->EntryCount(), comp);
        }
        d.netlist->Dictionary(KrulNetlist::CompGrps)->Insert(group);
        auto* bus = b.Create<KrulBus>("BUS");
        // Nets come after all components because AddNet finds terminals through m_terms. The bus
        // takes the plan's first two nets, GND and VCC in the demo plan, and stays shorter when
        // there are fewer.
        for (const TstRuleNet& net : plan.nets) {
            KrulNet* made = AddNet(net);
            if (bus->EntryCount() < 2)
                bus->SetEntry(bus->EntryCount(), made);
        }
        d.netlist->Dictionary(KrulNetlist::Buses)->Insert(bus);
        d.samples[KrulClassCompGrp] = group;
        d.samples[KrulClassBus] = bus;
    }

private:
    // Builds a component and its function side by side with one gate between them. Each terminal
    // number yields three objects: the component terminal lists the function terminal, which is
    // linked to a gate terminal. A count of 0 gives a component, function and gate without
    // terminals.
    KrulComp* AddComp(const std::string& name, int terminals)
    {
        auto* comp = b.Create<KrulComp>(name.c_str());
        auto* func = b.Create<KrulFunc>(FuncName(name).c_str());
        auto* gate = b.Create<KrulGate>();
        gate->SetComp(comp);
        func->LinkGate(gate);
        for (int t = 1; t <= terminals; ++t) {
            // One index serves both the component terminal and the function terminal, so the two
            // share a single entry of the name table.
            const std::int32_t index = m_names->FindOrAdd(TermName(t).c_str());
            auto* compTerm = b.Create<KrulCompTerm>(index);
            auto* funcTerm = b.Create<KrulFuncTerm>(index);
            auto* gateTerm = b.Create<KrulGateTerm>();
            funcTerm->LinkGateTerm(gateTerm);
            KrulSetItem(compTerm->entries, 0, funcTerm);
            // Writing at index Count() appends, so terminal t of a new component lands at position
            // t - 1.
            KrulSetItem(comp->terms, comp->terms.Count(), compTerm);
            KrulSetItem(func->terms, func->terms.Count(), funcTerm);
            m_terms[{name, t}] = {compTerm, funcTerm};
            // Overwritten on each pass, so the samples come from the last terminal of the last
            // component: R1's terminal 2 in the demo plan.
            d.samples[KrulClassCompTerm] = compTerm;
            d.samples[KrulClassFuncTerm] = funcTerm;
            d.samples[KrulClassGateTerm] = gateTerm;
        }
        d.netlist->Dictionary(KrulNetlist::Comps)->Insert(comp);
        d.netlist->Dictionary(KrulNetlist::Funcs)->Insert(func);
        d.samples[KrulClassComp] = comp;
        d.samples[KrulClassFunc] = func;
        d.samples[KrulClassGate] = gate;
        return comp;
    }

    KrulNet* AddNet(const TstRuleNet& net)
    {
        auto* made = b.Create<KrulNet>(net.name.c_str());
        for (const TstRulePin& pin : net.pins) {
            const auto found = m_terms.find({pin.comp, pin.terminal});
            // A pin without such a terminal is passed over, for example {"C1", 3} when C1 has 2
            // terminals. The net itself is still made, and AddNetRule, which does not consult this
            // map, still makes a rule pin.
            if (found == m_terms.end())
                continue;
            // The component terminal and the function terminal each carry their own net, so both
            // have to be set.
            found->second.first->SetNet(made);
            found->second.second->SetNet(made);
        }
        d.netlist->Dictionary(KrulNetlist::Nets)->Insert(made);
        d.samples[KrulClassNet] = made;
        return made;
    }

    DesignDbBuilder& b;
    TstRuleDesign& d;
    KlayStringTbl* m_names = nullptr;
    // Filled by AddComp and read by AddNet. The key is the component name and the 1-based terminal
    // number.
    std::map<std::pair<std::string, int>, std::pair<KrulCompTerm*, KrulFuncTerm*>> m_terms;
};

// The design rule: stacks, net classes, net rules with their pins and pin pairs, groups, electrical nets,
// pairs and a bus.
class DesignRuleWriter {
public:
    DesignRuleWriter(DesignDbBuilder& builder, TstRuleDesign& design) : b(builder), d(design) {}

    // The order of the steps matters: net classes and net rules refer to the stacks, net rules
    // look up their class, the groups collect finished rules and pin pairs, and the bus needs a
    // pair.
    void Write(const TstRulePlan& plan)
    {
        d.rule = b.Create<KrulDsnRule>();
        d.root->SetMember(KrulContainer::DsnRule, d.rule);
        // Both dictionaries must be set before AddStacks inserts the rule unit and AddNetRule its
        // rule.
        d.rule->SetNetRuleDict(b.Create<KlayDictionary>(kBuckets));
        d.rule->SetRuleUnitDict(b.Create<KlayDictionary>(kBuckets));
        AddStacks();
        // The count check makes one class per name, so the demo plan's four nets give two classes,
        // POWER and SIGNAL. An empty name makes none.
        for (const TstRuleNet& net : plan.nets)
            if (!net.netclass.empty() && !d.netclasses.count(net.netclass))
                AddNetclass(net.netclass);
        for (const TstRuleNet& net : plan.nets)
            AddNetRule(net);
        AddGroups();
        AddElectricalNets();
        // Both names have to be nets of the plan, since operator[] would add a null entry for any
        // other. When PairNetRules returns null, nothing enters d.pairs.
        for (const auto& [a, b2] : plan.pairs)
            if (KrulEnetPair* pair = d.rule->PairNetRules(d.netRules[a], d.netRules[b2]))
                d.pairs.push_back(pair);
        AddBus();
        SetDefaults();
    }

private:
    // Creates an X, appends it to the given table of the design rule and returns it, so the caller
    // sets its values while it is already in the table.
    template <class X, class... Args>
    X* Add(KrulDsnRule::TableId table, Args&&... args)
    {
        X* object = b.Create<X>(std::forward<Args>(args)...);
        KrulSetItem(d.rule->Table(table), d.rule->Table(table).Count(), object);
        return object;
    }

    void AddStacks()
    {
        m_trc = Add<KrulTrcRuleStk>(KrulDsnRule::TrcRuleStks, "TRC1");
        // The records have to exist before the next two lines index them.
        m_trc->records.Resize(2);
        m_trc->records[0].values[0] = 20000;
        m_trc->records[1].values[4] = -1;
        m_dsn = Add<KrulDsnRuleStk>(KrulDsnRule::DsnRuleStks, "DSN1", std::uint16_t{2});
        auto* unit = b.Create<KrulRuleUnit>("RU1");
        unit->tables[0][0] = 15000;
        unit->tables[1][237] = 0xFFFFFFFF;
        KrulNameNameClearance clearance;
        clearance.first.AssignText("GND");
        clearance.second.AssignText("VCC");
        clearance.value = 30000;
        KrulInsertClearance(unit->nameNames[0], 0, clearance);
        // The rule unit is reachable in two ways, through the dictionary and through entry 0 of
        // the stack, so a walk that counts objects must expect to meet it twice.
        d.rule->RuleUnitDict()->Insert(unit);
        m_dsn->SetRuleUnit(0, unit);
        d.samples[KrulClassTrcRuleStk] = m_trc;
        d.samples[KrulClassDsnRuleStk] = m_dsn;
        d.samples[KrulClassRuleUnit] = unit;
    }

    void AddNetclass(const std::string& name)
    {
        auto* netclass = Add<KrulNetclass>(KrulDsnRule::Netclasses, name.c_str());
        netclass->value3 = 12000;   // W6
        netclass->value4 = 10000;   // W5
        netclass->real17 = 0.3f;    // W2
        netclass->limitCount19 = 0xFFFF;
        netclass->text8.AssignText(("class " + name).c_str());
        // The class refers to the trace rule stack, so AddStacks must have run.
        netclass->SetTraceRuleStack(m_trc);
        d.netclasses[name] = netclass;
        d.samples[KrulClassNetclass] = netclass;
    }

    void AddNetRule(const TstRuleNet& net)
    {
        auto* rule = b.Create<KrulNetRule>(net.name.c_str());
        // The number of net rules made so far, which makes the values differ from rule to rule.
        // For SIG1, third in the demo plan, n is 2: W1 gets 0.12, W5 5002 and W6 6002. The first
        // rule instead gets -1 in W2 and 0 in W6.
        const auto n = static_cast<std::int32_t>(d.netRules.size());
        rule->SetWReal(1, 0.1f + 0.01f * n);
        rule->SetWReal(2, n == 0 ? -1.0f : 0.2f);
        // Members are numbered from 1 and the arrays from 0, hence the 5 - 1 here and its like
        // below.
        rule->w[5 - 1] = 5000 + n;
        rule->w[6 - 1] = n == 0 ? 0 : 6000 + n;
        rule->w[13 - 1] = -1;
        // 0x0440 is 1024 + 64, the 64 being the shield flag.
        rule->h[4 - 1] = 0x0440;   // shield flag, route mode 1024
        rule->h[5 - 1] = static_cast<std::int16_t>(n + 1);
        rule->text11.AssignText(net.name.c_str());
        rule->SetTraceRuleStack(m_trc);
        rule->SetDesignRuleStack(m_dsn);
        if (!net.netclass.empty())
            rule->SetNetclass(d.netclasses[net.netclass]);
        std::vector<KrulPin*> pins;
        for (const TstRulePin& pin : net.pins) {
            auto* made = b.Create<KrulPin>(FuncName(pin.comp).c_str(), TermName(pin.terminal).c_str());
            // The direction depends on the terminal number alone: both pins of SIG1 sit on a
            // terminal 1 and become OUTPUT, while all three pins of GND become INPUT.
            made->SetProp(KrulPropPinDirection, pin.terminal == 1 ? "OUTPUT" : "INPUT", false);
            rule->AppendPin(made);
            pins.push_back(made);
        }
        // A net with fewer than two pins gets no pin pair and so adds nothing to the pin-pair
        // group later.
        if (pins.size() >= 2) {
            auto* pinpair = b.Create<KrulPinpair>();
            pinpair->SetPin(0, pins[0]);
            pinpair->SetPin(1, pins[1]);
            pinpair->SetRuleRef(m_trc);
            pinpair->SetOwner(rule);
            pinpair->value2 = 100 + n;
            pinpair->reals[1] = 0.5f;
            KrulSetItem(rule->pinpairs, rule->pinpairs.Count(), pinpair);
            m_pinpairs.push_back(pinpair);
            d.samples[KrulClassPinpair] = pinpair;
        }
        d.rule->NetRuleDict()->Insert(rule);
        // Entering the rule here is what raises n for the next one.
        d.netRules[net.name] = rule;
        d.samples[KrulClassNetRule] = rule;
        if (!pins.empty())
            d.samples[KrulClassPin] = pins.front();
    }

    void AddGroups()
    {
        auto* group = Add<KrulNetRuleGrp>(KrulDsnRule::NetRuleGrps, "ALL_NETS");
        group->SetOwner(m_dsn);
        // The map runs in name order, so the demo group lists GND, SIG1, SIG2, VCC. The pin pairs
        // below keep plan order instead: GND, VCC, SIG1, SIG2.
        for (const auto& [name, rule] : d.netRules)
            group->SetMember(group->MemberCount(), rule);
        group->pairs[0].Resize(1);
        group->pairs[0][0] = {1, 2};
        auto* groups = Add<KrulNetRuleGrpGrp>(KrulDsnRule::NetRuleGrpGrps, "GROUPS");
        groups->SetOwner(m_dsn);
        groups->SetMember(0, group);
        auto* pinpairs = Add<KrulPinpairGrp>(KrulDsnRule::PinpairGrps, "PAIRS");
        for (KrulPinpair* pinpair : m_pinpairs)
            pinpairs->SetMember(pinpairs->members.Count(), pinpair);
        pinpairs->value4 = 400;   // older forms read a stored 0 as -1
        pinpairs->real5 = 0.5f;
        pinpairs->value8 = 800;
        auto* outer = Add<KrulPinpairGrpGrp>(KrulDsnRule::PinpairGrpGrps, "PAIR_GROUPS");
        outer->SetMember(0, pinpairs);
        d.samples[KrulClassNetRuleGrp] = group;
        d.samples[KrulClassNetRuleGrpGrp] = groups;
        d.samples[KrulClassPinpairGrp] = pinpairs;
        d.samples[KrulClassPinpairGrpGrp] = outer;
    }

    void AddElectricalNets()
    {
        // The net rules must exist by now, because the electrical nets are made from them. The
        // root is asked for only after the switch.
        d.rule->SetElectricalNets(true);
        auto* netclass = b.Create<KrulEnetNetclass>("ENC");
        netclass->values.e1 = 0.3f;
        netclass->values.e4 = 400;
        netclass->text19.AssignText("enet class");
        KrulSetItem(d.rule->owned0, d.rule->owned0.Count(), netclass);
        KrulEnetGrp* root = d.rule->GetEnetRoot();
        // The root test keeps the loop from running when GetEnetRoot returns null. The nets share
        // one class and the same values, and the last of them stays as the sample.
        for (std::int32_t i = 0; root && i < root->GetNetCount(); ++i) {
            KrulElectricalNet* net = root->GetNet(i);
            net->SetNetclass(netclass);
            net->real10 = 0.2f;
            net->int27 = 270;
            d.samples[KrulClassElectricalNet] = net;
        }
        d.samples[KrulClassEnetGrp] = root;
        d.samples[KrulClassEnetNetclass] = netclass;
    }

    void AddBus()
    {
        // Without a pair there is no bus, and samples gets no entry for the pair, its routing or
        // its differential pin pair here.
        if (d.pairs.empty())
            return;
        auto* bus = Add<KrulEnetBus>(KrulDsnRule::EnetBuses, "DIFF_BUS");
        // The list takes each net's rod entry, not the net pointer, and keeps the pair's order of
        // ends.
        for (int end = 0; end < 2; ++end)
            bus->nets.InsertPinned(end, d.pairs.front()->GetNet(end)->GetRodEntry());
        bus->values.e4 = 700;
        bus->text17.AssignText("bus text");
        KrulEnetPair* pair = d.pairs.front();
        // The member e4 holds a different number at each level, 400 in the net class, 700 in the
        // bus and 1100 in the pair, so a value read back shows which object supplied it.
        pair->values.e4 = 1100;
        d.samples[KrulClassEnetPair] = pair;
        d.samples[KrulClassEnetBus] = bus;
        if (KrulEnetDiffpairrouting* routing = pair->GetRouting(0))
            d.samples[KrulClassEnetDiffpairrouting] = routing;
        if (KrulEnetDiffpinpair* diff = pair->GetDiffPinpair(0))
            d.samples[KrulClassEnetDiffpinpair] = diff;
    }

    void SetDefaults()
    {
        // Taken by reference so that the assignments land in the rule's own block.
        KrulRuleValueRecord& block = d.rule->defaults;
        block.dsnRuleStk1.Assign(m_dsn);
        block.trcRuleStk2.Assign(m_trc);
        block.real14 = 0.1f;
        // The integers here are a hundred times the member number, 1700 for int17 and 2400 for
        // int24, so a value that ends up in the wrong member shows.
        block.int17 = 1700;
        block.int24 = 2400;
        block.text25.AssignText("default text");
        d.samples[KrulClassDsnRule] = d.rule;
        d.samples[KrulClassContainer] = d.root;
        // This pointer comes from NetlistWriter, which has to run before this class.
        d.samples[KrulClassNetlist] = d.netlist;
    }

    DesignDbBuilder& b;
    TstRuleDesign& d;
    KrulTrcRuleStk* m_trc = nullptr;
    KrulDsnRuleStk* m_dsn = nullptr;
    std::vector<KrulPinpair*> m_pinpairs;
};

// One object of every class that the plan's design does not hold yet.
void AddEveryClass(DesignDbBuilder& b, TstRuleDesign& d)
{
    KrulDsnRule* rule = d.rule;
    // Appends the object to a table and files it in samples under its own class identifier, so a
    // new class needs only one call. An earlier sample of the same class is replaced.
    auto keep = [&](KlayWordArray& table, PkObject* object) {
        KrulSetItem(table, table.Count(), object);
        d.samples[object->GetClassId()] = object;
    };
    // This array already holds the "ENC" net class from AddElectricalNets, so the objects added
    // here follow it.
    KlayWordArray& owned0 = rule->owned0;
    keep(owned0, b.Create<KrulGridDef>("GRID"));
    auto* rect = b.Create<KrulRectGrid>("RECT");
    rect->g[0] = 2500;
    keep(owned0, rect);
    auto* material = b.Create<KrulMaterialRule>();
    material->m1.AppendEmpty(1);
    material->m1[0].AssignText("FR4");
    keep(owned0, material);
    auto* dp = b.Create<KrulDPRuleStk>();
    dp->name.AssignText("DP");
    dp->values.Resize(2);
    keep(owned0, dp);
    auto* nameName = b.Create<KrulNameNameClr>();
    nameName->clearance.first.AssignText("A");
    nameName->clearance.value = 5;
    keep(owned0, nameName);
    auto* nameItem = b.Create<KrulNameItemClr>();
    nameItem->clearance.name.AssignText("B");
    nameItem->clearance.kinds.Resize(1);
    nameItem->clearance.kinds.SetValueAt(0, 3);
    nameItem->clearance.values.Resize(1);
    nameItem->clearance.values.SetValueAt(0, 10);
    keep(owned0, nameItem);
    // The element type is spelled out because pointers to different classes give no common type to
    // deduce. A braced list is evaluated left to right, so the order of creation is fixed.
    for (PkObject* object : std::initializer_list<PkObject*>{
             b.Create<KrulPhysicalLayer>(), b.Create<KrulLayerRule>(), b.Create<KrulViaPitch>(),
             b.Create<KrulCompClearance>(), b.Create<KrulDielLayer>(), b.Create<KrulCondLayer>(),
             b.Create<KrulMapper>(), b.Create<KrulJumper>(), b.Create<KrulBypass>(), b.Create<KrulBrdSpec>(),
             b.Create<KrulPhyBrdSpec>(), b.Create<KrulCompMapCTerm>(), b.Create<KrulEnetPinpairGrp>(),
             b.Create<KrulCompMap>(), b.Create<KrulCompMapComp>("ENTRY")})
        keep(rule->Table(KrulDsnRule::Owned1), object);
    auto* skew = b.Create<KrulSkewgroup>("SKEW");
    auto* terms = b.Create<KrulNettermgroup>();
    // First in name order, GND in the demo plan. The plan must have at least one net, or begin()
    // has nothing to refer to.
    auto* first = d.netRules.begin()->second;
    skew->members.InsertPinned(0, first->GetRodEntry());
    terms->members.InsertPinned(0, first->GetRodEntry());
    keep(rule->Table(KrulDsnRule::Owned6), skew);
    keep(rule->Table(KrulDsnRule::Owned6), terms);
    auto* path = b.Create<KrulEnetPath>("PATH");
    keep(rule->Table(KrulDsnRule::Owned4), path);
    keep(rule->Table(KrulDsnRule::Owned5), b.Create<KrulItempair>(first, nullptr));
    keep(rule->Table(KrulDsnRule::Owned5), b.Create<KrulActivepinpair>(first, nullptr));
    auto* junction = b.Create<KrulJunction>("J", "1");
    junction->flags = 1;
    // Added after AddNetRule chose the first two pins, so the rule's pin pair is not affected.
    first->AppendPin(junction);
    d.samples[KrulClassJunction] = junction;
    if (KrulEnetGrp* root = rule->GetEnetRoot(); root && root->GetNetCount() > 0) {
        KrulElectricalNet* net = root->GetNet(0);
        auto* enetPinpair = b.Create<KrulEnetPinpair>();
        enetPinpair->SetOwner(net);
        enetPinpair->reals[1] = 0.6f;
        KrulSetItem(net->pinpairs, net->pinpairs.Count(), enetPinpair);
        d.samples[KrulClassEnetPinpair] = enetPinpair;
    }
    if (!d.pairs.empty()) {
        KrulEnetPair* pair = d.pairs.front();
        // Both nets of the first pair need a pin pair, which AddNetRule makes only from two pins
        // on. In the demo plan SIG1 and SIG2 have exactly two each.
        KrulPinpair* a = pair->GetNet(0)->GetNetRule(0)->GetPinpair(0);
        KrulPinpair* b2 = pair->GetNet(1)->GetNetRule(0)->GetPinpair(0);
        auto* dpp = b.Create<KrulDiffPairPinpair>(pair, a, b2);
        KrulSetItem(pair->diffPairPinpairs, 0, dpp);
        // Group 0 is "PAIRS" from AddGroups. The object is listed both there and in the pair.
        KrulSetItem(rule->GetPinpairGrpAt(0)->pairMembers, 0, dpp);
        d.samples[KrulClassDiffPairPinpair] = dpp;
    }
}

}  // namespace

// Each net has at least two pins, so each gets a pin pair, and no terminal is used by two nets. A
// changed plan should keep pin numbers within the component's count. The everyClass flag keeps its
// default, true.
TstRulePlan TstDemoRulePlan()
{
    TstRulePlan plan;
    plan.comps = {{"U1", 8}, {"U2", 8}, {"C1", 2}, {"R1", 2}};
    plan.nets = {{"GND", {{"U1", 4}, {"U2", 4}, {"C1", 2}}, "POWER"},
                 {"VCC", {{"U1", 8}, {"U2", 8}, {"C1", 1}, {"R1", 1}}, "POWER"},
                 {"SIG1", {{"U1", 1}, {"U2", 1}}, "SIGNAL"},
                 {"SIG2", {{"U1", 2}, {"R1", 2}}, "SIGNAL"}};
    plan.pairs = {{"SIG1", "SIG2"}};
    return plan;
}

// The netlist writer goes first because the rule writer files d.netlist as a sample, and
// AddEveryClass needs the rule, net rules and pairs of both earlier steps. The result holds plain
// pointers to objects made by the builder.
TstRuleDesign TstAddRuleDesign(DesignDbBuilder& builder, const TstRulePlan& plan)
{
    TstRuleDesign design;
    design.root = RuleRoot(builder);
    NetlistWriter(builder, design).Write(plan);
    DesignRuleWriter(builder, design).Write(plan);
    if (plan.everyClass)
        AddEveryClass(builder, design);
    return design;
}

void TstAddDemoRules(LayoutDbBuilder& builder)
{
    TstRulePlan plan = TstDemoRulePlan();
    // The flag is true by default, so it has to be cleared here. The returned design is dropped,
    // since the objects are already in the builder.
    plan.everyClass = false;
    TstAddRuleDesign(builder.Base(), plan);
}
