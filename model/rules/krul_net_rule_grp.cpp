// Net-rule groups: see krul_net_rule_grp.h.
#include "model/rules/krul_net_rule_grp.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_net_rule.h"
#include "objectdb/pk_archive.h"

namespace {

// Stores two levels of grouping, groups of net rules and groups of those groups, and keeps the use
// counts that tie them together. A group counts once in the stack that owns it and once in each
// member slot's target; the setters move these counts and the destructors give them back. Both
// classes follow the same pattern but store their members in a different order. The counts are
// themselves stored, so loading restores them and does not count again. Changing a reference
// without its setter would leave a count wrong.
constexpr std::size_t kWordPairBytes = 8;

}  // namespace

void KrulReadWordPair(PkArchive& archive, KrulWordPair& pair)
{
    pair.first = archive.ReadBe<std::int32_t>();
    pair.second = archive.ReadBe<std::int32_t>();
}

void KrulWriteWordPair(PkArchive& archive, const KrulWordPair& pair)
{
    archive.WriteBe<std::int32_t>(pair.first);
    archive.WriteBe<std::int32_t>(pair.second);
}

void KrulReadWordPairArray(PkArchive& archive, KrulWordPairArray& array)
{
    // The size passed is that of one stored pair, two 32-bit words or 2 x 4 = 8 bytes.
    KlayReadSized(archive, array, kWordPairBytes, [&](KrulWordPair& pair) { KrulReadWordPair(archive, pair); });
}

void KrulWriteWordPairArray(PkArchive& archive, const KrulWordPairArray& array)
{
    KlayWriteEach(archive, array, [&](const KrulWordPair& pair) { KrulWriteWordPair(archive, pair); });
}

KrulNetRuleGrp::KrulNetRuleGrp(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, m_owner);
    KrulReadRefArray(archive, members);
    // The four arrays follow one another in index order, each with a length of its own, so the
    // position of everything after them depends on reading all four in full.
    for (KrulWordPairArray& array : pairs)
        KrulReadWordPairArray(archive, array);
    value8 = archive.ReadBe<std::int32_t>();
    value9 = archive.ReadBe<std::int32_t>();
    value10 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, name);
    value12 = archive.ReadBe<std::int32_t>();
    flags = archive.ReadBe<std::uint16_t>();
    // Counts the groups of groups that list this group. KrulNetRuleGrpGrp maintains it; this class
    // just loads and stores it.
    groupCount = archive.ReadBe<std::uint16_t>();
}

KrulNetRuleGrp::~KrulNetRuleGrp()
{
    KparaDeleting(this, [this] {
        KrulCountUse(GetOwner(), &KrulDsnRuleStk::netRuleGrpCount, -1);
        // Members are released, not deleted: the net rules outlive the group. A rule that fills
        // two slots was counted twice and is given back twice.
        for (std::int32_t i = 0; i < members.Count(); ++i)
            KrulCountUse(KrulItemOf<KrulNetRule>(members, i, this), &KrulNetRule::groupCount, -1);
    });
}

void KrulNetRuleGrp::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, m_owner);
    KrulWriteRefArray(archive, members);
    for (const KrulWordPairArray& array : pairs)
        KrulWriteWordPairArray(archive, array);
    archive.WriteBe<std::int32_t>(value8);
    archive.WriteBe<std::int32_t>(value9);
    archive.WriteBe<std::int32_t>(value10);
    KparaWriteString(archive, name);
    archive.WriteBe<std::int32_t>(value12);
    archive.WriteBe<std::uint16_t>(flags);
    archive.WriteBe<std::uint16_t>(groupCount);
}

void KrulNetRuleGrp::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    members.Free();
    for (KrulWordPairArray& array : pairs)
        array.Free();
    name.Clear();
}

KrulNetRule* KrulNetRuleGrp::GetMember(std::int32_t index) const
{
    // The signed index is tested at both ends, so a negative one is reported too. An empty slot
    // within range gives null without an error.
    if (index < 0 || index >= members.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return KrulItemOf<KrulNetRule>(members, index, this);
}

KrulDsnRuleStk* KrulNetRuleGrp::GetOwner() const
{
    return KrulTarget<KrulDsnRuleStk>(m_owner, this);
}

int KrulNetRuleGrp::SetOwner(KrulDsnRuleStk* stack)
{
    SetModified();
    // Has to come before Assign, after which GetOwner would already return the new stack.
    KrulCountUse(GetOwner(), &KrulDsnRuleStk::netRuleGrpCount, -1);
    m_owner.Assign(stack);
    KrulCountUse(stack, &KrulDsnRuleStk::netRuleGrpCount, 1);
    return 1;
}

int KrulNetRuleGrp::SetMember(std::int32_t index, KrulNetRule* rule)
{
    SetModified();
    // Only an existing slot has an old rule to release. With 3 members, setting index 5 releases
    // nothing, grows the list to 6 with slots 3 and 4 null, and adds one use to the new rule.
    if (index >= 0 && index < members.Count())
        KrulCountUse(KrulItemOf<KrulNetRule>(members, index, this), &KrulNetRule::groupCount, -1);
    KrulSetItem(members, index, rule);
    KrulCountUse(rule, &KrulNetRule::groupCount, 1);
    return 1;
}

KrulNetRuleGrpGrp::KrulNetRuleGrpGrp(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, m_owner);
    // Here the name comes before the members, the reverse of KrulNetRuleGrp, and Write below has
    // to keep to that.
    KparaReadString(archive, name);
    KrulReadRefArray(archive, members);
    value5 = archive.ReadBe<std::int32_t>();
    value6 = archive.ReadBe<std::int16_t>();
    value7 = archive.ReadBe<std::int16_t>();
}

KrulNetRuleGrpGrp::~KrulNetRuleGrpGrp()
{
    KparaDeleting(this, [this] {
        KrulCountUse(GetOwner(), &KrulDsnRuleStk::netRuleGrpGrpCount, -1);
        // This lowers the groupCount of the member groups, not that of the net rules inside them;
        // a net rule's count changes only with its direct groups.
        for (std::int32_t i = 0; i < members.Count(); ++i)
            KrulCountUse(KrulItemOf<KrulNetRuleGrp>(members, i, this), &KrulNetRuleGrp::groupCount, -1);
    });
}

void KrulNetRuleGrpGrp::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, m_owner);
    KparaWriteString(archive, name);
    KrulWriteRefArray(archive, members);
    archive.WriteBe<std::int32_t>(value5);
    archive.WriteBe<std::int16_t>(value6);
    archive.WriteBe<std::int16_t>(value7);
}

// Frees the name and the list itself, leaving the member groups and their counts alone.
void KrulNetRuleGrpGrp::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    members.Free();
}

KrulNetRuleGrp* KrulNetRuleGrpGrp::GetMember(std::int32_t index) const
{
    if (index < 0 || index >= members.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return KrulItemOf<KrulNetRuleGrp>(members, index, this);
}

KrulDsnRuleStk* KrulNetRuleGrpGrp::GetOwner() const
{
    return KrulTarget<KrulDsnRuleStk>(m_owner, this);
}

int KrulNetRuleGrpGrp::SetOwner(KrulDsnRuleStk* stack)
{
    SetModified();
    KrulCountUse(GetOwner(), &KrulDsnRuleStk::netRuleGrpGrpCount, -1);
    m_owner.Assign(stack);
    KrulCountUse(stack, &KrulDsnRuleStk::netRuleGrpGrpCount, 1);
    return 1;
}

int KrulNetRuleGrpGrp::SetMember(std::int32_t index, KrulNetRuleGrp* group)
{
    SetModified();
    // Works as in KrulNetRuleGrp::SetMember: putting the same group back into its slot lowers and
    // then raises its count, leaving it unchanged.
    if (index >= 0 && index < members.Count())
        KrulCountUse(KrulItemOf<KrulNetRuleGrp>(members, index, this), &KrulNetRuleGrp::groupCount, -1);
    KrulSetItem(members, index, group);
    KrulCountUse(group, &KrulNetRuleGrp::groupCount, 1);
    return 1;
}
