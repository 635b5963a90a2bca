// The flexible-artwork parameters: see kpara_flex_art.h.
#include "model/params/kpara_flex_art.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"

// Gives checked access by number to the string lists in the flat bank, copying in both directions
// so that the caller's array and the object stay separate.
bool KparaFlexArt::GetList(int list, KlayStringArray& result) const
{
    if (list < 0 || list >= kListCount)
        return KReportError(KlayMsgBadArgument);
    result.CopyFrom(Values().textLists[static_cast<std::size_t>(list)]);
    return true;
}

bool KparaFlexArt::SetList(int list, KlayStringArray& strings)
{
    if (list < 0 || list >= kListCount)
        return KReportError(KlayMsgBadArgument);
    // Comes after the range check, so a rejected number leaves the object unmarked.
    SetModified();
    Values().textLists[static_cast<std::size_t>(list)].CopyFrom(strings);
    strings.Free();
    return true;
}
