// The control's four display dialogs as the control sees them: each is refreshed from the core after every
// successful DBOpen and before it is shown, and shown modally by its dispatch member or tool bar button.
// HbvMakeDisplayDialogs builds the toolkit dialogs (layer settings, layer order, net colours, options);
// tests give the control dialogs that only record.
#pragma once

#include <functional>
#include <memory>

class KhbvContext;
struct HbvCore;

class HbvDisplayDialog {
public:
    virtual ~HbvDisplayDialog() = default;
    virtual void Refresh() = 0;
    // Modal: returns when the dialog has hidden itself.
    virtual void Show() = 0;
};

struct HbvDisplayDialogs {
    std::unique_ptr<HbvDisplayDialog> layers;   // layer settings
    std::unique_ptr<HbvDisplayDialog> order;    // layer display order
    std::unique_ptr<HbvDisplayDialog> nets;     // net display colours
    std::unique_ptr<HbvDisplayDialog> options;  // display options
};

using HbvDialogMaker = std::function<HbvDisplayDialogs(const HbvCore& core, KhbvContext* context)>;

// The toolkit dialogs of the control.
HbvDisplayDialogs HbvMakeDisplayDialogs(const HbvCore& core, KhbvContext* context);
// The layer display order dialog (hbv_lay_turn_dlg.h).
std::unique_ptr<HbvDisplayDialog> HbvMakeLayerOrderDialog(const HbvCore& core, KhbvContext* context);
// The layer display dialog (hbv_disp_lay_dlg.h).
std::unique_ptr<HbvDisplayDialog> HbvMakeLayersDialog(const HbvCore& core, KhbvContext* context);
// The net display dialog (hbv_disp_net_dlg.h).
std::unique_ptr<HbvDisplayDialog> HbvMakeNetsDialog(const HbvCore& core, KhbvContext* context);
// The display options dialog (hbv_disp_opt_dlg.h).
std::unique_ptr<HbvDisplayDialog> HbvMakeOptionsDialog(const HbvCore& core, KhbvContext* context);
