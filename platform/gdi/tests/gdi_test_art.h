// Test support: a 16 x 16 surface shown as ASCII art, one character per pixel ('.' black, '#' white,
// 'R' red, 'G' green, 'B' blue, 'Y' yellow, '?' anything else), rows joined by newlines.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdi_surface.h"

inline std::string ArtOf(const GdiSurface& s)
{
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

// Joins rows written one per string literal, for expectations in tests.
inline std::string Art(std::initializer_list<const char*> rows)
{
    std::string art;
    for (const char* r : rows)
        art += std::string(r) + '\n';
    return art;
}

inline std::unique_ptr<GdiSurface> Surface16(int bits = 32)
{
    return GdiSurface::Create(16, 16, bits);
}
