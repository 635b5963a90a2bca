// Footprint name tables: see klay_foot_name_tbl.h.
#include "model/layout/klay_foot_name_tbl.h"

#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_string.h"

// Looks through the entries twice, first for an equal name and then for an empty one, before it
// appends, so a name already present keeps its number.
std::int32_t KlayFootNameTbl::FindOrAdd(const char* name)
{
    SetModified();
    const std::int32_t count = m_count & 0xFFFF;
    for (std::int32_t i = 0; i < count; ++i) {
        if (KlayCompareSigned(GetText(i + 1), name) == 0)
            return i + 1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const char* text = GetText(i + 1);
        if (!text || !*text)
            return Slot(i)->AssignText(name) ? i + 1 : 0;
    }
    if (count >= kMaxNames)
        return KgeoPostError(KlayMsgTableOverflow);
    PkString* slot = Slot(count);
    if (!slot || !slot->AssignText(name))
        return 0;
    // The count rises after the text is stored, so a failed call leaves it alone; 65534 at most,
    // it fits the 16-bit mask.
    return m_count = count + 1;
}

const char* KlayFootNameTbl::NameText(std::int32_t number) const
{
    const char* text = GetText(number & 0xFFFF);
    return text && *text ? text : nullptr;
}
