// Net rules: see krul_net_rule.h.
#include "model/rules/krul_net_rule.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_units.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_rule_props.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores, links and tears down the rule record of one net. The reading constructor and
// Write go through the members in the same order, and the two version constants decide which
// trailing members an archive holds and whether old values are converted after loading. The
// setters for the rule stacks keep a use count in the stack they name, and the destructor gives
// those counts back. Pins hang in a ring reached through its last element, while pin pairs sit in
// an array of references whose slots may be null.
constexpr std::int32_t kNetclassVersion = 815;
constexpr std::int32_t kCurrentLayoutVersion = 900;
constexpr int kFirstW = 1;
constexpr int kLastW = 13;

void ChangeTraceCount(KrulTrcRuleStk* stack, int delta)
{
    KrulCountUse(stack, &KrulTrcRuleStk::netRuleCount, delta);
}

}  // namespace

// Zero is taken by "unset", so a real limit of zero needs its own code: 0 gives -1, 0xFFFF gives 0
// and 5 gives 5. A limit of 65535 therefore cannot be expressed.
std::int32_t KrulDecodeLimitCount(std::uint16_t stored)
{
    if (stored == 0)
        return -1;
    return stored == 0xFFFF ? 0 : stored;
}

const KlayListKind& KrulNetRule::PinList()
{
    // Built once, on the first call. AppendPin and DeleteAllPins both go through this kind, so
    // they agree on where the head lies in the net rule and the links in the pin.
    static const KlayListKind kind{&KlayHeadOf<KrulNetRule>, &KlayLinksOf<KrulPin>};
    return kind;
}

KrulNetRule::KrulNetRule(const char* name) : KpcbNamed(name) {}

KrulNetRule::KrulNetRule(PkArchive& archive) : KpcbNamed(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KpcbReadListHead(m_pins, archive);
    KpcbReadListHead(second, archive);
    KrulReadRef(archive, m_trcRuleStk);
    KrulReadRef(archive, m_dsnRuleStk);
    KrulReadRefArray(archive, pinpairs);
    KparaReadString(archive, m_name);
    KparaReadString(archive, text11);
    // The values are numbered from 1 and the array from 0, so W13 lands in w[12].
    for (int n = kFirstW; n <= kLastW; ++n)
        w[n - 1] = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, m_trcRuleStk2);
    for (std::int16_t& value : h)
        value = archive.ReadBe<std::int16_t>();
    groupCount = archive.ReadBe<std::uint16_t>();
    enetCount = archive.ReadBe<std::uint16_t>();
    const std::int32_t version = archive.Version();
    // Archives before 815 do not hold these two members; reading them there would consume bytes
    // that belong to whatever follows.
    if (version >= kNetclassVersion) {
        m_netclass.Read(archive);
        KrulReadRefArray(archive, kept17);
    }
    // From 900 on the record ends with the electrical net and needs no conversion. Returning here
    // keeps a W13 that was stored as 0 at 0; below 900 the same 0 becomes -1.
    if (version >= kCurrentLayoutVersion) {
        KrulReadRef(archive, m_enet);
        return;
    }
    if (w[12] == 0)
        w[12] = -1;
    UpgradeParallelLength();
}

void KrulNetRule::UpgradeParallelLength()
{
    // Reached only for archives before 900, because a length already in database units would be
    // scaled a second time. A property that is missing or holds no number stays as it is.
    KlayPropEntry* entry = FindPropByName(KrulPropNameMaxParallelLength);
    if (!entry || !KrulIsNumber(*entry))
        return;
    const KlayUnitRecord millimetres(KlayUnitMillimetre);
    entry->SetValue(millimetres.ToDatabase(KrulNumberOf(*entry), -1));
}

KrulNetRule::~KrulNetRule()
{
    KparaDeleting(this, [this] {
        // Each reference gives back its own use, so a stack named as both first and second trace
        // rule stack drops by two, matching the two uses the setters added.
        ChangeTraceCount(GetTraceRuleStack(), -1);
        KrulCountUse(GetDesignRuleStack(), &KrulDsnRuleStk::netRuleCount, -1);
        ChangeTraceCount(GetSecondTraceRuleStack(), -1);
        // Pairs go before pins: once their slots are null, DeleteAllPins finds no pair end left to
        // clear.
        for (std::int32_t i = 0; i < pinpairs.Count(); ++i) {
            KrulDeleteObject(pinpairs.ObjectAt(i));
            pinpairs.SetEntryAt(i, nullptr);
        }
        DeleteAllPins();
    });
}

void KrulNetRule::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KlayWriteListHead(archive, m_pins);
    KlayWriteListHead(archive, second);
    KlayWriteRef(archive, m_trcRuleStk);
    KlayWriteRef(archive, m_dsnRuleStk);
    KrulWriteRefArray(archive, pinpairs);
    KparaWriteString(archive, m_name);
    KparaWriteString(archive, text11);
    for (std::int32_t value : w)
        archive.WriteBe<std::int32_t>(value);
    KlayWriteRef(archive, m_trcRuleStk2);
    for (std::int16_t value : h)
        archive.WriteBe<std::int16_t>(value);
    archive.WriteBe<std::uint16_t>(groupCount);
    archive.WriteBe<std::uint16_t>(enetCount);
    m_netclass.Write(archive);
    KrulWriteRefArray(archive, kept17);
    KlayWriteRef(archive, m_enet);
}

// Frees the storage of the arrays and texts. The pin pair objects are not deleted here and no
// stack count is moved; the destructor does both.
void KrulNetRule::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    pinpairs.Free();
    text11.Clear();
    kept17.Free();
}

KrulTrcRuleStk* KrulNetRule::GetTraceRuleStack() const
{
    return KrulTarget<KrulTrcRuleStk>(m_trcRuleStk, this);
}

KrulTrcRuleStk* KrulNetRule::GetSecondTraceRuleStack() const
{
    return KrulTarget<KrulTrcRuleStk>(m_trcRuleStk2, this);
}

KrulDsnRuleStk* KrulNetRule::GetDesignRuleStack() const
{
    return KrulTarget<KrulDsnRuleStk>(m_dsnRuleStk, this);
}

KrulNetclass* KrulNetRule::GetNetclass() const
{
    return m_netclass.GetAs<KrulNetclass>(this);
}

KrulElectricalNet* KrulNetRule::GetElectricalNet() const
{
    return KrulTarget<KrulElectricalNet>(m_enet, this);
}

KrulPin* KrulNetRule::GetLastPin() const
{
    return KrulTarget<KrulPin>(m_pins.last, this);
}

KrulPin* KrulNetRule::GetFirstPin() const
{
    // The head keeps the last pin, and in a ring its successor is the first. With a single pin
    // both getters return that pin, and an empty ring gives null.
    const KrulPin* last = GetLastPin();
    return last ? last->Next() : nullptr;
}

KrulPinpair* KrulNetRule::GetPinpair(std::int32_t i) const
{
    return KrulItemAs<KrulPinpair>(pinpairs, i, this);
}

int KrulNetRule::SetTraceRuleStack(KrulTrcRuleStk* stack)
{
    SetModified();
    // The old use must be released before Assign, since the getter reads the reference that Assign
    // replaces. Naming the same stack again nets to zero: one down, one up.
    ChangeTraceCount(GetTraceRuleStack(), -1);
    m_trcRuleStk.Assign(stack);
    ChangeTraceCount(stack, 1);
    return 1;
}

int KrulNetRule::SetSecondTraceRuleStack(KrulTrcRuleStk* stack)
{
    SetModified();
    ChangeTraceCount(GetSecondTraceRuleStack(), -1);
    m_trcRuleStk2.Assign(stack);
    ChangeTraceCount(stack, 1);
    return 1;
}

int KrulNetRule::SetDesignRuleStack(KrulDsnRuleStk* stack)
{
    SetModified();
    KrulCountUse(GetDesignRuleStack(), &KrulDsnRuleStk::netRuleCount, -1);
    m_dsnRuleStk.Assign(stack);
    KrulCountUse(stack, &KrulDsnRuleStk::netRuleCount, 1);
    return 1;
}

void KrulNetRule::SetNetclass(KrulNetclass* netclass)
{
    SetModified();
    m_netclass.Set(netclass);
}

KrulElectricalNet* KrulNetRule::SetElectricalNet(KrulElectricalNet* net)
{
    SetModified();
    m_enet.Assign(net);
    return net;
}

bool KrulNetRule::AppendPin(KrulPin* pin)
{
    return KlayListAppend(this, pin, PinList());
}

int KrulNetRule::RemovePin(KrulPin* pin)
{
    SetModified();
    // The owner test keeps the unlinking away from another net rule's ring. The modified mark has
    // been set by then, even when the pin is refused.
    if (!pin || pin->Owner() != this)
        return KgeoPostError(KlayMsgIllegalData);
    if (!pin->Unlink())
        return 0;
    // Unlink takes the pin out of the ring; its own links are reset afterwards so that it no
    // longer points at its former neighbours.
    pin->ResetLinks();
    return 1;
}

void KrulNetRule::DetachPinFromPinpairs(KrulPin* pin)
{
    SetModified();
    for (std::int32_t i = 0; i < pinpairs.Count(); ++i) {
        KrulPinpair* pinpair = GetPinpair(i);
        // Both ends are checked without stopping at the first match, so a pair that names the pin
        // twice loses both ends.
        for (int end = 0; pinpair && end < 2; ++end)
            if (pinpair->GetPin(end) == pin)
                pinpair->SetPin(end, nullptr);
    }
}

int KrulNetRule::DeleteAllPins()
{
    SetModified();
    KlayListIter it(this, PinList());
    PkObject* object = it.First();
    while (object) {
        // The successor is fetched before the pin is removed, because RemovePin resets the links
        // the walk depends on and the pin is then deleted.
        PkObject* next = it.Next();
        if (auto* pin = KlayExpectClass<KrulPin>(object, this)) {
            // The count spares a pass over the pin pairs for a pin that no pair uses.
            if (pin->pinpairCount != 0)
                DetachPinFromPinpairs(pin);
            RemovePin(pin);
            KrulDeleteObject(pin);
        }
        object = next;
    }
    return 1;
}

int KrulNetRule::DeleteAllPinpairs()
{
    SetModified();
    KrulDsnRule* rule = KrulDesignRuleOf(this);
    for (std::int32_t i = 0; i < pinpairs.Count(); ++i) {
        KrulPinpair* pinpair = KrulItemOf<KrulPinpair>(pinpairs, i, this);
        if (!pinpair)
            continue;
        // The groups must drop the pair while it still exists, or they would go on naming a
        // deleted object. Without a design rule there are no groups to visit.
        if (rule)
            rule->RemovePinpairFromGroups(pinpair);
        KrulDeleteObject(pinpair);
        // The slot is cleared but not removed, so the array keeps its length and later walks have
        // to skip null entries.
        pinpairs.SetEntryAt(i, nullptr);
    }
    return 1;
}

std::int32_t KrulNetRule::GetLimitCount() const
{
    // H5 is held as a signed word; the cast restores its bit pattern, so a stored -1 becomes
    // 0xFFFF and decodes to 0.
    return KrulDecodeLimitCount(static_cast<std::uint16_t>(H(5)));
}
