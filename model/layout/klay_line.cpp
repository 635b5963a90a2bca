// Line primitives: see klay_line.h.
#include "model/layout/klay_line.h"

#include "objectdb/pk_archive.h"

// Copies lines between layouts and stores the text that KlaySLine adds behind the line part. Each
// CopyTo lets the target layout create the new line from this one's geometry, then brings over the
// remaining fields through CopyAttributes, unless no copy was made.
KlayLayoutPrim* KlayLine::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayLine* copy = layout->AddLine(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

KlaySLine::KlaySLine(const KpatPolyline& polyline, const char* text) : KlayLine(polyline)
{
    m_text.AssignText(text);
}

KlaySLine::KlaySLine(PkArchive& archive) : KlayLine(archive)
{
    KparaReadString(archive, m_text);
}

void KlaySLine::Write(PkArchive& archive)
{
    KlayLine::Write(archive);
    KparaWriteString(archive, m_text);
}

void KlaySLine::ReleaseMembers()
{
    KlayLine::ReleaseMembers();
    m_text.Clear();
}

KlayLayoutPrim* KlaySLine::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlaySLine* copy = layout->AddSLine(owner, *this, Text());
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlaySLine::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class leaves this line's text unchanged, while the base attributes are
    // still taken.
    if (const auto* line = dynamic_cast<const KlaySLine*>(source))
        m_text.Assign(line->m_text);
    return 1;
}
