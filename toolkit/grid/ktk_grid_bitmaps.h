// The pictures the grid gives toolkit bitmaps, and the seven bitmaps that every grid of the process shares.
//
// A toolkit bitmap holds no pixels of its own here (its picture belongs to the platform's image peer); the
// grid gives its bitmaps a one-bit picture that the drawing widget's peer draws as a monochrome bitmap
// draws: 0 bits in the bitmap's foreground colour, 1 bits in its background colour, or left transparent
// when the bitmap has no background of its own.
//
// The shared bitmaps 500, 600, 650, 700, 800, 900 and 1000 are made by the first cell set, once, and never
// deleted. The first six get one 15 x 15 picture: a frame 15 wide and 14 high (rows 0 and 13 set, rows 1
// to 12 set in columns 0 and 14) over a clear row 14. Bitmap 900 also gets the session's
// "DefaultForeground" as its background; the drawer paints it in a cell's text colour, a colour swatch.
#pragma once

#include <cstdint>
#include <vector>

class KtkBitmap;

struct KtkMonoPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;   // width * height bytes of 0 or 1, rows top to bottom
};

// Gives the bitmap a picture (replacing one it had); null bitmaps are ignored.
void KtkSetMonoPicture(const KtkBitmap* bitmap, KtkMonoPicture picture);
// The picture the bitmap was given, or null.
const KtkMonoPicture* KtkFindMonoPicture(const KtkBitmap* bitmap);
// Forgets the picture of a bitmap that is being deleted.
void KtkForgetMonoPicture(const KtkBitmap* bitmap);

// Makes the shared bitmaps when they do not exist yet.
void KtkGridMakeSharedBitmaps();
// The shared bitmap of an index, or null for any other index.
KtkBitmap* KtkGridSharedBitmap(int index);
