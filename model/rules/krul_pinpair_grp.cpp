// Pin-pair groups: see krul_pinpair_grp.h.
#include "model/rules/krul_pinpair_grp.h"

#include "model/params/kpara_owned.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pinpair.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores and edits two nested levels of grouping: pin pairs in groups, and groups in groups
// of groups. Each member slot is matched by a use count kept in the member itself, so the slot
// setters and the destructors have to keep list and count in step. The load constructors and Write
// share one field order, and older archives end the load of a group early. A group can also hold a
// current member, which the slot edits drop when they take that object out.
constexpr std::int32_t kValuesVersion = 900;
constexpr std::int32_t kPairMembersVersion = 1100;

}  // namespace

// Loading the member list raises no groupCount, because each pin pair stores its own count;
// counting again here would double it.
KrulPinpairGrp::KrulPinpairGrp(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KparaReadString(archive, name);
    KrulReadRefArray(archive, members);
    value4 = archive.ReadBe<std::int32_t>();
    real5 = archive.ReadBe<float>();
    value6 = archive.ReadBe<std::int16_t>();
    groupCount = archive.ReadBe<std::uint16_t>();
    const std::int32_t version = archive.Version();
    if (version < kValuesVersion) {
        // Only an exact zero is replaced: a stored 5 stays 5, a stored 0 becomes -1. The fields
        // not read on this path keep their member initialisers, so value8 to real11 are -1 here.
        value4 = value4 == 0 ? -1 : value4;
        real5 = real5 == 0.0f ? -1.0f : real5;
        return;
    }
    value8 = archive.ReadBe<std::int32_t>();
    value9 = archive.ReadBe<std::int32_t>();
    real10 = archive.ReadBe<float>();
    real11 = archive.ReadBe<float>();
    // Versions 900 to 1099 end here, leaving no current member and an empty pairMembers.
    if (version < kPairMembersVersion)
        return;
    currentValue = archive.ReadBe<std::int32_t>();
    m_current.Read(archive);
    KrulReadRefArray(archive, pairMembers);
    value15 = archive.ReadBe<std::int32_t>();
    value16 = archive.ReadBe<std::int32_t>();
    real17 = archive.ReadBe<float>();
    real18 = archive.ReadBe<float>();
}

KrulPinpairGrp::~KrulPinpairGrp()
{
    // Only members is walked. ClearPairMember changes no count either, so pairMembers has nothing
    // to give back.
    KparaDeleting(this, [this] {
        for (std::int32_t i = 0; i < members.Count(); ++i)
            KrulCountUse(KrulItemOf<KrulPinpair>(members, i, this), &KrulPinpair::groupCount, -1);
    });
}

void KrulPinpairGrp::Write(PkArchive& archive)
{
    // The base part goes first because the constructor's base reads it first. No version is tested
    // below, so the output has the full layout that the constructor reads from version 1100 on.
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KrulWriteRefArray(archive, members);
    archive.WriteBe<std::int32_t>(value4);
    archive.WriteBe<float>(real5);
    archive.WriteBe<std::int16_t>(value6);
    archive.WriteBe<std::uint16_t>(groupCount);
    archive.WriteBe<std::int32_t>(value8);
    archive.WriteBe<std::int32_t>(value9);
    archive.WriteBe<float>(real10);
    archive.WriteBe<float>(real11);
    archive.WriteBe<std::int32_t>(currentValue);
    m_current.Write(archive);
    KrulWriteRefArray(archive, pairMembers);
    archive.WriteBe<std::int32_t>(value15);
    archive.WriteBe<std::int32_t>(value16);
    archive.WriteBe<float>(real17);
    archive.WriteBe<float>(real18);
}

void KrulPinpairGrp::ReleaseMembers()
{
    // Frees the name and both lists without lowering any groupCount; giving the counts back is the
    // destructor's work.
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    members.Free();
    pairMembers.Free();
}

KrulPinpair* KrulPinpairGrp::GetMember(std::int32_t index) const
{
    if (index < 0 || index >= members.Count())
        return nullptr;
    return KrulItemOf<KrulPinpair>(members, index, this);
}

int KrulPinpairGrp::SetMember(std::int32_t index, KrulPinpair* pinpair)
{
    SetModified();
    KrulPinpair* old = GetMember(index);
    // The old member loses its count before the new one gains it, so setting the same pin pair
    // again ends where it began, for example 3, 2, 3.
    KrulCountUse(old, &KrulPinpair::groupCount, -1);
    // Setting the same pin pair again keeps the current member. A null pinpair differs from old,
    // so emptying the slot of the current member drops it too.
    if (old && old == m_current.Get() && old != pinpair) {
        currentValue = 0;
        m_current.Drop();
        SetModified();
    }
    KrulSetItem(members, index, pinpair);
    KrulCountUse(pinpair, &KrulPinpair::groupCount, 1);
    return 1;
}

PkObject* KrulPinpairGrp::GetPairMember(std::int32_t index) const
{
    if (index < 0 || index >= pairMembers.Count())
        return nullptr;
    return pairMembers.ObjectAt(index);
}

int KrulPinpairGrp::ClearPairMember(std::int32_t index)
{
    if (index < 0 || index >= pairMembers.Count())
        return 0;
    SetModified();
    // This has to run before the slot is emptied below, as it needs the old entry. The first test
    // keeps an empty slot from matching a current member that has no entry.
    if (pairMembers.EntryAt(index) && pairMembers.EntryAt(index) == m_current.Ref().Entry()) {
        currentValue = 0;
        m_current.Drop();
    }
    // The slot is emptied, not removed, so the indexes of later items and PairMemberCount stay as
    // they were.
    pairMembers.SetEntryAt(index, nullptr);
    return 1;
}

int KrulPinpairGrp::HoldsPinpair(const KrulPinpair* pinpair) const
{
    // Membership is decided by comparing object table entries, so a pin pair without an entry is
    // in no list and gives 0.
    PkRodEntry* entry = pinpair ? pinpair->GetRodEntry() : nullptr;
    if (!entry)
        return 0;
    for (std::int32_t i = 0; i < members.Count(); ++i)
        if (members.EntryAt(i) == entry)
            return 1;
    for (std::int32_t i = 0; i < pairMembers.Count(); ++i) {
        const auto* pair = KrulItemOf<KrulDiffPairPinpair>(pairMembers, i, this);
        // Both ends of the pair are tried. A matching entry alone is not enough: the end must also
        // still yield an object.
        for (int end = 0; pair && end < 2; ++end)
            if (pair->PinpairRef(end).Entry() == entry && pair->PinpairRef(end).Get())
                return 1;
    }
    return 0;
}

KrulEnetBus* KrulPinpairGrp::FindEnetBus() const
{
    const KrulDsnRule* rule = KrulDesignRuleOf(this);
    // Without a design rule the list pointer is null, the loop does not run and the result is
    // null.
    const KlayWordArray* buses = rule ? &rule->Table(KrulDsnRule::EnetBuses) : nullptr;
    for (std::int32_t i = 0; buses && i < buses->Count(); ++i) {
        KrulEnetBus* bus = KrulItemOf<KrulEnetBus>(*buses, i, rule);
        // An index of 0xFFFF is taken as not found; any other, 0 included, ends the search.
        if (bus && bus->IndexOfPinpairGroup(this) != 0xFFFF)
            return bus;
    }
    return nullptr;
}

void KrulPinpairGrp::SetCurrent(PkObject* member, std::int32_t value)
{
    // Neither list is searched for the member, so the caller has to pass one that the group holds.
    SetModified();
    m_current.Set(member);
    currentValue = value;
}

// This layout has no version test: the same fields are read whatever the archive's version.
KrulPinpairGrpGrp::KrulPinpairGrpGrp(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KparaReadString(archive, name);
    KrulReadRefArray(archive, members);
    value4 = archive.ReadBe<std::int32_t>();
    value5 = archive.ReadBe<std::int32_t>();
    value6 = archive.ReadBe<std::int16_t>();
    value7 = archive.ReadBe<std::int16_t>();
}

KrulPinpairGrpGrp::~KrulPinpairGrpGrp()
{
    KparaDeleting(this, [this] {
        for (std::int32_t i = 0; i < members.Count(); ++i)
            KrulCountUse(KrulItemOf<KrulPinpairGrp>(members, i, this), &KrulPinpairGrp::groupCount, -1);
    });
}

void KrulPinpairGrpGrp::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KrulWriteRefArray(archive, members);
    archive.WriteBe<std::int32_t>(value4);
    archive.WriteBe<std::int32_t>(value5);
    archive.WriteBe<std::int16_t>(value6);
    archive.WriteBe<std::int16_t>(value7);
}

void KrulPinpairGrpGrp::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    members.Free();
}

KrulPinpairGrp* KrulPinpairGrpGrp::GetMember(std::int32_t index) const
{
    if (index < 0 || index >= members.Count())
        return nullptr;
    return KrulItemOf<KrulPinpairGrp>(members, index, this);
}

int KrulPinpairGrpGrp::SetMember(std::int32_t index, KrulPinpairGrp* group)
{
    SetModified();
    // As with pin pairs, the old group's count falls before the new one's rises. There is no
    // current member to look after at this level.
    KrulCountUse(GetMember(index), &KrulPinpairGrp::groupCount, -1);
    KrulSetItem(members, index, group);
    KrulCountUse(group, &KrulPinpairGrp::groupCount, 1);
    return 1;
}
