// KAppCanvasHandler: the handler through which a UI canvas reports its input to the application
// framework. Each input operation builds one framework event on its own stack with the UI canvas as
// target, keeping the input's record (buttons, modifiers, key) for the event's queries, sends it through
// KApp::Dispatch and destroys it. The viewer's canvas handler derives from it.
#pragma once

#include "ui/kui_canvas_event.h"

class KEvent;

class KAppCanvasHandler : public KuiGraphicsHandler {
public:
    static constexpr char kTypeName[] = "kae-canvas-handler";

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGraphicsHandler::IsA(name); }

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
    // The exposed rectangle (top, left, bottom, right) becomes the box (left, bottom, right, top); a box
    // that the window device restores from its backing store sends nothing.
    void OnExpose(KuiGraphics* canvas, const KuiBox* area, const KuiBox* exposed) override;

    // The result of the last event sent.
    int LastResult() const { return lastResult_; }

private:
    int Send(KEvent& event);
    void SendMouse(KuiGraphics* canvas, KuiEvent* event, std::uint16_t type);

    int lastResult_ = 0;
};
