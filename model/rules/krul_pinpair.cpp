// Pin pairs: see krul_pinpair.h.
#include "model/rules/krul_pinpair.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "objectdb/pk_archive.h"

namespace {

constexpr std::int32_t kValueVersion = 815;
constexpr std::int32_t kOwnerVersion = 900;
constexpr int kOldEnetValues = 6;

}  // namespace

KrulPinpair::KrulPinpair(PkArchive& archive, std::int32_t kind) : KlayPropOwner(archive, false)
{
    const std::int32_t version = archive.Version();
    // The old electrical-net form holds nothing that is kept: two references and six 32-bit
    // numbers (24 bytes) are read only to move the archive past them, and the members keep their
    // initial values.
    if (version < kOwnerVersion && kind == kEnetKind) {
        KlayRef dropped;
        KrulReadRef(archive, dropped);
        KrulReadRef(archive, dropped);
        for (int i = 0; i < kOldEnetValues; ++i)
            archive.ReadBe<std::int32_t>();
        return;
    }
    value2 = archive.ReadBe<std::int32_t>();
    value3 = archive.ReadBe<std::int32_t>();
    for (float& real : reals)
        real = archive.ReadBe<float>();
    m_pins[0].Read(archive);
    m_pins[1].Read(archive);
    KrulReadRef(archive, m_ruleRef);
    flags = archive.ReadBe<std::uint16_t>();
    groupCount = archive.ReadBe<std::uint16_t>();
    // A pin pair of version 850 reads value13 but has no stored owner, so its owner reference
    // stays empty.
    if (version >= kValueVersion)
        value13 = archive.ReadBe<std::int32_t>();
    if (version >= kOwnerVersion)
        KrulReadRef(archive, m_owner);
}

KrulPinpair::~KrulPinpair()
{
    // The counts are lowered in the destructor's body, while the references to the pins and the
    // rule stack still exist. A pin named by both ends goes down by two, as SetPin counted it once
    // for each end.
    KparaDeleting(this, [this] {
        for (KrulPinnedRef& end : m_pins)
            KrulCountUse(end.GetAs<KrulPin>(this), &KrulPin::pinpairCount, -1);
        KrulCountUse(GetRuleRef(), &KrulTrcRuleStk::pinpairCount, -1);
    });
}

void KrulPinpair::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    archive.WriteBe<std::int32_t>(value2);
    archive.WriteBe<std::int32_t>(value3);
    for (float real : reals)
        archive.WriteBe<float>(real);
    m_pins[0].Write(archive);
    m_pins[1].Write(archive);
    KlayWriteRef(archive, m_ruleRef);
    archive.WriteBe<std::uint16_t>(flags);
    archive.WriteBe<std::uint16_t>(groupCount);
    archive.WriteBe<std::int32_t>(value13);
    KlayWriteRef(archive, m_owner);
}

// Searches every net rule of the design rule for one that lists this pin pair's rod entry, and
// returns the first; a null rule or a missing dictionary gives null.
KrulNetRule* KrulPinpair::FindNetRule(KrulDsnRule* rule) const
{
    KlayDictIter it(rule ? rule->NetRuleDict() : nullptr);
    for (KlayObject* object = it.Dictionary() ? it.Begin() : nullptr; object; object = it.Next()) {
        auto* netRule = KlayExpectClass<KrulNetRule>(object, rule);
        for (std::int32_t i = 0; netRule && i < netRule->pinpairs.Count(); ++i)
            if (netRule->pinpairs.EntryAt(i) && netRule->pinpairs.EntryAt(i) == GetRodEntry())
                return netRule;
    }
    return nullptr;
}

void KrulPinpair::SetFlag(int on)
{
    SetModified();
    // Changes bit 0 alone: flags of 6 become 7 when set and 6 again when cleared.
    flags = static_cast<std::uint16_t>(on ? flags | 1 : flags & ~1);
}

void KrulPinpair::SetValue(std::int32_t value)
{
    SetModified();
    value13 = value;
}

KrulPin* KrulPinpair::GetPin(std::int32_t index) const
{
    if (index < 0 || index > 1) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_pins[index].GetAs<KrulPin>(this);
}

int KrulPinpair::SetPin(std::int32_t index, KrulPin* pin)
{
    if (index < 0 || index > 1)
        return KReportError(KlayMsgBadArgument);
    SetModified();
    // The old pin's count must go down before the reference is overwritten, since the pin is
    // reached only through it. Setting the same pin again takes a count of 3 to 2 and back to 3.
    KrulCountUse(m_pins[index].GetAs<KrulPin>(this), &KrulPin::pinpairCount, -1);
    m_pins[index].Set(pin);
    KrulCountUse(pin, &KrulPin::pinpairCount, 1);
    return 1;
}

KrulTrcRuleStk* KrulPinpair::GetRuleRef() const
{
    return KrulTarget<KrulTrcRuleStk>(m_ruleRef, this);
}

int KrulPinpair::SetRuleRef(KrulTrcRuleStk* stack)
{
    SetModified();
    // Same order as in SetPin: GetRuleRef still has to find the old stack here.
    KrulCountUse(GetRuleRef(), &KrulTrcRuleStk::pinpairCount, -1);
    m_ruleRef.Assign(stack);
    KrulCountUse(stack, &KrulTrcRuleStk::pinpairCount, 1);
    return 1;
}

void KrulPinpair::SetOwner(PkObject* owner)
{
    SetModified();
    // Unlike the pins and the rule stack, the owner keeps no count of its pin pairs here, so
    // nothing else needs adjusting.
    m_owner.Assign(owner);
}

std::int32_t KrulPinpair::CollectGroups(std::vector<KrulPinpairGrp*>* groups) const
{
    // Cleared before the design rule is looked up, so the caller gets an empty list with the 0 and
    // not leftovers of an earlier call.
    groups->clear();
    const KrulDsnRule* rule = KrulDesignRuleOf(this);
    if (!rule)
        return 0;
    // The groups are found by asking each one in table order; groupCount is neither used nor
    // corrected here.
    for (std::int32_t i = 0; i < rule->Table(KrulDsnRule::PinpairGrps).Count(); ++i) {
        KrulPinpairGrp* group = rule->GetPinpairGrpAt(i);
        if (group && group->HoldsPinpair(this))
            groups->push_back(group);
    }
    return static_cast<std::int32_t>(groups->size());
}
