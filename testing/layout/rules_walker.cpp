// Walking the rule data: see rules_walker.h.
#include "testing/layout/rules_walker.h"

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
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_netlist.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pin_ring.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_queries.h"
#include "model/rules/krul_rule_unit.h"
#include "model/rules/krul_stack_layers.h"
#include "model/rules/krul_term_groups.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "model/rules/krul_via_pitch.h"
#include "testing/layout/visit_once.h"

namespace {

// Traverses the rule data from a starting object, counting objects by class and running the query
// table on those of certain classes. Follow hands an object's neighbours to the visit-once list
// and does not descend itself, so the loop in From drives the whole walk. The Follow methods form
// a chain of type tests, each passing what it does not know to the next, and a class without a
// branch is counted but leads nowhere. Several getters are called only for the reading itself and
// their results dropped. Counts and query totals go into the caller's TstRuleWalk.
class Walker {
public:
    explicit Walker(TstRuleWalk& walk) : m_walk(walk) {}

    // Visits the object and everything it leads to, each once.
    void From(PkObject* start)
    {
        Add(start);
        m_visit.Run([this](PkObject* object) {
            // The count starts at 0 when a class is first met, because operator[] creates a zeroed
            // entry.
            ++m_walk.classes[object->GetClassId()];
            Follow(object);
            Query(object);
        });
    }

private:
    // Callers pass on pointers that may be null, such as a missing dictionary, so Push has to
    // accept null.
    void Add(PkObject* object) { m_visit.Push(object); }
    void Add(const KlayRef& ref) { m_visit.Push(ref); }
    void AddItems(const KlayWordArray& array)
    {
        for (std::int32_t i = 0; i < array.Count(); ++i)
            Add(array.ObjectAt(i));
    }
    void AddItems(const KmrlEntryList& list)
    {
        for (std::int32_t i = 0; i < list.Count(); ++i)
            Add(list.ObjectAt(i));
    }
    // Adds the dictionary object and then each of its entries. Begin is called only on a
    // dictionary that exists, so null yields no entries. GetDictName is called to make each entry
    // produce its name.
    void AddDictionary(KlayDictionary* dictionary)
    {
        Add(dictionary);
        KlayDictIter it(dictionary);
        for (KlayObject* object = dictionary ? it.Begin() : nullptr; object; object = it.Next()) {
            Add(object);
            object->GetDictName();
        }
    }

    // Handles the container, the design rule and the netlist itself. Any other object goes to both
    // helpers, since each ignores types it has no branch for.
    void Follow(PkObject* object)
    {
        if (auto* root = dynamic_cast<KrulContainer*>(object)) {
            // Runs over consecutive enumerators up to and including CompMap, so a member added
            // after CompMap would not be followed until this bound moves.
            for (int member = KrulContainer::First; member <= KrulContainer::CompMap; ++member)
                Add(root->MemberRef(static_cast<KrulContainer::Member>(member)));
        } else if (auto* rule = dynamic_cast<KrulDsnRule*>(object)) {
            FollowDsnRule(rule);
        } else if (auto* netlist = dynamic_cast<KrulNetlist*>(object)) {
            for (int dict = KrulNetlist::Comps; dict <= KrulNetlist::CompGrps; ++dict)
                AddDictionary(netlist->Dictionary(static_cast<KrulNetlist::Dict>(dict)));
            Add(netlist->NameTable());
            Add(netlist->kept8);
            Add(netlist->kept9);
        } else {
            FollowNetlistMember(object);
            FollowRuleObject(object);
        }
    }

    void FollowDsnRule(KrulDsnRule* rule)
    {
        AddDictionary(rule->NetRuleDict());
        AddDictionary(rule->RuleUnitDict());
        for (int table = 0; table < KrulDsnRule::kTableCount; ++table)
            AddItems(rule->Table(static_cast<KrulDsnRule::TableId>(table)));
        // These arrays are listed apart from the table loop. Should one also be a table, the
        // visit-once list keeps its objects from counting twice. legacyOwned is filled from
        // layouts up to 814, so databases in older forms are covered as well.
        for (const KlayWordArray* array : {&rule->owned0, &rule->owned8, &rule->legacyOwned})
            AddItems(*array);
        for (const KlayRef* ref : {&rule->owned2, &rule->owned3, &rule->enetRoot, &rule->defaults.dsnRuleStk1,
                                   &rule->defaults.trcRuleStk2})
            Add(*ref);
    }

    // The links here run in circles, for example from a function to its gate and back to the
    // function. Only the visit-once list ends them.
    void FollowNetlistMember(PkObject* object)
    {
        if (auto* comp = dynamic_cast<KrulComp*>(object)) {
            AddItems(comp->terms);
            AddItems(comp->second);
            Add(comp->GetCompRef());
        } else if (auto* term = dynamic_cast<KrulCompTerm*>(object)) {
            term->GetName();
            Add(term->GetNet());
            AddItems(term->entries);
        } else if (auto* func = dynamic_cast<KrulFunc*>(object)) {
            AddItems(func->terms);
            Add(func->GetGate());
            // Runs the name lookup on each function, whether or not it has a terminal "1". The
            // result is not used.
            func->FindTerm("1");
        } else if (auto* funcTerm = dynamic_cast<KrulFuncTerm*>(object)) {
            funcTerm->GetName();
            Add(funcTerm->GetNet());
            Add(funcTerm->GetGateTerm());
        } else if (auto* gate = dynamic_cast<KrulGate*>(object)) {
            Add(gate->GetComp());
            Add(gate->GetFunc());
            AddItems(gate->ownedA);
            AddItems(gate->ownedB);
        } else if (auto* gateTerm = dynamic_cast<KrulGateTerm*>(object)) {
            Add(gateTerm->GetFuncTerm());
        } else if (auto* group = dynamic_cast<KrulCompGrp*>(object)) {
            AddItems(group->entries);
        } else if (auto* bus = dynamic_cast<KrulBus*>(object)) {
            AddItems(bus->entries);
        }
    }

    void FollowRuleObject(PkObject* object)
    {
        // Pins are reached through the ring iterator: Current gives the first, and Next ends the
        // loop with null.
        if (auto* rule = dynamic_cast<KrulNetRule*>(object)) {
            KrulPinRingIter it(rule);
            for (KrulPin* pin = it.Current(); pin; pin = it.Next())
                Add(pin);
            AddItems(rule->pinpairs);
            AddItems(rule->kept17);
            Add(rule->GetTraceRuleStack());
            Add(rule->GetSecondTraceRuleStack());
            Add(rule->GetDesignRuleStack());
            Add(rule->GetNetclass());
            Add(rule->GetElectricalNet());
        } else if (auto* pin = dynamic_cast<KrulPin*>(object)) {
            Add(pin->GetReferredObject());
            KString comp;
            KString term;
            // Looks the pin up in the netlist to get its component and terminal names. Both
            // strings are then dropped, because only the lookup is wanted.
            pin->FindCompPin(KrulNetlistOf(pin), &comp, &term);
        } else if (auto* pinpair = dynamic_cast<KrulPinpair*>(object)) {
            Add(pinpair->GetPin(0));
            Add(pinpair->GetPin(1));
            Add(pinpair->GetRuleRef());
            Add(pinpair->GetOwner());
        } else if (auto* net = dynamic_cast<KrulElectricalNet*>(object)) {
            AddItems(net->netRules);
            AddItems(net->pinpairs);
            // Layouts 815 to 899 carry this array in the place of the pin pairs, so both have to
            // be followed.
            AddItems(net->legacyOwned);
            Add(net->GetNetclass());
            Add(net->GetPair());
            Add(net->ref15);
            // Called only to run the calculation over the net's data. The value is not kept.
            net->GetMaxWireCapacitance();
        } else if (auto* group = dynamic_cast<KrulEnetGrp*>(object)) {
            AddItems(group->nets);
            AddItems(group->owned);
            Add(group->kept2);
        } else if (auto* pair = dynamic_cast<KrulEnetPair*>(object)) {
            for (const KlayWordArray* list : {&pair->routings, &pair->diffPinpairs, &pair->diffPairPinpairs})
                AddItems(*list);
            Add(pair->GetNet(0));
            Add(pair->GetNet(1));
            Add(pair->kept21.Get());
        } else {
            FollowRecord(object);
        }
    }

    // Takes what FollowRuleObject did not recognise. A dynamic_cast also matches derived classes,
    // so a class that derives from one tested earlier never gets here and needs its branch before
    // that of its base.
    void FollowRecord(PkObject* object)
    {
        if (auto* ends = dynamic_cast<KrulTwoEnds*>(object)) {
            Add(ends->GetEnd(0));
            Add(ends->GetEnd(1));
        } else if (auto* dpp = dynamic_cast<KrulDiffPairPinpair*>(object)) {
            // Both start as null, so a pin pair that GetPinpairs leaves unset is passed on as null
            // and not as a stray pointer.
            KrulPinpair* first = nullptr;
            KrulPinpair* second = nullptr;
            dpp->GetPinpairs(&first, &second);
            Add(first);
            Add(second);
            Add(dpp->GetPair());
        } else if (auto* group = dynamic_cast<KrulPinpairGrp*>(object)) {
            AddItems(group->members);
            AddItems(group->pairMembers);
            Add(group->GetCurrent());
            Add(group->FindEnetBus());
        } else if (auto* groups = dynamic_cast<KrulPinpairGrpGrp*>(object)) {
            AddItems(groups->members);
        } else if (auto* netGroup = dynamic_cast<KrulNetRuleGrp*>(object)) {
            AddItems(netGroup->members);
            Add(netGroup->GetOwner());
        } else if (auto* netGroups = dynamic_cast<KrulNetRuleGrpGrp*>(object)) {
            AddItems(netGroups->members);
            Add(netGroups->GetOwner());
        } else if (auto* stack = dynamic_cast<KrulDsnRuleStk*>(object)) {
            // Goes through the stack's entries by number. The same rule unit may turn up in
            // several entries and in the design rule's dictionary, but is visited once.
            for (std::int32_t i = 0; i < stack->EntryCount(); ++i)
                Add(stack->GetRuleUnit(i));
        } else if (auto* netclass = dynamic_cast<KrulNetclass*>(object)) {
            Add(netclass->GetTraceRuleStack());
        } else if (auto* bus = dynamic_cast<KrulEnetBus*>(object)) {
            AddItems(bus->nets);
            AddItems(bus->second);
            AddItems(bus->pinpairGroups);
        } else if (auto* path = dynamic_cast<KrulEnetPath*>(object)) {
            AddItems(path->ownedA);
            AddItems(path->refs);
            AddItems(path->ownedB);
        } else {
            FollowKept(object);
        }
    }

    // Last link of the chain: an object matching no branch here has nothing more to follow.
    void FollowKept(PkObject* object)
    {
        if (auto* skew = dynamic_cast<KrulSkewgroup*>(object)) {
            AddItems(skew->members);
        } else if (auto* terms = dynamic_cast<KrulNettermgroup*>(object)) {
            AddItems(terms->members);
        } else if (auto* layer = dynamic_cast<KrulDielLayer*>(object)) {
            AddItems(layer->ownedA);
            AddItems(layer->ownedB);
        } else if (auto* grid = dynamic_cast<KrulGridDef*>(object)) {
            // Follows one link at a time. Each grid that is reached is visited in turn and adds
            // the one after it.
            Add(grid->GetDictNext());
        } else if (auto* spec = dynamic_cast<KrulBrdSpec*>(object)) {
            Add(spec->owned);
            AddDictionary(spec->Dictionary());
        } else if (auto* physical = dynamic_cast<KrulPhyBrdSpec*>(object)) {
            for (const KlayWordArray* list : {&physical->p, &physical->q, &physical->r, &physical->s})
                AddItems(*list);
        } else if (auto* map = dynamic_cast<KrulCompMap*>(object)) {
            AddItems(map->first);
            AddItems(map->second);
            AddDictionary(map->Dictionary());
        } else if (auto* entry = dynamic_cast<KrulCompMapComp*>(object)) {
            AddItems(entry->f);
            AddItems(entry->g);
        } else if (auto* cterm = dynamic_cast<KrulCompMapCTerm*>(object)) {
            Add(cterm->ref);
        }
    }

    // The queries on the objects they start from.
    void Query(PkObject* object)
    {
        // Compares the exact class identifier, unlike the casts above, so an object of a derived
        // class starts queries only if its own identifier is listed. A junction, for instance,
        // starts none.
        const std::int32_t id = object->GetClassId();
        const bool start = id == KrulClassPin || id == KrulClassPinpair || id == KrulClassEnetPinpair ||
                           id == KrulClassNetRule || id == KrulClassElectricalNet || id == KrulClassEnetPair ||
                           id == KrulClassPinpairGrp;
        if (!start)
            return;
        // Every function of the table runs on every starting object, whatever its class, so each
        // has to cope with all seven kinds. The returned numbers are summed, which gives one total
        // that can be compared between walks.
        for (const KrulQueryTableEntry& entry : KrulQueryTable)
            m_walk.queryValues += entry.function(object, &m_values, 7);
    }

    // A reference to the caller's result, which must outlive the walker.
    TstRuleWalk& m_walk;
    TstVisitOnce m_visit;
    // One list is shared by all query calls and is not cleared between them here.
    KrulQueryValueList m_values;
};

}  // namespace

// Adds up the counts of all classes, for example 3 pins and 2 nets to 5. An empty walk gives 0.
std::int64_t TstRuleWalk::Objects() const
{
    std::int64_t total = 0;
    for (const auto& [id, count] : classes)
        total += count;
    return total;
}

TstRuleWalk TstWalkRuleRoot(PkDatabase* database)
{
    TstRuleWalk walk;
    // The null test comes before the lookup, so a null database never reaches it. A null database
    // and one without a rule root both return an empty walk, which callers can tell by Objects()
    // being 0.
    if (PkObject* root = database ? KlayFindRootObject(database, KlayRootRules) : nullptr)
        Walker(walk).From(root);
    return walk;
}
