// KhbvCanvasHandler: the handler of the main canvas's window of a viewer context. As the framework's canvas
// handler it turns the window's input into framework events; in addition it gives the top handler the
// release of a click, which the CAD context keeps from handlers, and reports the end of an expose to the
// host through the top handler.
#pragma once

#include "ui/kapp_canvas_handler.h"

class KhbvCanvasHandler : public KAppCanvasHandler {
public:
    void OnButtonUp(KuiGraphics* canvas, KuiEvent* event) override;
    void OnExpose(KuiGraphics* canvas, const KuiBox* area, const KuiBox* exposed) override;
};
