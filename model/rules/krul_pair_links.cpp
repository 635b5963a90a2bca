// Records that tie two objects together: see krul_pair_links.h.
#include "model/rules/krul_pair_links.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pinpair.h"
#include "objectdb/pk_archive.h"

namespace {

// A two-ended record of version 814 has neither a property list nor ends read by this constructor
// chain; one of 815 has both.
constexpr std::int32_t kMembersVersion = 815;

// The pair that a pin pair belongs to: through the electrical net that owns an electrical-net pin pair, or
// through the electrical net of the net rule that owns any other.
KrulEnetPair* PairOf(const KrulPinpair* pinpair)
{
    // The kind of pin pair decides which class the owner is expected to have, so IsEnetPinpair is
    // asked before the owner is cast.
    PkObject* owner = pinpair->GetOwner();
    KrulElectricalNet* net = nullptr;
    if (pinpair->IsEnetPinpair())
        net = KlayExpectClass<KrulElectricalNet>(owner, pinpair);
    else if (auto* rule = KlayExpectClass<KrulNetRule>(owner, pinpair))
        net = rule->GetElectricalNet();
    return net ? net->GetPair() : nullptr;
}

}  // namespace

KrulTwoEnds::KrulTwoEnds(const PkObject* a, const PkObject* b)
{
    m_ends[0].Set(a);
    m_ends[1].Set(b);
}

// The base class is told to leave the property list alone, so that the version test below can skip
// the list together with the ends.
KrulTwoEnds::KrulTwoEnds(PkArchive& archive) : KlayPropOwner(archive, true)
{
    if (!HasMembers())
        return;
    m_props.Read(archive);
    m_ends[0].Read(archive);
    m_ends[1].Read(archive);
}

bool KrulTwoEnds::HasMembers() const
{
    return GetVersion() >= kMembersVersion;
}

void KrulTwoEnds::Write(PkArchive& archive)
{
    // Must keep the order in which the constructor reads: property list, end 0, end 1. The derived
    // classes append their own numbers after it.
    KlayPropOwner::Write(archive);
    m_ends[0].Write(archive);
    m_ends[1].Write(archive);
}

PkObject* KrulTwoEnds::GetEnd(std::int32_t index) const
{
    if (index < 0 || index > 1) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_ends[index].Get();
}

void KrulTwoEnds::SetEnd(std::int32_t index, const PkObject* object)
{
    SetModified();
    // The mask keeps the index inside the array without a report: 2 sets end 0 and 3 sets end 1,
    // whereas GetEnd refuses both.
    m_ends[index & 1].Set(object);
}

KrulEnetDiffpinpair::KrulEnetDiffpinpair(PkArchive& archive) : KrulTwoEnds(archive)
{
    // The base constructor's early return does not stop this one, so the version is tested again;
    // without it an old object would take bytes that are not its own as the value.
    if (HasMembers())
        value = archive.ReadBe<std::int32_t>();
}

void KrulEnetDiffpinpair::Write(PkArchive& archive)
{
    KrulTwoEnds::Write(archive);
    archive.WriteBe<std::int32_t>(value);
}

KrulItempair::KrulItempair(PkArchive& archive) : KrulTwoEnds(archive)
{
    if (!HasMembers())
        return;
    for (std::int32_t& v : values)
        v = archive.ReadBe<std::int32_t>();
}

void KrulItempair::Write(PkArchive& archive)
{
    KrulTwoEnds::Write(archive);
    for (std::int32_t v : values)
        archive.WriteBe<std::int32_t>(v);
}

KrulDiffPairPinpair::KrulDiffPairPinpair(KrulEnetPair* pair, KrulPinpair* first, KrulPinpair* second)
{
    m_pair.Assign(pair);
    m_pinpairs[0].Set(first);
    m_pinpairs[1].Set(second);
}

// No version test is needed, and the base class reads the property list itself, ahead of these
// three references.
KrulDiffPairPinpair::KrulDiffPairPinpair(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, m_pair);
    m_pinpairs[0].Read(archive);
    m_pinpairs[1].Read(archive);
}

void KrulDiffPairPinpair::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, m_pair);
    m_pinpairs[0].Write(archive);
    m_pinpairs[1].Write(archive);
}

KrulEnetPair* KrulDiffPairPinpair::GetPair() const
{
    return KrulTarget<KrulEnetPair>(m_pair, this);
}

void KrulDiffPairPinpair::GetPinpairs(KrulPinpair** first, KrulPinpair** second) const
{
    *first = m_pinpairs[0].GetAs<KrulPinpair>(this);
    *second = m_pinpairs[1].GetAs<KrulPinpair>(this);
    IsConsistent();
}

int KrulDiffPairPinpair::IsConsistent() const
{
    const KrulEnetPair* pair = GetPair();
    for (const KrulPinnedRef& end : m_pinpairs) {
        const auto* pinpair = end.GetAs<KrulPinpair>(this);
        // A missing pair is refused before the comparison, since otherwise a pin pair leading to
        // no pair would equal it. If pin pair 0 leads to this pair and pin pair 1 to another, the
        // second pass returns 0.
        if (!pinpair || !pair || PairOf(pinpair) != pair)
            return 0;
    }
    return 1;
}
