// The colours of a printed page. The screen draws on a black background; paper is white. The background
// (colour 0) becomes white for the page, and every colour that would be too faint on white paper (white
// and light greys, yellows, light blues: the texts, the scales, many layer colours) prints dark in its own
// hue, with the contrast against the paper that it had against the screen's black: white prints black,
// light grey nearly black, yellow dark olive. What the screen shows stays visible and readable on paper,
// also where it lies on a filled area of a middle shade (white text on a blue pour prints black on it).
// The colour table is put back as it was when the page is done.
#pragma once

#include <cstdint>
#include <vector>

class KgrContext;

struct KhbvRgb {
    int r = 0, g = 0, b = 0;   // 0 to 255
    bool operator==(const KhbvRgb&) const = default;
};

// The contrast ratio of a colour against white paper: 1 for white, 21 for black (relative luminance of
// sRGB, as contrast is measured for readability).
double KhbvPaperContrast(const KhbvRgb& colour);

// The colour a screen colour prints in on white paper: itself when it stands out from white as a line
// needs (contrast 3:1 or more); else the same hue, dark enough that its contrast against white is the
// contrast it had against black.
KhbvRgb KhbvPaperInk(const KhbvRgb& colour);

// The colour table of a graphics context in paper colours for the life of the object: colour 0 white,
// every other colour its paper ink; the pens and brushes follow, and both are put back afterwards.
class KhbvPaperColours {
public:
    explicit KhbvPaperColours(KgrContext& graphics);
    ~KhbvPaperColours();
    KhbvPaperColours(const KhbvPaperColours&) = delete;
    KhbvPaperColours& operator=(const KhbvPaperColours&) = delete;

private:
    struct Saved {
        int index;
        int r, g, b;   // as the table gives them, 0 to 65535
    };

    KgrContext& graphics_;
    std::vector<Saved> saved_;
};
