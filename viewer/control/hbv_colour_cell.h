// The colour cells of the display dialogs' grids: a cell whose text is a colour number of the board
// palette, written in that colour. A click opens the colour chooser with the cell's number; a typed
// number is checked before the cell takes it.
#pragma once

class KgrColorResource;

struct HbvRgb {
    int red = 0;     // 16-bit components
    int green = 0;
    int blue = 0;
};

// A typed colour number: the decimal number strtol reads (leading blanks and a sign as it reads them;
// no digits read as 0), which must be followed by nothing but a control character (the end counts as
// one), must not be negative, and must name a colour of the palette. True with the number and its
// colour; false leaves both alone.
bool HbvReadTypedColour(const char* text, const KgrColorResource& palette, int* number, HbvRgb* rgb);

// The number a colour cell shows, as the chooser starts from it: the leading digits as atoi reads them,
// -1 for a cell without text.
int HbvCellColour(const char* text);
