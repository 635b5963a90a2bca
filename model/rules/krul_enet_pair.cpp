// Differential pairs: see krul_enet_pair.h.
#include "model/rules/krul_enet_pair.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pin_ring.h"
#include "model/rules/krul_pinpair_grp.h"
#include "objectdb/pk_archive.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps two electrical nets together as a pair, along with the routings, differential pin pairs
// and differential-pair pin pairs it owns. Owned objects sit in reference arrays whose slots are
// emptied on deletion and filled again by later additions, so an index stays valid while other
// slots change. The Add methods refuse a couple that is already present, in either order.
// BuildDiffPinpairs works on top of them: it lists the pins of a routing's two net rules, matches
// them by component name and adds the matches. The versions below decide how much of a stored
// record the reading constructor takes.
constexpr std::int32_t kNamedVersion = 815;
constexpr std::int32_t kValue19Version = 902;
constexpr std::int32_t kPinpairsVersion = 1100;
constexpr std::int32_t kOldValue18 = 3;
constexpr std::int32_t kValue18 = 9;

// The pins of a net rule in ring order, each with the name of the component it stands for ("" when the
// look-up fails).
struct NamedPins {
    // The pin at pins[i] belongs to the component named by comps[i]; both vectors are filled in
    // step and keep the same length.
    std::vector<KrulPin*> pins;
    std::vector<std::string> comps;
};

NamedPins PinsOf(KrulNetRule* rule, KrulNetlist* netlist)
{
    NamedPins named;
    KrulPinRingIter it(rule);
    for (KrulPin* pin = it.Current(); pin; pin = it.Next()) {
        KString comp;
        KString term;
        // A failed look-up still adds an entry, so the number of names matches the number of pins.
        if (!pin->FindCompPin(netlist, &comp, &term))
            comp = "";
        named.pins.push_back(pin);
        named.comps.emplace_back(comp.Text());
    }
    return named;
}

// The index of the one name equal to `name`, or -1 when there is none or more than one.
std::int32_t UniqueIndex(const std::vector<std::string>& names, const std::string& name)
{
    // For the names U1, U2, U1 the result is 1 for U2, but -1 for U1, which occurs twice, and -1
    // for U3, which is absent.
    if (std::count(names.begin(), names.end(), name) != 1)
        return -1;
    return static_cast<std::int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

KString KrulEnetPairName(const KrulElectricalNet* a, const KrulElectricalNet* b)
{
    if (!a || !b)
        return KString("");
    if (a == b)
        return KString(a->Name());
    return KString(a->Name(), "-") + b->Name();
}

KrulEnetPair::KrulEnetPair(const char* name)
{
    m_name.AssignText(name);
}

KrulEnetPair::KrulEnetPair(PkArchive& archive) : KlayPropOwner(archive, false)
{
    // Both net references precede the version test, since records of any age hold them.
    m_nets[0].Read(archive);
    m_nets[1].Read(archive);
    const std::int32_t version = archive.Version();
    // Newer members were added at the end of the record, so each version test can simply return
    // and leave the rest at the defaults from the class. A record of version 900, for example, is
    // read up to value18 and keeps value19 at -1.
    if (version < kNamedVersion)
        return;
    KparaReadString(archive, m_name);
    KrulReadRefArray(archive, routings);
    KrulReadRefArray(archive, diffPinpairs);
    KparaReadString(archive, text7);
    values.Read(archive);
    value18 = archive.ReadBe<std::int32_t>();
    if (version < kValue19Version) {
        // The replacement applies on this early return alone: a 3 in a record of version 901
        // becomes 9, while a 3 from version 902 is kept.
        value18 = value18 == kOldValue18 ? kValue18 : value18;
        return;
    }
    value19 = archive.ReadBe<std::int32_t>();
    if (version < kPinpairsVersion)
        return;
    KrulReadRefArray(archive, diffPairPinpairs);
    kept21.Read(archive);
}

KrulEnetPair::~KrulEnetPair()
{
    // The owned objects are deleted in this callback. ReleaseMembers, in contrast, frees the
    // arrays without calling any deletion for the objects they name.
    KparaDeleting(this, [this] {
        DeleteAllRoutings();
        DeleteAllDiffPinpairs();
        DeleteAllDiffPairPinpairs();
    });
}

void KrulEnetPair::Write(PkArchive& archive)
{
    // The base writes the property list first. What follows has to keep the constructor's order
    // and has no version tests, so a record loaded from an old version is written with its
    // defaults filled in.
    KlayPropOwner::Write(archive);
    m_nets[0].Write(archive);
    m_nets[1].Write(archive);
    KparaWriteString(archive, m_name);
    KrulWriteRefArray(archive, routings);
    KrulWriteRefArray(archive, diffPinpairs);
    KparaWriteString(archive, text7);
    values.Write(archive);
    archive.WriteBe<std::int32_t>(value18);
    archive.WriteBe<std::int32_t>(value19);
    KrulWriteRefArray(archive, diffPairPinpairs);
    kept21.Write(archive);
}

void KrulEnetPair::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    routings.Free();
    diffPinpairs.Free();
    diffPairPinpairs.Free();
    m_name.Clear();
    text7.Clear();
}

KrulElectricalNet* KrulEnetPair::GetNet(std::int32_t index) const
{
    // A negative index is refused in the same way as one above 1.
    if (index < 0 || index > 1) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_nets[index].GetAs<KrulElectricalNet>(this);
}

int KrulEnetPair::SetNet(KrulElectricalNet* net, std::int32_t index)
{
    // The index is tested before SetModified, so a refused call leaves the pair unmarked.
    if (index < 0 || index > 1)
        return KReportError(KlayMsgBadArgument);
    SetModified();
    m_nets[index].Set(net);
    return 1;
}

int KrulEnetPair::SetName(const char* text)
{
    SetModified();
    m_name.AssignText(text);
    return 1;
}

int KrulEnetPair::SetValue12(std::int32_t value)
{
    SetModified();
    // The 12 is the position in the stored form: E1 to E10 take positions 8 to 17, so E5 is at 8 +
    // 4 = 12.
    values.e5 = value;
    return 1;
}

int KrulEnetPair::SetValue19(std::int32_t value)
{
    SetModified();
    value19 = value;
    return 1;
}

KrulEnetDiffpairrouting* KrulEnetPair::GetRouting(std::int32_t index) const
{
    // An index outside the array gives null without reporting an error, unlike GetNet.
    if (index < 0 || index >= routings.Count())
        return nullptr;
    return KrulItemOf<KrulEnetDiffpairrouting>(routings, index, this);
}

KrulEnetDiffpinpair* KrulEnetPair::GetDiffPinpair(std::int32_t index) const
{
    if (index < 0 || index >= diffPinpairs.Count())
        return nullptr;
    return KrulItemOf<KrulEnetDiffpinpair>(diffPinpairs, index, this);
}

int KrulEnetPair::HasRoutingFor(const KrulNetRule* rule) const
{
    // Compares the ends by object identity and accepts the rule at either end; slots that yield no
    // object are passed over.
    for (std::int32_t i = 0; i < routings.Count(); ++i)
        if (const auto* routing = GetRouting(i); routing && (routing->GetEnd(0) == rule || routing->GetEnd(1) == rule))
            return 1;
    return 0;
}

int KrulEnetPair::HasDiffPinpairFor(const KrulPin* pin) const
{
    // BuildDiffPinpairs relies on this test to leave out pins that already have a partner,
    // whichever routing they were matched for.
    for (std::int32_t i = 0; i < diffPinpairs.Count(); ++i)
        if (const auto* pair = GetDiffPinpair(i); pair && (pair->GetEnd(0) == pin || pair->GetEnd(1) == pin))
            return 1;
    return 0;
}

KrulEnetDiffpairrouting* KrulEnetPair::FindRouting(const KrulNetRule* a, const KrulNetRule* b) const
{
    for (std::int32_t i = 0; i < routings.Count(); ++i) {
        KrulEnetDiffpairrouting* routing = GetRouting(i);
        if (!routing)
            continue;
        const PkObject* first = routing->GetEnd(0);
        const PkObject* second = routing->GetEnd(1);
        // The order of the ends does not matter: a routing stored as (b, a) is also found when
        // asked for (a, b).
        if ((first == a && second == b) || (first == b && second == a))
            return routing;
    }
    return nullptr;
}

KrulEnetDiffpinpair* KrulEnetPair::FindDiffPinpair(const KrulPin* a, const KrulPin* b) const
{
    for (std::int32_t i = 0; i < diffPinpairs.Count(); ++i) {
        KrulEnetDiffpinpair* pair = GetDiffPinpair(i);
        if (!pair)
            continue;
        const PkObject* first = pair->GetEnd(0);
        const PkObject* second = pair->GetEnd(1);
        // As with routings, either order of the two pins counts as the same pair.
        if ((first == a && second == b) || (first == b && second == a))
            return pair;
    }
    return nullptr;
}

KrulEnetDiffpairrouting* KrulEnetPair::AddRouting(KrulNetRule* a, KrulNetRule* b)
{
    if (!a || !b) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    // Both refusals come before SetModified, so a failed call changes nothing in the pair.
    if (FindRouting(a, b)) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    SetModified();
    // The new object is created in the database of this pair, and the array is touched only if
    // creation succeeded.
    auto* routing = new (GetDatabase()) KrulEnetDiffpairrouting(a, b);
    if (routing)
        KrulSetItem(routings, KrulFirstFreeItem(routings), routing);
    return routing;
}

KrulEnetDiffpinpair* KrulEnetPair::AddDiffPinpair(KrulPin* a, KrulPin* b, std::int32_t value)
{
    if (!a || !b) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    // The value plays no part in this test: the same two pins with a different value are still
    // refused.
    if (FindDiffPinpair(a, b)) {
        KgeoPostError(KlayMsgAlreadyExist);
        return nullptr;
    }
    SetModified();
    auto* pair = new (GetDatabase()) KrulEnetDiffpinpair(a, b, value);
    if (pair)
        KrulSetItem(diffPinpairs, KrulFirstFreeItem(diffPinpairs), pair);
    return pair;
}

int KrulEnetPair::DeleteRouting(std::int32_t index)
{
    return KrulDeleteSlot(this, routings, index);
}

int KrulEnetPair::DeleteDiffPinpair(std::int32_t index)
{
    SetModified();
    return KrulDeleteSlot(this, diffPinpairs, index);
}

int KrulEnetPair::DeleteAllRoutings()
{
    SetModified();
    int result = 1;
    // Deleting empties a slot without shortening the array, so counting upwards skips nothing. A
    // failure is remembered in the result, but the remaining slots are still tried.
    for (std::int32_t i = 0; i < routings.Count(); ++i)
        if (routings.ObjectAt(i) && !DeleteRouting(i))
            result = 0;
    return result;
}

int KrulEnetPair::DeleteAllDiffPinpairs()
{
    SetModified();
    int result = 1;
    for (std::int32_t i = 0; i < diffPinpairs.Count(); ++i)
        if (diffPinpairs.ObjectAt(i) && !DeleteDiffPinpair(i))
            result = 0;
    return result;
}

int KrulEnetPair::DeleteDiffPairPinpair(std::int32_t index)
{
    // A bad index and an empty slot both end up as null here and return 0 before the pair is
    // marked modified.
    PkObject* object = index >= 0 && index < diffPairPinpairs.Count() ? diffPairPinpairs.ObjectAt(index) : nullptr;
    if (!object)
        return 0;
    SetModified();
    // Pin-pair groups of the design rule can name this object too, so their references are cleared
    // before it is deleted; otherwise they would still name a deleted object. Without a design
    // rule this step is skipped and the deletion goes ahead.
    if (const KrulDsnRule* rule = KrulDesignRuleOf(this)) {
        const KlayWordArray& groups = rule->Table(KrulDsnRule::PinpairGrps);
        for (std::int32_t i = 0; i < groups.Count(); ++i) {
            KrulPinpairGrp* group = KrulItemOf<KrulPinpairGrp>(groups, i, rule);
            // A group slot without an object ends this loop at once through the test of group. The
            // search does not stop at the first match, so an object named several times, or by
            // several groups, is cleared everywhere.
            for (std::int32_t j = 0; group && j < group->PairMemberCount(); ++j)
                if (group->pairMembers.EntryAt(j) == object->GetRodEntry())
                    group->ClearPairMember(j);
        }
    }
    // This comes after the group search, which still needs the object's entry for its comparisons.
    KrulDeleteObject(object);
    diffPairPinpairs.SetEntryAt(index, nullptr);
    return 1;
}

int KrulEnetPair::DeleteAllDiffPairPinpairs()
{
    SetModified();
    // The result of each call is not needed: the slot was just found to hold an object, and that
    // is the one condition under which the call returns 0.
    for (std::int32_t i = 0; i < diffPairPinpairs.Count(); ++i)
        if (diffPairPinpairs.ObjectAt(i))
            DeleteDiffPairPinpair(i);
    return 1;
}

int KrulEnetPair::BuildDiffPinpairs(KrulEnetDiffpairrouting* routing)
{
    // A null routing gives two null net rules, so the test below covers it as well.
    KrulNetRule* a = routing ? routing->GetEndAs<KrulNetRule>(0) : nullptr;
    KrulNetRule* b = routing ? routing->GetEndAs<KrulNetRule>(1) : nullptr;
    if (!a || !b || a->GetPinCount() != b->GetPinCount())
        return 0;
    KrulNetlist* netlist = KrulNetlistOf(this);
    // Example: net a has pins on U1, U2 and R1, net b on U1, U2 and R2. The loop pairs the U1 pins
    // and the U2 pins; the pins on R1 and R2 are then the single leftovers and are paired with
    // each other.
    const NamedPins pinsA = PinsOf(a, netlist);
    const NamedPins pinsB = PinsOf(b, netlist);
    // Pair, component by component, the one pin of each net on a component that both nets touch once.
    for (const std::string& comp : pinsA.comps) {
        const std::int32_t u = UniqueIndex(pinsA.comps, comp);
        // A component that is not unique in the first net gives -1 here too, so the one test of v
        // covers both nets.
        const std::int32_t v = u < 0 ? -1 : UniqueIndex(pinsB.comps, comp);
        // Pins that already have a partner are skipped, so pairs made earlier are kept and not
        // doubled.
        if (v < 0 || HasDiffPinpairFor(pinsA.pins[u]) || HasDiffPinpairFor(pinsB.pins[v]))
            continue;
        AddDiffPinpair(pinsA.pins[u], pinsB.pins[v], 0);
    }
    // Then the single leftover pin of each net, when each has exactly one.
    auto leftover = [this](const NamedPins& named) -> KrulPin* {
        // This has to run after the loop above, because it counts the pins that still have no
        // pair. It returns null both for no leftover and for more than one, since with several
        // there is no telling which belong together.
        KrulPin* found = nullptr;
        for (KrulPin* pin : named.pins) {
            if (HasDiffPinpairFor(pin))
                continue;
            if (found)
                return nullptr;
            found = pin;
        }
        return found;
    };
    // A null from either side makes AddDiffPinpair refuse the call, so no pair is added; the
    // method returns 1 all the same.
    AddDiffPinpair(leftover(pinsA), leftover(pinsB), 0);
    return 1;
}
