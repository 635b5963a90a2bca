// The SI-check settings: see kpara_si_check.h.
#include "model/params/kpara_si_check.h"

// Copies the string list, the format's single "l" member, out to or in from a caller's array.
void KparaSICheck::GetStringList(KlayStringArray& result) const
{
    result.CopyFrom(Values().textLists[0]);
}

void KparaSICheck::SetStringList(KlayStringArray& strings)
{
    SetModified();
    Values().textLists[0].CopyFrom(strings);
    strings.Free();
}
