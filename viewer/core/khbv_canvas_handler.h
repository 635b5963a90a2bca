// KhbvCanvasHandler: the handler of the main canvas's window of a viewer context. As the framework's canvas
// handler it turns the window's input into framework events; in addition it gives the top handler the
// release of a click, which the CAD context keeps from handlers, and reports the end of an expose to the
// host through the top handler. Every event runs as one entry into the canvas's context (KhbvBusyScope), so
// that a host which destroys the context from a callback raised by the event does not pull the context,
// its canvas or this handler from under the event.
#pragma once

#include "ui/kapp_canvas_handler.h"

class KhbvCanvasHandler : public KAppCanvasHandler {
public:
    void OnMotion(KuiGraphics* canvas, KuiEvent* event) override;
    void OnButtonDown(KuiGraphics* canvas, KuiEvent* event) override;
    void OnButtonMotion(KuiGraphics* canvas, KuiEvent* event) override;
    void OnButtonUp(KuiGraphics* canvas, KuiEvent* event) override;
    void OnKeyInput(KuiGraphics* canvas, KuiEvent* event) override;
    void OnButtonDbClick(KuiGraphics* canvas, KuiEvent* event) override;
    void OnEnter(KuiGraphics* canvas, KuiEvent* event) override;
    void OnLeave(KuiGraphics* canvas, KuiEvent* event) override;
    void OnWheel(KuiGraphics* canvas, int up, KuiEvent* event) override;
    void OnScroll(KuiGraphics* canvas, int axis, int code) override;
    void OnMenuEvent(KuiGraphics* canvas, KuiEvent* event) override;
    void OnMenuSignal(KuiGraphics* canvas) override;
    void OnExpose(KuiGraphics* canvas, const KuiBox* area, const KuiBox* exposed) override;
};
