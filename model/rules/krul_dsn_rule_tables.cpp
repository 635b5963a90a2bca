// The design rule's tables: getting and deleting their objects, with the unhooking that leaves no reference
// to a deleted object behind, and the deletion of net rules and rule units. See krul_dsn_rule.h.
//
// Unhooking before a deletion:
//   trace rule stack       the default block's item 2; net rules (first and second stack), the pin pairs of
//                          every net rule, net classes: each only when the stack's matching count is not 0
//   design-rule stack      the default block's items 1, 26-28; net rules, net-rule groups and groups of
//                          net-rule groups (each only when the stack's matching count is not 0)
//   net-rule group         its slots in the groups of net-rule groups (when its groupCount is not 0)
//   pin-pair group         its slots in the groups of pin-pair groups (when its groupCount is not 0)
//   any other table        nothing
#include "model/rules/krul_dsn_rule.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_unit.h"
#include "model/rules/krul_trc_rule_stk.h"

namespace {

// The tables whose single deletion marks the design rule modified before it looks at the item.
bool MarksFirst(KrulDsnRule::TableId table)
{
    // For these tables a deletion that finds no object still leaves the design rule marked
    // modified; for the others DeleteAt marks it only once it has an object.
    return table == KrulDsnRule::TrcRuleStks || table == KrulDsnRule::PinpairGrps ||
           table == KrulDsnRule::PinpairGrpGrps || table == KrulDsnRule::Owned1;
}

// Calls step for every object of a dictionary, each after the walk has moved past it (so that step may
// take it out and delete it); false when a step answered 0.
template <class T, class Step>
bool ForEachTaken(KlayDictionary* dictionary, const PkObject* holder, Step step)
{
    bool ok = true;
    KlayDictIter it(dictionary);
    KlayObject* object = dictionary ? it.Begin() : nullptr;
    while (object) {
        // A step that fails does not end the walk: with three objects and a failure on the second,
        // the third is still handled and the answer is false. Objects that are not a T are passed
        // over and do not count as failures.
        KlayObject* next = it.Next();
        if (T* typed = KlayExpectClass<T>(object, holder); typed && !step(typed))
            ok = false;
        object = next;
    }
    return ok;
}

// Moves on only after the step has run, so a step may change the object but must not take it out
// of the dictionary or delete it; ForEachTaken is for that. A null dictionary gives no steps.
template <class T, class Step>
void ForEachIn(KlayDictionary* dictionary, const PkObject* holder, Step step)
{
    KlayDictIter it(dictionary);
    for (KlayObject* object = dictionary ? it.Begin() : nullptr; object; object = it.Next())
        if (T* typed = KlayExpectClass<T>(object, holder))
            step(typed);
}

// Passes over items that give no T. Deletions here null an item rather than remove it, so the
// indexes of a walk stay valid.
template <class T, class Step>
void ForEachItem(const KlayWordArray& table, const PkObject* holder, Step step)
{
    for (std::int32_t i = 0; i < table.Count(); ++i)
        if (T* typed = KrulItemOf<T>(table, i, holder))
            step(typed);
}

}  // namespace

// The typed getters take an index from the caller and so use KrulItemAs, which reports one that is
// out of range; the walks in ForEachItem stay below the count and use KrulItemOf.
KrulTrcRuleStk* KrulDsnRule::GetTrcRuleStkAt(std::int32_t i) const
{
    return KrulItemAs<KrulTrcRuleStk>(Table(TrcRuleStks), i, this);
}

KrulDsnRuleStk* KrulDsnRule::GetDsnRuleStkAt(std::int32_t i) const
{
    return KrulItemAs<KrulDsnRuleStk>(Table(DsnRuleStks), i, this);
}

KrulNetRuleGrp* KrulDsnRule::GetNetRuleGrpAt(std::int32_t i) const
{
    return KrulItemAs<KrulNetRuleGrp>(Table(NetRuleGrps), i, this);
}

KrulNetRuleGrpGrp* KrulDsnRule::GetNetRuleGrpGrpAt(std::int32_t i) const
{
    return KrulItemAs<KrulNetRuleGrpGrp>(Table(NetRuleGrpGrps), i, this);
}

KrulPinpairGrp* KrulDsnRule::GetPinpairGrpAt(std::int32_t i) const
{
    return KrulItemAs<KrulPinpairGrp>(Table(PinpairGrps), i, this);
}

KrulPinpairGrpGrp* KrulDsnRule::GetPinpairGrpGrpAt(std::int32_t i) const
{
    return KrulItemAs<KrulPinpairGrpGrp>(Table(PinpairGrpGrps), i, this);
}

KrulEnetPair* KrulDsnRule::GetEnetPairAt(std::int32_t i) const
{
    return KrulItemAs<KrulEnetPair>(Table(EnetPairs), i, this);
}

KrulEnetBus* KrulDsnRule::GetEnetBusAt(std::int32_t i) const
{
    return KrulItemAs<KrulEnetBus>(Table(EnetBuses), i, this);
}

KrulNetclass* KrulDsnRule::GetNetclassAt(std::int32_t i) const
{
    return KrulItemAs<KrulNetclass>(Table(Netclasses), i, this);
}

int KrulDsnRule::DeleteAt(TableId table, std::int32_t index)
{
    if (MarksFirst(table))
        SetModified();
    PkObject* object = GetAt(table, index);
    if (!object)
        return KgeoPostError(KlayMsgNotFound);
    SetModified();
    // Unhooking reads the object's use counts and compares its entry with those of its users, so
    // it has to come before the deletion.
    Unhook(table, object);
    KrulDeleteObject(object);
    // The index is cut to 16 bits as in GetAt, so that the item cleared is the one whose object
    // was deleted: 65538 means item 2 in both places. Items behind it keep their indexes.
    m_tables[table].SetEntryAt(static_cast<std::uint16_t>(index), nullptr);
    return 1;
}

int KrulDsnRule::DeleteAll(TableId table)
{
    SetModified();
    int result = 1;
    const KlayWordArray& items = m_tables[table];
    // DeleteAt leaves the count alone, so an upward walk misses nothing. An item whose object does
    // not load is left as it is and does not turn the result to 0.
    for (std::int32_t i = 0; i < items.Count(); ++i)
        if (items.EntryAt(i) && items.ObjectAt(i) && !DeleteAt(table, i))
            result = 0;
    return result;
}

void KrulDsnRule::Unhook(TableId table, PkObject* object)
{
    switch (table) {
    case TrcRuleStks:
        UnhookTrcRuleStk(KlayExpectClass<KrulTrcRuleStk>(object, this));
        break;
    case DsnRuleStks:
        UnhookDsnRuleStk(KlayExpectClass<KrulDsnRuleStk>(object, this));
        break;
    case NetRuleGrps:
        // Entries are compared, so the member groups need not be fetched. The inner loop goes on
        // after a match because a group can fill several slots: members A, B, A become null, B,
        // null when A is deleted.
        if (auto* group = KlayExpectClass<KrulNetRuleGrp>(object, this); group->groupCount != 0)
            ForEachItem<KrulNetRuleGrpGrp>(Table(NetRuleGrpGrps), this, [&](KrulNetRuleGrpGrp* outer) {
                for (std::int32_t i = 0; i < outer->members.Count(); ++i)
                    if (outer->members.EntryAt(i) == group->GetRodEntry())
                        outer->SetMember(i, nullptr);
            });
        break;
    case PinpairGrps:
        if (auto* group = KlayExpectClass<KrulPinpairGrp>(object, this); group->groupCount != 0)
            ForEachItem<KrulPinpairGrpGrp>(Table(PinpairGrpGrps), this, [&](KrulPinpairGrpGrp* outer) {
                for (std::int32_t i = 0; i < outer->members.Count(); ++i)
                    if (outer->members.EntryAt(i) == group->GetRodEntry())
                        outer->SetMember(i, nullptr);
            });
        break;
    default:
        break;
    }
}

void KrulDsnRule::UnhookTrcRuleStk(KrulTrcRuleStk* stack)
{
    // Tested whatever the counts say, because the three counts read below stand for net rules, pin
    // pairs and net classes, not for the default block.
    if (defaults.trcRuleStk2.Entry() == stack->GetRodEntry())
        defaults.trcRuleStk2.Clear();
    KlayDictionary* rules = NetRuleDict();
    // The count only decides whether the walk is made; it does not end it early. A user that is
    // not counted would keep its reference to the deleted stack, so the counts must be kept right
    // wherever a stack is assigned.
    if (stack->netRuleCount != 0)
        ForEachIn<KrulNetRule>(rules, this, [&](KrulNetRule* rule) {
            if (rule->GetTraceRuleStack() == stack)
                rule->SetTraceRuleStack(nullptr);
            // Not an alternative to the test above: one rule may name the same stack as both its
            // first and its second.
            if (rule->GetSecondTraceRuleStack() == stack)
                rule->SetSecondTraceRuleStack(nullptr);
        });
    // The design rule has no table of pin pairs, so they are reached through the net rules that
    // hold them.
    if (stack->pinpairCount != 0)
        ForEachIn<KrulNetRule>(rules, this, [&](KrulNetRule* rule) {
            ForEachItem<KrulPinpair>(rule->pinpairs, rule, [&](KrulPinpair* pinpair) {
                if (pinpair->GetRuleRef() == stack)
                    pinpair->SetRuleRef(nullptr);
            });
        });
    if (stack->netclassCount != 0)
        ForEachItem<KrulNetclass>(Table(Netclasses), this, [&](KrulNetclass* netclass) {
            if (netclass->GetTraceRuleStack() == stack)
                netclass->SetTraceRuleStack(nullptr);
        });
}

void KrulDsnRule::UnhookDsnRuleStk(KrulDsnRuleStk* stack)
{
    SetModified();
    PkRodEntry* entry = stack->GetRodEntry();
    if (defaults.dsnRuleStk1.Entry() == entry)
        defaults.dsnRuleStk1.Clear();
    // Each of the three is tested, since the same stack may stand in more than one: if the first
    // and third name it, both are cleared and the second stays.
    for (KlayRef& ref : defaults.dsnRuleStks26to28)
        if (ref.Entry() == entry)
            ref.Clear();
    if (stack->netRuleCount != 0)
        ForEachIn<KrulNetRule>(NetRuleDict(), this, [&](KrulNetRule* rule) {
            if (rule->GetDesignRuleStack() == stack)
                rule->SetDesignRuleStack(nullptr);
        });
    if (stack->netRuleGrpCount != 0)
        ForEachItem<KrulNetRuleGrp>(Table(NetRuleGrps), this, [&](KrulNetRuleGrp* group) {
            // The owner of a group is here the design-rule stack it names, not the object that
            // deletes the group. The same holds for the groups of groups below.
            if (group->GetOwner() == stack)
                group->SetOwner(nullptr);
        });
    if (stack->netRuleGrpGrpCount != 0)
        ForEachItem<KrulNetRuleGrpGrp>(Table(NetRuleGrpGrps), this, [&](KrulNetRuleGrpGrp* group) {
            if (group->GetOwner() == stack)
                group->SetOwner(nullptr);
        });
}

int KrulDsnRule::DeleteOwned8At(std::int32_t index)
{
    // The whole index is tested here, not its low 16 bits: 65536 is refused unless the table is
    // that long, where DeleteAt would take it as item 0.
    PkObject* object = index >= 0 && index < owned8.Count() ? owned8.ObjectAt(index) : nullptr;
    if (!object)
        return 0;
    SetModified();
    KrulDeleteObject(object);
    owned8.SetEntryAt(index, nullptr);
    return 1;
}

int KrulDsnRule::DeleteAllOwned8()
{
    int result = 1;
    // The design rule is marked modified only through DeleteOwned8At, so a call that finds nothing
    // to delete leaves it unmarked.
    for (std::int32_t i = 0; i < owned8.Count(); ++i)
        if (owned8.EntryAt(i) && owned8.ObjectAt(i) && !DeleteOwned8At(i))
            result = 0;
    return result;
}

int KrulDsnRule::DeleteAllOwned0()
{
    SetModified();
    KrulDeleteAllItems(owned0);
    return 1;
}

int KrulDsnRule::DeleteEnetRoot()
{
    SetModified();
    // The design rule is already marked modified by now, even when there is no root group and the
    // answer is 0.
    if (enetRoot.IsNull())
        return 0;
    KparaDeleteTarget(enetRoot);
    // Cleared only after the deletion, which needs the reference to find its target. With it null,
    // CreateElectricalNet makes a new root group when next called.
    enetRoot.Clear();
    return 1;
}

int KrulDsnRule::DeleteOwned2()
{
    SetModified();
    KparaDeleteTarget(owned2);
    owned2.Clear();
    return 1;
}

int KrulDsnRule::DeleteNetRule(KrulNetRule* rule)
{
    if (!rule)
        return KReportError(KlayMsgBadArgument);
    SetModified();
    // The rule leaves the dictionary first, so a walk over the dictionary must have moved past it
    // before this call, as ForEachTaken ensures.
    if (KlayDictionary* rules = NetRuleDict())
        rules->Remove(rule);
    if (rule->groupCount != 0)
        ForEachItem<KrulNetRuleGrp>(Table(NetRuleGrps), this, [&](KrulNetRuleGrp* group) {
            for (std::int32_t i = 0; i < group->members.Count(); ++i)
                if (group->members.EntryAt(i) == rule->GetRodEntry())
                    group->SetMember(i, nullptr);
        });
    if (KrulEnetGrp* root = GetEnetRoot(); root && rule->enetCount != 0)
        ForEachItem<KrulElectricalNet>(root->nets, root, [&](KrulElectricalNet* net) {
            for (std::int32_t i = 0; i < net->netRules.Count(); ++i)
                if (net->netRules.EntryAt(i) == rule->GetRodEntry())
                    net->SetNetRule(i, nullptr);
        });
    // When this fails, the slots in groups and electrical nets are already null and are not filled
    // again; only the rule object and the pin pairs that were not deleted remain.
    if (!rule->DeleteAllPinpairs())
        return 0;
    KrulDeleteObject(rule);
    return 1;
}

int KrulDsnRule::DeleteAllNetRules()
{
    SetModified();
    // DeleteNetRule takes the rule out of the dictionary being walked, which is why this uses
    // ForEachTaken and not ForEachIn.
    return ForEachTaken<KrulNetRule>(NetRuleDict(), this, [&](KrulNetRule* rule) { return DeleteNetRule(rule); }) ? 1
                                                                                                                  : 0;
}

int KrulDsnRule::DropRuleUnit(KrulRuleUnit* unit)
{
    if (!unit)
        return KReportError(KlayMsgBadArgument);
    SetModified();
    if (KlayDictionary* units = RuleUnitDict())
        units->Remove(unit);
    // SetRuleUnit takes one use off the unit for each entry it clears, so the unit must still
    // exist here. A unit named by two entries goes from a use count of 2 to 0 before it is
    // deleted.
    if (unit->useCount != 0)
        ForEachItem<KrulDsnRuleStk>(Table(DsnRuleStks), this, [&](KrulDsnRuleStk* stack) {
            for (std::int32_t i = 0; i < stack->EntryCount(); ++i)
                if (stack->GetRuleUnit(i) == unit)
                    stack->SetRuleUnit(i, nullptr);
        });
    KrulDeleteObject(unit);
    return 1;
}

int KrulDsnRule::DeleteAllRuleUnits()
{
    SetModified();
    return ForEachTaken<KrulRuleUnit>(RuleUnitDict(), this, [&](KrulRuleUnit* unit) { return DropRuleUnit(unit); })
               ? 1
               : 0;
}

void KrulDsnRule::RemovePinpairFromGroups(KrulPinpair* pinpair)
{
    SetModified();
    ForEachItem<KrulPinpairGrp>(Table(PinpairGrps), this, [&](KrulPinpairGrp* group) {
        // The test for a set entry keeps empty slots from matching a pin pair that has no entry of
        // its own. No use count is consulted, so all pin-pair groups are walked; the pin pair must
        // not be null and is not deleted here.
        for (std::int32_t i = 0; i < group->members.Count(); ++i)
            if (group->members.EntryAt(i) && group->members.EntryAt(i) == pinpair->GetRodEntry())
                group->SetMember(i, nullptr);
    });
}
