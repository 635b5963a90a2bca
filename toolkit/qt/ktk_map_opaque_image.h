// A drawing surface's pixels handed to Qt as opaque pixels.
#pragma once

#include <QImage>
#include <QRect>

class GdiSurface;

// A buffer of the surface's size, kept from one paint to the next, holding a copy of the surface's pixels
// with their fourth byte set to 0xFF. The surface keeps R | G << 8 | B << 16 with a fourth byte of 0, which
// Qt would read as alpha 0 on any target that keeps transparency (a translucent window, a grab of a styled
// widget), showing the pixels black or see-through there.
class KtkMapOpaqueImage {
public:
    // Copies the part `area` of `surface` (clipped to it) and answers the buffer; pixels outside `area`
    // keep what an earlier copy left.
    const QImage& CopyOf(const GdiSurface& surface, const QRect& area);
    const QImage& CopyOf(const GdiSurface& surface);

private:
    QImage image_;
};
