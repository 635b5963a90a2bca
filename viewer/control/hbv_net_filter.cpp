// The net dialog's filter history.
#include "viewer/control/hbv_net_filter.h"

#include "toolkit/ktk_list.h"

namespace {

// Typed texts enter at position 1, behind the fixed first item, so the last item is the oldest.
constexpr int kKeptPatterns = 10;

} // namespace

void HbvStartFilterHistory(KtkListBase& list)
{
    list.AppendItem("*", "*");
    list.SetSelected(0, 1);
}

void HbvRememberFilter(KtkListBase& list, const char* text, int index)
{
    if (index != -1 || !text || list.FindItem(text) != -1)
        return;
    // The count includes "*": at 11 items, index 10 goes and the insert restores 11.
    if (list.GetItemCount() > kKeptPatterns)
        list.RemoveItem(list.GetItemCount() - 1);
    list.AddItem(text, text, 1);
}
