// hbv_make_fonts: writes the vector fonts of the viewer's resource directory: the ten single-byte fonts of
// the built-in font table (ksys/font/eng/kafont.vec ... _kquenlo.vec, one stroke font of capitals, digits
// and punctuation) and the double-byte font (ksys/font/jpn/kkfont.vec, without glyphs: the viewer draws
// the boxes of two-byte characters). Run at build time. Usage: hbv_make_fonts <resource directory>
#include "testing/font_maker.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resource directory>\n", argv[0]);
        return 2;
    }
    const std::string root = std::string(argv[1]) + "/ksys/font/";
    const std::string single = font_maker::MakeVectorFont(font_maker::DemoStrokeFont());
    for (const char* name : {"kafont", "_kafont", "kafont0", "_kafont0", "sysfont", "_sysfont", "kpafont0", "_kpafont0",
                             "kquenlo", "_kquenlo"}) {
        if (!font_maker::WriteFile(root + "eng/" + name + ".vec", single))
            return 1;
    }
    font_maker::VectorFont wide;
    wide.kind = 2;
    return font_maker::WriteFile(root + "jpn/kkfont.vec", font_maker::MakeVectorFont(wide)) ? 0 : 1;
}
