// The picture of a board: its figures built into a display list by layer, net and kind (board_display.h),
// replayed into a headless window fitted to the board (a twentieth of the board's size as margin) over a
// black background, the last layer first so that the first (top) layer lies on top, and written as a PNG.
#pragma once

#include <cstdint>
#include <string>

#include "demo/board_display.h"

class PkClassTable;

// Layer colours (8-bit RGB): layer key k takes entry (k - 1) % 8; colour index 0 is the black background.
inline constexpr int kBoardPaletteSize = 8;
inline constexpr std::uint8_t kBoardPalette[kBoardPaletteSize][3] = {
    {220, 60, 50}, {50, 160, 220}, {230, 190, 40}, {80, 200, 90},
    {200, 90, 200}, {240, 130, 40}, {120, 120, 240}, {200, 200, 200}};

// The class table through which designs are read (every family of the layout model), made once.
PkClassTable* BoardDesignClasses();

// Draws the board file into a picture of width x height pixels and writes it to png. False with a message
// in *error when the board cannot be read (missing, damaged, not a board), holds nothing to draw, or the
// picture cannot be written; *result tells what was built.
bool WriteBoardPicture(const std::string& board, const std::string& png, int width, int height,
                       BoardDisplayResult* result, std::string* error);
