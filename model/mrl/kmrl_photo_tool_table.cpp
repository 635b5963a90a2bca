// Photo tool tables: see kmrl_tool_tables.h.
#include "model/mrl/kmrl_tool_tables.h"

#include "foundation/k_error_stack.h"
#include "model/mrl/kmrl_aptr.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

#include <utility>

namespace {

constexpr std::int16_t kFlashTypes = 0;
constexpr std::int16_t kStreamTypes = 10;
constexpr std::int16_t kPolygonTypes = 20;
constexpr std::int16_t kTypesPerList = 10;

// A copy of the aperture of a list item in the database of the target; null for a null item, an object that
// is no aperture or a copy that cannot be allocated.
KmrlAptr* CopyOfItem(const KmrlPtrArray& list, std::int32_t index, const PkObject* target)
{
    auto* aperture = dynamic_cast<KmrlAptr*>(list.ObjectAt(index));
    return aperture ? static_cast<KmrlAptr*>(aperture->CloneInto(target)) : nullptr;
}

}  // namespace

KmrlPhotoToolTable::KmrlPhotoToolTable(const char* name) : KmrlToolTable(KmrlForPhoto, name) {}

KmrlPhotoToolTable::KmrlPhotoToolTable(PkArchive& archive) : KmrlToolTable(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlPhotoToolTable::Write(PkArchive& archive)
{
    KmrlToolTable::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlPhotoToolTable::ReleaseMembers()
{
    KmrlToolTable::ReleaseMembers();
    KmrlReleaseMembers(Members());
}

int KmrlPhotoToolTable::AddFlashAperture(KmrlAptr* aperture)
{
    return Add(m_flash, aperture) ? 1 : 0;
}

bool KmrlPhotoToolTable::Add(KmrlPtrArray& list, KmrlAptr* aperture)
{
    // The flash list takes every type below 10 (negative ones too), the others their ten types.
    const std::int16_t first = &list == &m_flash ? kFlashTypes : &list == &m_stream ? kStreamTypes : kPolygonTypes;
    const std::int16_t type = aperture->Type();
    if (type >= first + kTypesPerList || (&list != &m_flash && type < first)) {
        KReportError(KmrlMsgWrongApertureType);
        return false;
    }
    list.InsertAt(list.Count(), aperture->GetRodEntry());
    SetModified();
    return true;
}

PkObject* KmrlPhotoToolTable::CloneInto(const PkObject* target) const
{
    auto* copy = new (KmrlTargetDatabase(target)) KmrlPhotoToolTable(Name().Text());
    if (!copy) {
        KmrlPost(KmrlMsgPhotoTableNoCopy);
        return nullptr;
    }
    copy->m_value1 = m_value1;
    copy->m_value2 = m_value2;
    copy->m_value3 = m_value3;
    copy->m_value4 = m_value4;
    const std::pair<const KmrlPtrArray*, KmrlPtrArray*> lists[] = {
        {&m_flash, &copy->m_flash}, {&m_stream, &copy->m_stream}, {&m_polygon, &copy->m_polygon}};
    for (const auto& [from, to] : lists) {
        for (std::int32_t i = 0; i < from->Count(); ++i) {
            // An aperture copy that its list refuses names nothing: it is deleted again.
            if (KmrlAptr* aperture = CopyOfItem(*from, i, copy); aperture && !copy->Add(*to, aperture))
                delete aperture;
        }
    }
    return copy;
}

int KmrlPhotoToolTable::DeleteDependants()
{
    KmrlDeletionScope running(this);
    DeleteItems(m_flash);
    DeleteItems(m_stream);
    DeleteItems(m_polygon);
    return 1;
}
