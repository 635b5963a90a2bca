#include "toolkit/qt/ktk_map_opaque_image.h"

#include "platform/gdi/gdi_surface.h"

#include <cstdint>
#include <cstring>

namespace {

// The surface's word R | G << 8 | B << 16 becomes Qt's 0xFFRRGGBB: red and blue change places and the top
// byte is set. Eight words a step in the compiler's vector type (the plain loop stays scalar at -O2), which
// keeps a full-frame copy at about the cost of a memcpy.
void ConvertRow(const std::uint32_t* from, std::uint32_t* to, int count)
{
    using Eight = std::uint32_t __attribute__((vector_size(32)));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Eight c;
        std::memcpy(&c, from + x, sizeof c);
        const Eight q = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
        std::memcpy(to + x, &q, sizeof q);
    }
    for (; x < count; ++x) {
        const std::uint32_t c = from[x];
        to[x] = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
    }
}

}  // namespace

const QImage& KtkMapOpaqueImage::CopyOf(const GdiSurface& surface, const QRect& area)
{
    if (image_.width() != surface.Width() || image_.height() != surface.Height())
        image_ = QImage(surface.Width(), surface.Height(), QImage::Format_RGB32);
    const QRect copied = area & QRect(0, 0, surface.Width(), surface.Height());
    for (int y = copied.top(); y <= copied.bottom(); ++y)
        ConvertRow(surface.Row32(y) + copied.left(), reinterpret_cast<std::uint32_t*>(image_.scanLine(y)) + copied.left(),
                   copied.width());
    return image_;
}

const QImage& KtkMapOpaqueImage::CopyOf(const GdiSurface& surface)
{
    return CopyOf(surface, QRect(0, 0, surface.Width(), surface.Height()));
}

const QImage& KtkMapOpaqueImage::Current(const GdiSurface& surface)
{
    if (image_.width() != surface.Width() || image_.height() != surface.Height())
        changed_ = QRect(0, 0, surface.Width(), surface.Height());
    if (!changed_.isEmpty())
        CopyOf(surface, changed_);
    changed_ = QRect();
    return image_;
}
