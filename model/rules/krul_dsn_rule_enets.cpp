// The design rule's electrical nets and differential pairs, and the conversions of data stored before
// version 901 into them. See krul_dsn_rule.h.
//
// Switching electrical nets on gives every net rule an electrical net: the nets of the root group first
// claim the rules they list, then each rule still without one gets a new net of its own name (with
// "_enet" appended while the name is taken). Switching off deletes the pairs, buses, the two owned tables
// that go with them, and the root group.
//
// Pairing two net rules: their electrical nets must exist and belong to the same pair or to none; a new
// pair is named from the two nets (krul_enet_pair.h) and records both nets; then, unless either rule
// already ends a routing of the pair, a routing of the two rules is added (the rule of net 0 first) and its
// differential pin pairs are built.
#include "model/rules/krul_dsn_rule.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pinpair.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kRootGroupName = "root";
constexpr std::int32_t kConvertedNetKind = 1;
constexpr const char* kPairNetNameProperty = "pairNetName";

template <class Step>
void ForEachNetRule(KlayDictionary* dictionary, const PkObject* holder, Step step)
{
    KlayDictIter it(dictionary);
    for (KlayObject* object = dictionary ? it.Begin() : nullptr; object; object = it.Next())
        if (auto* rule = KlayExpectClass<KrulNetRule>(object, holder))
            step(rule);
}

const char* PairNetNameOf(KrulNetRule* rule)
{
    const KlayPropEntry* entry = rule->FindPropByName(kPairNetNameProperty);
    return entry && entry->IsText() ? entry->Text() : nullptr;
}

}  // namespace

void KrulDsnRule::SetElectricalNets(bool on)
{
    if (on && ElectricalNetsOn())
        return;
    SetModified();
    if (!on) {
        flags = static_cast<std::uint16_t>(flags & ~kElectricalNetsFlag);
        DeleteAll(Owned5);
        DeleteAllEnetBuses();
        DeleteAll(Owned4);
        DeleteAllEnetPairs();
        DeleteEnetRoot();
        return;
    }
    flags = static_cast<std::uint16_t>(flags | kElectricalNetsFlag);
    KlayDictionary* rules = NetRuleDict();
    ForEachNetRule(rules, this, [](KrulNetRule* rule) { rule->SetElectricalNet(nullptr); });
    if (KrulEnetGrp* root = GetEnetRoot()) {
        for (std::int32_t i = 0; i < root->GetNetCount(); ++i) {
            KrulElectricalNet* net = root->GetNet(i);
            for (std::int32_t j = 0; net && j < net->NetRuleCount(); ++j)
                if (KrulNetRule* rule = net->GetNetRule(j))
                    rule->SetElectricalNet(net);
        }
    }
    ForEachNetRule(rules, this, [&](KrulNetRule* rule) {
        if (rule->GetElectricalNet())
            return;
        const std::string name = KrulUniqueEnetName(this, rule->Name());
        if (KrulElectricalNet* net = CreateElectricalNet(name.c_str(), kConvertedNetKind)) {
            net->SetNetRule(0, rule);
            rule->SetElectricalNet(net);
        }
    });
}

KrulElectricalNet* KrulDsnRule::FindElectricalNet(const char* name, KrulEnetGrp* group) const
{
    if (!name) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    KrulEnetGrp* root = GetEnetRoot();
    if (!root) {
        KReportError(KlayMsgNotFound);
        return nullptr;
    }
    return (group ? group : root)->FindNet(name);
}

bool KrulDsnRule::HasElectricalNet(const char* name) const
{
    const KrulEnetGrp* root = GetEnetRoot();
    return name && root && root->FindNet(name);
}

KrulElectricalNet* KrulDsnRule::GetElectricalNetAt(std::int32_t index, KrulEnetGrp* group) const
{
    const KrulEnetGrp* from = group ? group : GetEnetRoot();
    if (!from || index < 0 || index >= from->GetNetCount()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return from->GetNet(index);
}

KrulElectricalNet* KrulDsnRule::CreateElectricalNet(const char* name, std::int32_t kind, KrulEnetGrp* group)
{
    if (!ElectricalNetsOn())
        return nullptr;
    if (!name) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    KrulEnetGrp* root = GetEnetRoot();
    if ((group ? group : root) && (group ? group : root)->FindNet(name)) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    SetModified();
    if (!root) {
        root = new (GetDatabase()) KrulEnetGrp(kRootGroupName, 0);
        if (!root)
            return nullptr;
        enetRoot.Assign(root);
    }
    return (group ? group : root)->CreateNet(name, kind);
}

KrulEnetPair* KrulDsnRule::FindEnetPair(const char* name) const
{
    const KlayWordArray& pairs = Table(EnetPairs);
    for (std::int32_t i = 0; name && i < pairs.Count(); ++i)
        if (KrulEnetPair* pair = KrulItemOf<KrulEnetPair>(pairs, i, this);
            pair && pair->Name() && std::strcmp(pair->Name(), name) == 0)
            return pair;
    return nullptr;
}

KrulEnetPair* KrulDsnRule::CreateEnetPair(const char* name)
{
    if (!ElectricalNetsOn())
        return nullptr;
    if (!name) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    if (FindEnetPair(name)) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    SetModified();
    auto* pair = new (GetDatabase()) KrulEnetPair(name);
    if (pair)
        KrulSetItem(m_tables[EnetPairs], KrulFirstFreeItem(m_tables[EnetPairs]), pair);
    return pair;
}

KrulEnetPair* KrulDsnRule::PairNetRules(KrulNetRule* a, KrulNetRule* b)
{
    if (!a || !b) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    KrulElectricalNet* netA = a->GetElectricalNet();
    KrulElectricalNet* netB = b->GetElectricalNet();
    if (!netA || !netB || netA->GetPair() != netB->GetPair()) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    KrulEnetPair* pair = netA->GetPair();
    if (!pair) {
        pair = CreateEnetPair(KrulEnetPairName(netA, netB).Text());
        if (!pair)
            return nullptr;
        pair->SetNet(netA, 0);
        pair->SetNet(netB, 1);
        netA->SetPair(pair);
        netB->SetPair(pair);
    }
    if (pair->HasRoutingFor(a) || pair->HasRoutingFor(b)) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    const bool aFirst = pair->GetNet(0) == netA;
    pair->BuildDiffPinpairs(pair->AddRouting(aFirst ? a : b, aFirst ? b : a));
    return pair;
}

void KrulDsnRule::ConvertElectricalNets()
{
    if (const KrulEnetGrp* root = GetEnetRoot(); root && root->GetNetCount() > 0)
        SetElectricalNets(true);
}

void KrulDsnRule::SetBackReferences()
{
    ForEachNetRule(NetRuleDict(), this, [](KrulNetRule* rule) {
        for (std::int32_t i = 0; i < rule->pinpairs.Count(); ++i)
            if (KrulPinpair* pinpair = KrulItemOf<KrulPinpair>(rule->pinpairs, i, rule))
                pinpair->SetOwner(rule);
    });
    KrulEnetGrp* root = GetEnetRoot();
    for (std::int32_t i = 0; root && i < root->GetNetCount(); ++i) {
        KrulElectricalNet* net = root->GetNet(i);
        for (std::int32_t j = 0; net && j < net->PinpairCount(); ++j)
            if (KrulPinpair* pinpair = KrulItemOf<KrulPinpair>(net->pinpairs, j, net))
                pinpair->SetOwner(net);
    }
}

void KrulDsnRule::ConvertPairs()
{
    // Net-rule groups flagged as pairs: exactly two member rules.
    for (std::int32_t i = 0; i < Table(NetRuleGrps).Count(); ++i) {
        KrulNetRuleGrp* group = KrulItemOf<KrulNetRuleGrp>(Table(NetRuleGrps), i, this);
        if (!group || !group->GetFlag1() || group->MemberCount() == 0)
            continue;
        std::vector<KrulNetRule*> candidates;
        for (std::int32_t j = 0; j < group->MemberCount() && candidates.size() < 3; ++j)
            if (KrulNetRule* rule = KrulItemOf<KrulNetRule>(group->members, j, group))
                candidates.push_back(rule);
        if (candidates.size() != 2)
            continue;
        const KrulElectricalNet* first = candidates[0]->GetElectricalNet();
        const bool unpaired = !first || !first->GetPair();
        SetElectricalNets(true);
        KrulEnetPair* pair = PairNetRules(candidates[0], candidates[1]);
        if (!pair)
            continue;
        if (unpaired)
            pair->SetName(group->name.Text());
        pair->SetValue19(group->value9);
        if (group->value10 > 0)
            pair->SetValue12(group->value10);
    }
    // Net rules that name their partner in "pairNetName": mutual ones at once, the others after the walk.
    KlayDictionary* rules = NetRuleDict();
    std::vector<std::pair<KrulNetRule*, KrulNetRule*>> remembered;
    ForEachNetRule(rules, this, [&](KrulNetRule* rule) {
        const char* partnerName = PairNetNameOf(rule);
        auto* partner = partnerName && rules ? KlayExpectClass<KrulNetRule>(rules->Find(partnerName), this) : nullptr;
        if (!partner)
            return;
        const char* back = PairNetNameOf(partner);
        if (back && rule->Name() && std::strcmp(back, rule->Name()) == 0) {
            SetElectricalNets(true);
            PairNetRules(rule, partner);
        } else {
            remembered.emplace_back(rule, partner);
        }
    });
    if (remembered.empty())
        return;
    SetElectricalNets(true);
    for (const auto& [rule, partner] : remembered)
        PairNetRules(rule, partner);
}
