// Non-conductive layers of the technology: see ktech_non_cond_layer.h.
#include "model/layout/ktech_non_cond_layer.h"

#include "objectdb/pk_archive.h"

#include <cstring>

// Builds, loads, stores and releases a named board layer. The archive constructor and Write must
// go through the fields in the same order, base part first, since nothing in the stream marks a
// field.
KtechNonCondLayer::KtechNonCondLayer(const char* name, std::int16_t number) : m_number(number)
{
    m_name.AssignText(name);
}

KtechNonCondLayer::KtechNonCondLayer(PkArchive& archive) : KtechBoardLayer(archive)
{
    KparaReadString(archive, m_name);
    m_number = archive.ReadBe<std::int16_t>();
    m_flags = archive.ReadBe<std::uint8_t>();
    furtherByte = archive.ReadBe<std::uint8_t>();
}

void KtechNonCondLayer::Write(PkArchive& archive)
{
    KtechBoardLayer::Write(archive);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::int16_t>(m_number);
    archive.WriteBe<std::uint8_t>(m_flags);
    archive.WriteBe<std::uint8_t>(furtherByte);
}

void KtechNonCondLayer::ReleaseMembers()
{
    KtechBoardLayer::ReleaseMembers();
    m_name.Clear();
}

int KtechNonCondLayer::IsRulesByArea() const
{
    // Without a name the text is null, which strcmp must not be given, so the answer is 0.
    return m_name.Text() && std::strcmp(m_name.Text(), "RulesByArea") == 0 ? 1 : 0;
}

int KtechNonCondLayer::SetFlag(int value)
{
    SetModified();
    // Only exactly 1 sets the bit: flags 0x07 with value 2 become 0x06.
    m_flags = value == 1 ? (m_flags | 1) : (m_flags & ~1);
    return 1;
}
