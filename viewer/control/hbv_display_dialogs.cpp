// The control's display dialogs on the toolkit.
#include "viewer/control/hbv_display_dialog.h"

HbvDisplayDialogs HbvMakeDisplayDialogs(const HbvCore&, KhbvContext*)
{
    return {};
}
