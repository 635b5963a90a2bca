// The picture of a board: its figures built into a display list by layer, net and kind (board_display.h),
// replayed into a headless window fitted to the board (a twentieth of the board's size as margin) over a
// black background, the last layer first so that the first (top) layer lies on top, and written as a PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/kgeo_box.h"

#include "demo/board_display.h"

class PkClassTable;

// Layer colours (8-bit RGB): layer key k takes entry (k - 1) % 8; colour index 0 is the black background.
inline constexpr int kBoardPaletteSize = 8;
inline constexpr std::uint8_t kBoardPalette[kBoardPaletteSize][3] = {
    {220, 60, 50}, {50, 160, 220}, {230, 190, 40}, {80, 200, 90},
    {200, 90, 200}, {240, 130, 40}, {120, 120, 240}, {200, 200, 200}};

// The class table through which designs are read (every family of the layout model), made once.
PkClassTable* BoardDesignClasses();

class KgrCanvas;
class KgrContext;
class KgrXWinColor;

// A board's display list, built once and drawn into any window (a headless one for a picture, a toolkit
// canvas on the screen): fitted to the window with the board's margin, over black, last layer first.
class BoardPicture {
public:
    BoardPicture();
    ~BoardPicture();
    BoardPicture(const BoardPicture&) = delete;
    BoardPicture& operator=(const BoardPicture&) = delete;

    // Reads the board and builds its display list; false with a message when it cannot be read or holds
    // nothing to draw.
    bool Build(const std::string& board, std::string* error);
    // Draws into a window of width x height pixels; false when the board's extent cannot be shown.
    bool Draw(KgrCanvas& canvas, int width, int height);
    const BoardDisplayResult& Result() const { return result_; }

private:
    std::unique_ptr<KgrContext> context_;
    std::unique_ptr<KgrXWinColor> table_;
    BoardDisplayResult result_;
    KgeoBox view_;
};

// Draws the board file into a picture of width x height pixels and writes it to png. False with a message
// in *error when the board cannot be read (missing, damaged, not a board), holds nothing to draw, or the
// picture cannot be written; *result tells what was built.
bool WriteBoardPicture(const std::string& board, const std::string& png, int width, int height,
                       BoardDisplayResult* result, std::string* error);
