// A toolkit application window whose canvas shows a board: the board's display list is built once, and the
// canvas's expose handler replays it into the canvas's drawing context, fitted to the canvas's size.
// Until the viewer core exists this is how the demo board reaches a real window.
#pragma once

#include "demo/board_picture.h"

#include <memory>
#include <string>

class KtkAppWindow;
class KtkGraphics;

class BoardWindow {
public:
    BoardWindow();
    ~BoardWindow();
    BoardWindow(const BoardWindow&) = delete;
    BoardWindow& operator=(const BoardWindow&) = delete;

    // Reads the board and makes the window (not shown yet) with a canvas of width x height pixels.
    bool Open(const std::string& board, int width, int height, std::string* error);
    KtkAppWindow* Window() const { return window_; }
    KtkGraphics* Canvas() const { return canvas_; }
    int ExposeCount() const { return exposeCount_; }

private:
    static void onCanvasEvent(void* data, struct KtkEvent* event);

    BoardPicture picture_;
    KtkAppWindow* window_ = nullptr;    // owned
    KtkGraphics* canvas_ = nullptr;     // the window's content
    int exposeCount_ = 0;
};
