// The control's display dialogs on the toolkit.
#include "viewer/control/hbv_display_dialog.h"

// Calls one maker for each of the four dialogs, giving all of them the same core and context, and
// passes ownership to the caller through the returned unique_ptr members.
HbvDisplayDialogs HbvMakeDisplayDialogs(const HbvCore& core, KhbvContext* context)
{
    HbvDisplayDialogs dialogs;
    dialogs.layers = HbvMakeLayersDialog(core, context);
    dialogs.order = HbvMakeLayerOrderDialog(core, context);
    dialogs.nets = HbvMakeNetsDialog(core, context);
    dialogs.options = HbvMakeOptionsDialog(core, context);
    return dialogs;
}
