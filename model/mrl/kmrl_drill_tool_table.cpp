// Drill tool tables: see kmrl_tool_tables.h.
#include "model/mrl/kmrl_tool_tables.h"

#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"
#include "model/mrl/kmrl_tool.h"

// Keeps the tools of a drill in a named table, with the base table's part stored ahead of the
// list. CloneInto makes a new table and then copies the tools into it one at a time, and
// DeleteDependants deletes the listed tools.
KmrlDrillToolTable::KmrlDrillToolTable(const char* name) : KmrlToolTable(KmrlForDrill, name) {}

KmrlDrillToolTable::KmrlDrillToolTable(PkArchive& archive) : KmrlToolTable(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlDrillToolTable::Write(PkArchive& archive)
{
    KmrlToolTable::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlDrillToolTable::ReleaseMembers()
{
    KmrlToolTable::ReleaseMembers();
    KmrlReleaseMembers(Members());
}

PkObject* KmrlDrillToolTable::CloneInto(const PkObject* target) const
{
    auto* copy = new (KmrlTargetDatabase(target)) KmrlDrillToolTable(Name().Text());
    if (!copy) {
        KmrlPost(KmrlMsgDrillTableNoCopy);
        return nullptr;
    }
    for (std::int32_t i = 0; i < m_tools.Count(); ++i) {
        auto* tool = dynamic_cast<KmrlTool*>(m_tools.ObjectAt(i));
        PkObject* toolCopy = tool ? tool->CloneInto(copy) : nullptr;
        copy->SetModified();
        // An item that is no KmrlTool or cannot be copied still adds a null entry, so positions
        // match the source: if the second of three fails, the third stays third.
        copy->m_tools.InsertAt(copy->m_tools.Count(), toolCopy ? toolCopy->GetRodEntry() : nullptr);
    }
    return copy;
}

int KmrlDrillToolTable::DeleteDependants()
{
    // Must be in force before the items go: a damaged tool may name this table, which has to stay.
    KmrlDeletionScope running(this);
    DeleteItems(m_tools);
    return 1;
}
