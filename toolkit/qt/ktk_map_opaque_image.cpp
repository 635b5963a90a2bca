#include "toolkit/qt/ktk_map_opaque_image.h"

#include "platform/gdi/gdi_surface.h"

#include <cstdint>

// The surface's word R | G << 8 | B << 16 becomes Qt's 0xFFRRGGBB: red and blue change places and the
// top byte is set. The result is Qt's own RGB32, which reaches a window's backing store as a plain copy;
// handing Qt byte-ordered RGBX instead costs a conversion of every pixel inside the draw, slower than this
// loop (which the compiler turns into vector code).
const QImage& KtkMapOpaqueImage::CopyOf(const GdiSurface& surface, const QRect& area)
{
    if (image_.width() != surface.Width() || image_.height() != surface.Height())
        image_ = QImage(surface.Width(), surface.Height(), QImage::Format_RGB32);
    const QRect copied = area & QRect(0, 0, surface.Width(), surface.Height());
    const int left = copied.left();
    const int count = copied.width();
    for (int y = copied.top(); y <= copied.bottom(); ++y) {
        const std::uint32_t* __restrict from = surface.Row32(y) + left;
        std::uint32_t* __restrict to = reinterpret_cast<std::uint32_t*>(image_.scanLine(y)) + left;
        for (int x = 0; x < count; ++x) {
            const std::uint32_t c = from[x];
            to[x] = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
        }
    }
    return image_;
}

const QImage& KtkMapOpaqueImage::CopyOf(const GdiSurface& surface)
{
    return CopyOf(surface, QRect(0, 0, surface.Width(), surface.Height()));
}
