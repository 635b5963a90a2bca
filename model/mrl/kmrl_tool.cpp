// Drill tools: see kmrl_tool.h.
#include "model/mrl/kmrl_tool.h"

#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

// Builds, loads, stores and copies a drill tool. A copy starts as a new tool with the same name,
// so whatever is not carried over afterwards keeps its initial value.
KmrlTool::KmrlTool(const char* name)
{
    m_name.AssignText(name);
}

KmrlTool::KmrlTool(PkArchive& archive) : KlayObject(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlTool::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlTool::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    // Only the name is cleared, as the other members are plain numbers.
    m_name.Clear();
}

PkObject* KmrlTool::CloneInto(const PkObject* target) const
{
    auto* copy = new (KmrlTargetDatabase(target)) KmrlTool(m_name.Text());
    if (!copy)
        return nullptr;
    KmrlCopyChecked(copy->m_diameter, m_diameter, m_diameter > 0, KmrlMsgBadSize);
    copy->SetModified();
    for (std::size_t k = 0; k < 3; ++k)
        copy->m_settings[k] = m_settings[k];
    return copy;
}
