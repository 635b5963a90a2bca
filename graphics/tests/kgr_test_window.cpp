// Test support: ASCII art of a headless canvas.
#include "graphics/tests/kgr_test_window.h"

std::string ArtOfCanvas(const KgrHeadlessCanvas& canvas)
{
    const GdiSurface& s = *canvas.Surface();
    std::string art;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            switch (s.Pixel(x, y)) {
            case kGdiBlack: art += '.'; break;
            case kGdiWhite: art += '#'; break;
            case GdiRgb(255, 0, 0): art += 'R'; break;
            case GdiRgb(0, 255, 0): art += 'G'; break;
            case GdiRgb(0, 0, 255): art += 'B'; break;
            case GdiRgb(255, 255, 0): art += 'Y'; break;
            default: art += '?'; break;
            }
        }
        art += '\n';
    }
    return art;
}

std::string Rows(std::initializer_list<const char*> rows)
{
    std::string art;
    for (const char* r : rows)
        art += std::string(r) + '\n';
    return art;
}
