// A toolkit application window whose canvas shows a design (board, panel or footprint library) as the
// viewer shows it: the design is opened and read by the viewer core (khbv_picture_view.h) once, and the
// canvas's expose handler draws its display layers into the canvas's drawing context, fitted to the
// canvas's size. Until the viewer program exists this is how a design reaches a real window.
#pragma once

#include <memory>
#include <string>

class KhbvPictureView;
class KtkAppWindow;
class KtkEvent;
class KtkGraphics;

class BoardWindow {
public:
    BoardWindow();
    ~BoardWindow();
    BoardWindow(const BoardWindow&) = delete;
    BoardWindow& operator=(const BoardWindow&) = delete;

    // Reads the design and makes the window (not shown yet) with a canvas of width x height pixels; false
    // with the reason in words when the design cannot be read.
    bool Open(const std::string& design, int width, int height, std::string* error);
    KtkAppWindow* Window() const { return window_.get(); }
    KtkGraphics* Canvas() const { return canvas_; }
    int ExposeCount() const { return exposeCount_; }

private:
    static void onCanvasEvent(void* data, KtkEvent* event);

    std::unique_ptr<KhbvPictureView> view_;
    std::unique_ptr<KtkAppWindow> window_;
    KtkGraphics* canvas_ = nullptr;   // the window's content
    int exposeCount_ = 0;
};
