// The design window: its canvas draws the design's display layers on every expose.
#include "demo/board_window.h"

#include "graphics/kgr_canvas.h"
#include "platform/gdi/gdi_dc.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "viewer/core/khbv_picture_view.h"

namespace {

// The canvas's drawing context as the view's window.
class ToolkitCanvasWindow : public KgrCanvas {
public:
    // The canvas is borrowed, not owned; the wrapper is made anew for each expose and must not
    // outlive it.
    explicit ToolkitCanvasWindow(KtkGraphics* canvas) : canvas_(canvas) {}
    GdiDC* WindowDC() override { return canvas_->GetDC(); }
    void EndDrawing() override {}
    KgeoPoint ScreenSize() const override
    {
        // Without a session the screen size is reported as 0 x 0.
        KtkSession* session = KtkGetSession();
        return session ? KgeoPoint{session->GetScreenWidth(), session->GetScreenHeight()} : KgeoPoint{0, 0};
    }

private:
    KtkGraphics* canvas_;
};

}  // namespace

BoardWindow::BoardWindow() = default;
BoardWindow::~BoardWindow() = default;

bool BoardWindow::Open(const std::string& design, int width, int height, std::string* error)
{
    // The view's own headless canvas is not shown: a small one.
    auto view = std::make_unique<KhbvPictureView>(1, 1);
    // The design is opened into a local, so a failure leaves view_ and the window as they were.
    if (!view->Open(design.c_str())) {
        *error = view->ErrorText();
        return false;
    }
    view_ = std::move(view);
    KgeoPoint size{width, height};
    window_.reset(KtkCreateAppWindow(("HB-Viewer: " + design).c_str(), nullptr, &size, 1));
    canvas_ = KtkCreateGraphics(width, height, 0, 0);
    window_->SetContent(canvas_);
    // Registered last, because the handler uses view_ and canvas_ without testing them. The canvas
    // keeps a plain pointer to this object, which must therefore stay at its address while exposes
    // can arrive.
    canvas_->SetCallback(onCanvasEvent, this);
    return true;
}

void BoardWindow::onCanvasEvent(void* data, KtkEvent* event)
{
    auto* self = static_cast<BoardWindow*>(data);
    if (event->kind != KtkEv::Expose)
        return;
    ++self->exposeCount_;
    // Just the size of the target box is used, not its position: a box from x 10 to x 810 draws
    // 800 pixels wide.
    const KgeoBox& area = event->targetBox;
    ToolkitCanvasWindow window(self->canvas_);
    self->view_->DrawOn(window, area.x2 - area.x1, area.y2 - area.y1);
}
