// Net classes: see krul_netclass.h.
#include "model/rules/krul_netclass.h"

#include "model/rules/krul_members.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads and stores the rule values shared by a class of nets and keeps the link to their trace
// rule stack. What is read depends on the archive version: nothing of the members before 900, and
// the flags word only from 903. Writing has no such steps and puts out the full current form. The
// stack counts the classes that name it, and SetTraceRuleStack moves that count.
constexpr std::int32_t kMembersVersion = 900;
constexpr std::int32_t kFlagsVersion = 903;

}  // namespace

KrulNetclass::KrulNetclass(PkArchive& archive) : KlayPropOwner(archive, true)
{
    // An older class keeps the defaults from the member initialisers: zero values, no flags and no
    // stack.
    if (archive.Version() < kMembersVersion)
        return;
    // The base was told with true to leave the property list unread, because whether the archive
    // holds one is known only after the version test.
    m_props.Read(archive);
    KparaReadString(archive, name);
    // The order of this list is the stored order, and Write repeats it; swapping two names would
    // swap their values without an error.
    for (std::int32_t* value : {&value3, &value4, &value5, &value6, &value7})
        *value = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text8);
    value9 = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, m_trcRuleStk);
    value11 = archive.ReadBe<std::int32_t>();
    value12 = archive.ReadBe<std::int16_t>();
    value13 = archive.ReadBe<std::int16_t>();
    value14 = archive.ReadBe<std::int32_t>();
    value15 = archive.ReadBe<std::int32_t>();
    for (float* real : {&real16, &real17, &real18})
        *real = archive.ReadBe<float>();
    limitCount19 = archive.ReadBe<std::uint16_t>();
    value20 = archive.ReadBe<std::int16_t>();
    if (archive.Version() >= kFlagsVersion)
        flags = archive.ReadBe<std::uint16_t>();
}

void KrulNetclass::Write(PkArchive& archive)
{
    // The base writes the property list first, matching the explicit read in the constructor.
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    for (std::int32_t value : {value3, value4, value5, value6, value7})
        archive.WriteBe<std::int32_t>(value);
    KparaWriteString(archive, text8);
    archive.WriteBe<std::int32_t>(value9);
    KlayWriteRef(archive, m_trcRuleStk);
    archive.WriteBe<std::int32_t>(value11);
    archive.WriteBe<std::int16_t>(value12);
    archive.WriteBe<std::int16_t>(value13);
    archive.WriteBe<std::int32_t>(value14);
    archive.WriteBe<std::int32_t>(value15);
    for (float real : {real16, real17, real18})
        archive.WriteBe<float>(real);
    archive.WriteBe<std::uint16_t>(limitCount19);
    archive.WriteBe<std::int16_t>(value20);
    archive.WriteBe<std::uint16_t>(flags);
}

void KrulNetclass::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    text8.Clear();
}

KrulTrcRuleStk* KrulNetclass::GetTraceRuleStack() const
{
    return KrulTarget<KrulTrcRuleStk>(m_trcRuleStk, this);
}

int KrulNetclass::SetTraceRuleStack(KrulTrcRuleStk* stack)
{
    SetModified();
    // The old stack is released while the reference still names it.
    KrulCountUse(GetTraceRuleStack(), &KrulTrcRuleStk::netclassCount, -1);
    m_trcRuleStk.Assign(stack);
    KrulCountUse(stack, &KrulTrcRuleStk::netclassCount, 1);
    return 1;
}

std::int32_t KrulNetclass::GetLimitCount() const
{
    // Uses the net rule's decoding, so an untouched class with a stored 0 reports -1, not a limit
    // of zero.
    return KrulDecodeLimitCount(limitCount19);
}
