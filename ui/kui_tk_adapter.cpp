// The toolkit adapter.
#include "ui/kui_tk_adapter.h"

#include "toolkit/ktk_object.h"

void KuiTkAdapter::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) == KuiSlotState::Reserved) {
        // The maker comes first, then the function with its value, then the given widget. A null
        // result stores nothing in the slot.
        KtkObjectBase* widget = maker_ ? maker_(this) : function_ ? function_(value_) : widget_;
        if (!widget)
            return;
        widgets_.SetWidget(slot, widget);
    }
    // Also reached for a slot that was not reserved, so its existing widget is disabled too.
    if (KtkObjectBase* widget = widgets_.Widget(slot); widget && !IsEnabled())
        widget->Disable();
}

int KuiTkAdapter::FillCode()
{
    if (fillGiven_) {
        // Translates the given code: 4 is reported as 1, horizontally, and 3 as 2, vertically.
        switch (fillCode_) {
        case 0:
            return 0;
        case 3:
            return 2;
        case 4:
            return 1;
        default:
            return 3;
        }
    }
    KtkObjectBase* widget = GetWidget();
    if (!widget)
        return 3;
    // Tested before the second list, so a widget matching both fills both directions.
    for (int kind : {int{KtkKind::PanelBase}, 71, 41, int{KtkKind::MultiLineField}, int{KtkKind::Graphics}}) {
        if (widget->IsKindOf(kind))
            return 0;
    }
    for (int kind : {KtkKind::ProgressBar, KtkKind::TextField, KtkKind::TextLabel, KtkKind::SpinField}) {
        if (widget->IsKindOf(kind))
            return 1;
    }
    return 3;
}
