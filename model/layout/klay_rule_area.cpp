// Rule areas: see klay_rule_area.h.
#include "model/layout/klay_rule_area.h"

#include "objectdb/pk_archive.h"

// Loads, stores, copies and releases a surface that carries texts, keyed entries and two values.
// Write puts the parts out in the order in which the loading constructor takes them in, so a
// change to one needs the same change in the other. CopyTo has the layout add a new area, then
// leaves the rest to CopyAttributes, which calls GrowEntries for room.
KlayRuleArea::KlayRuleArea(PkArchive& archive) : KlayFigurePrim(archive)
{
    for (KlayString& text : m_texts)
        KparaReadString(archive, text);
    // Every entry stores at least its two keys and an empty text.
    const std::uint32_t count = archive.ReadCount(6);
    if (!m_entries.Resize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < m_entries.Count(); ++i) {
        m_entries[i].key1 = archive.ReadBe<std::int16_t>();
        m_entries[i].key2 = archive.ReadBe<std::int16_t>();
        KparaReadString(archive, m_entries[i].text);
    }
    value1 = archive.ReadBe<std::uint16_t>();
    value2 = archive.ReadBe<std::uint16_t>();
}

void KlayRuleArea::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    for (const KlayString& text : m_texts)
        KparaWriteString(archive, text);
    archive.WriteBe<std::int32_t>(m_entries.Count());
    for (std::int32_t i = 0; i < m_entries.Count(); ++i) {
        archive.WriteBe<std::int16_t>(m_entries[i].key1);
        archive.WriteBe<std::int16_t>(m_entries[i].key2);
        KparaWriteString(archive, m_entries[i].text);
    }
    archive.WriteBe<std::uint16_t>(value1);
    archive.WriteBe<std::uint16_t>(value2);
}

void KlayRuleArea::ReleaseMembers()
{
    KlayFigurePrim::ReleaseMembers();
    for (KlayString& text : m_texts)
        text.Clear();
    m_entries.Free();
}

KlayLayoutPrim* KlayRuleArea::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayRuleArea* copy = layout->AddRuleArea(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayRuleArea::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class still gives its base attributes, copied above; only the rule data
    // is left out.
    auto* area = dynamic_cast<KlayRuleArea*>(source);
    if (!area)
        return 1;
    for (int i = 0; i < 3; ++i)
        m_texts[i].Assign(area->m_texts[i]);
    for (std::int32_t j = 0; j < area->m_entries.Count(); ++j) {
        // The target grows one entry at a time: with 2 entries here and 5 in the source, j = 2
        // asks for 2 - 2 + 1 = 1 more. Without room the copied entries stay, and the two values
        // are still taken over.
        if (j >= m_entries.Count() && !GrowEntries(j - m_entries.Count() + 1))
            break;
        m_entries[j].key1 = area->m_entries[j].key1;
        m_entries[j].key2 = area->m_entries[j].key2;
        m_entries[j].text.AssignText(area->m_entries[j].text.Text());
    }
    value1 = area->value1;
    value2 = area->value2;
    return 1;
}

KgeoFigure* KlayRuleArea::CreateFigureCopy()
{
    SetModified();
    return KlayFigurePrim::CreateFigureCopy();
}

bool KlayRuleArea::GrowEntries(std::int32_t n)
{
    // With 2 entries and n = 3, room for 6 is reserved and the count becomes 5. The reserve sum is
    // made in 64 bits so that it cannot overflow, and a negative n stops before either call.
    return n >= 0 && m_entries.Reserve(std::int64_t(m_entries.Count()) + n + 1) && m_entries.Resize(m_entries.Count() + n);
}
