// Pad templates: see klay_pad_temp.h.
#include "model/layout/klay_pad_temp.h"

#include "geometry/kgeo_box.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_lib_mgr.h"
#include "objectdb/pk_archive.h"

// Stores pad templates and answers questions about their names and kind. The reading constructor
// and Write handle the same fields in the same order, so a change to one needs the same change in
// the other. The name text is not held here: it is looked up by number in the pad manager of the
// library, and without a library there is no name.
KlayPadTemp::KlayPadTemp()
{
    m_stamp.Init(this, false);
}

KlayPadTemp::KlayPadTemp(PkArchive& archive) : KlayPropOwner(archive, false)
{
    m_stamp.SetOwner(this);
    // Must be set before the shapes are read, since their reader depends on this shared variable.
    KlayShapeReadVersion = archive.Version();
    m_shapes.Read(archive);
    KgeoBox box;
    KlayReadBox(archive, box);
    m_extent = box.Rep();
    m_flags = archive.ReadBe<std::uint16_t>();
    m_valueA = archive.ReadBe<std::uint16_t>();
    m_nameNumber = archive.ReadBe<std::uint32_t>();
    KlayReadPoint(archive, m_gridOrigin);
    m_pitchX = archive.ReadBe<std::int32_t>();
    m_pitchY = archive.ReadBe<std::int32_t>();
    m_valueB = archive.ReadBe<std::uint16_t>();
    m_valueC = archive.ReadBe<std::uint16_t>();
    m_stamp.Read(archive);
}

void KlayPadTemp::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    m_shapes.Write(archive);
    KlayWriteBox(archive, KgeoBox(m_extent));
    archive.WriteBe<std::uint16_t>(m_flags);
    archive.WriteBe<std::uint16_t>(m_valueA);
    archive.WriteBe<std::uint32_t>(m_nameNumber);
    KlayWritePoint(archive, m_gridOrigin);
    archive.WriteBe<std::int32_t>(m_pitchX);
    archive.WriteBe<std::int32_t>(m_pitchY);
    archive.WriteBe<std::uint16_t>(m_valueB);
    archive.WriteBe<std::uint16_t>(m_valueC);
    m_stamp.Write(archive);
}

void KlayPadTemp::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    m_shapes.DeleteAll();
}

const char* KlayPadTemp::GetName() const
{
    const KlayFootContainer* library = KlayLibraryOf(this);
    const KlayPadMgr* manager = library ? library->PadManager() : nullptr;
    // Only the low 16 bits select the name: 0x00020005 looks up number 5.
    return manager ? manager->NameText(static_cast<std::int32_t>(m_nameNumber & 0xFFFF)) : nullptr;
}

std::string KlayPadTemp::GetNameText() const
{
    const char* name = GetName();
    std::string shown = name ? name : "";
    // With the flag set, "ROUND_BOT" is shown as "ROUND". A name shorter than 4 characters becomes
    // empty; the size test keeps the unsigned subtraction from wrapping.
    if (m_flags & SideSuffix)
        shown.resize(shown.size() >= 4 ? shown.size() - 4 : 0);
    return shown;
}

int KlayPadTemp::IsVirtualPad()
{
    const KlayPropEntry* entry = FindPropByName("virtualPad");
    const char* text = entry ? entry->Text() : nullptr;
    // A property that exists but holds a plain value does not make the pad virtual.
    if (!entry || !entry->IsText())
        return 0;
    // "No" gives 0, while "Yes" and an empty text give 1.
    return text && (text[0] == 'N' || text[0] == 'n') ? 0 : 1;
}

void KlayPadTemp::SetGrid(const KgeoPoint& origin, std::int32_t pitchX, std::int32_t pitchY)
{
    SetModified();
    m_gridOrigin = origin;
    m_pitchX = pitchX;
    m_pitchY = pitchY;
}
