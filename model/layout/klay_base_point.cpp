// Base points: see klay_base_point.h.
#include "model/layout/klay_base_point.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_mb_convert.h"
#include "objectdb/pk_archive.h"

#include <cstring>
#include <string>

// Loads, stores, copies and edits a named point. The constructor and Write go through the fields
// in the same order, with the name between the bytes and the last two values, so a change to one
// needs the same change in the other. Setters mark the object modified before they change it.
KlayBasePoint::KlayBasePoint(PkArchive& archive) : KlayFigurePrim(archive)
{
    value1 = archive.ReadBe<std::uint16_t>();
    byte1 = archive.ReadBe<std::uint8_t>();
    byte2 = archive.ReadBe<std::uint8_t>();
    KparaReadString(archive, m_name);
    value2 = archive.ReadBe<std::uint16_t>();
    value3 = archive.ReadBe<std::uint16_t>();
}

void KlayBasePoint::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    archive.WriteBe<std::uint16_t>(value1);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::uint16_t>(value2);
    archive.WriteBe<std::uint16_t>(value3);
}

void KlayBasePoint::ReleaseMembers()
{
    KlayFigurePrim::ReleaseMembers();
    m_name.Clear();
}

KlayLayoutPrim* KlayBasePoint::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayBasePoint* copy = layout->AddBasePoint(owner, *this);
    if (!copy)
        return nullptr;
    copy->SetValues(value1, value2, value3);
    copy->SetText(Name(), true);
    // The qualified call skips this class's CopyAttributes, which would also bring over the two
    // bytes and replace the name just stored through SetText.
    copy->KlayLayoutPrim::CopyAttributes(this);
    return copy;
}

int KlayBasePoint::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    if (const auto* point = dynamic_cast<const KlayBasePoint*>(source)) {
        value1 = point->value1;
        byte1 = point->byte1;
        byte2 = point->byte2;
        // The stored name is taken as it is, without the conversion that CopyTo asks SetText for.
        m_name.Assign(point->m_name);
        value2 = point->value2;
        value3 = point->value3;
    }
    return 1;
}

bool KlayBasePoint::SetText(const char* text, bool convert)
{
    SetModified();
    const int codeSet = KGetMbCodeSet();
    if (!text || !*text || !convert || !(codeSet & 0x200) || codeSet == KMbCodeSetSjis)
        return m_name.AssignText(text);
    // Room for two output bytes per input byte and a closing zero: a 5-byte text gets 11.
    std::string converted(std::strlen(text) * 2 + 1, '\0');
    // A failed conversion falls back to storing the text unconverted, so the name is not lost.
    if (KMbToSjis(text, converted.data(), static_cast<int>(converted.size())) < 0)
        return m_name.AssignText(text);
    return m_name.AssignText(converted.c_str());
}

void KlayBasePoint::SetValues(std::uint16_t v1, std::uint16_t v2, std::uint16_t v3)
{
    SetModified();
    value1 = v1;
    value2 = v2;
    value3 = v3;
}
