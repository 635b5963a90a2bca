// Design-rule stacks: see krul_dsn_rule_stk.h.
#include "model/rules/krul_dsn_rule_stk.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_rule_unit.h"
#include "objectdb/pk_archive.h"

KrulDsnRuleStk::KrulDsnRuleStk(const char* name, std::uint16_t entries)
{
    this->name.AssignText(name);
    m_entries.Resize(entries);
}

KrulDsnRuleStk::KrulDsnRuleStk(PkArchive& archive) : KlayObject(archive)
{
    KparaReadString(archive, name);
    const auto count = archive.ReadBe<std::uint16_t>();
    netRuleCount = archive.ReadBe<std::uint16_t>();
    netRuleGrpCount = archive.ReadBe<std::uint16_t>();
    netRuleGrpGrpCount = archive.ReadBe<std::uint16_t>();
    // Each stored reference takes 4 bytes, so the count is tested before anything is sized from
    // it: with 40 bytes left, a count of 11 exceeds 40 / 4 = 10 and Resize is not reached.
    if (count > archive.Remaining() / 4 || !m_entries.Resize(count))
        archive.Corrupt();
    for (std::int32_t i = 0; i < count; ++i)
        m_entries.SetEntryAt(i, KlayReadEntry(archive));
}

void KrulDsnRuleStk::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KparaWriteString(archive, name);
    archive.WriteBe<std::uint16_t>(EntryCount());
    archive.WriteBe<std::uint16_t>(netRuleCount);
    archive.WriteBe<std::uint16_t>(netRuleGrpCount);
    archive.WriteBe<std::uint16_t>(netRuleGrpGrpCount);
    // The entries are written as they stand, without fetching the units. The loop runs as often as
    // the 16-bit count written above says, since both constructors size the list from a 16-bit
    // number.
    for (std::int32_t i = 0; i < m_entries.Count(); ++i)
        KlayWriteRef(archive, KlayRef(m_entries.EntryAt(i)));
}

void KrulDsnRuleStk::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    name.Clear();
}

KrulRuleUnit* KrulDsnRuleStk::GetRuleUnit(std::int32_t index) const
{
    return KrulItemAs<KrulRuleUnit>(m_entries, index, this);
}

int KrulDsnRuleStk::SetRuleUnit(std::int32_t index, KrulRuleUnit* unit)
{
    SetModified();
    // 65538 is taken as entry 2; -1 becomes 65535, which is refused because a stack has at most
    // 65535 entries.
    const auto i = static_cast<std::uint16_t>(index);
    if (i >= m_entries.Count())
        return KReportError(KlayMsgBadArgument);
    // The old unit must give up its use before the entry is overwritten, as only the entry names
    // it.
    KrulCountUse(KrulItemOf<KrulRuleUnit>(m_entries, i, this), &KrulRuleUnit::useCount, -1);
    m_entries.SetEntryAt(i, unit ? unit->GetRodEntry() : nullptr);
    KrulCountUse(unit, &KrulRuleUnit::useCount, 1);
    return 1;
}
