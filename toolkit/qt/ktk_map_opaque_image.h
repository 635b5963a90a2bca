// A drawing surface's pixels handed to Qt as opaque pixels.
#pragma once

#include <QImage>
#include <QRect>

class GdiSurface;

// A buffer of the surface's size holding a copy of the surface's pixels in Qt's RGB32 with the fourth byte
// set to 0xFF. The surface keeps R | G << 8 | B << 16 with a fourth byte of 0, which Qt would read as alpha
// 0 on any target that keeps transparency (a translucent window, a grab of a styled widget), showing the
// pixels black or see-through there; RGB32 is also the form a window's backing store takes as a plain copy.
//
// Kept beside one surface, the buffer is brought up to date only where the surface changed: the owner
// marks what may have been drawn (MarkChanged) and Current converts that box and nothing else, so showing
// pixels that nobody drew costs no conversion.
class KtkMapOpaqueImage {
public:
    // Copies the part `area` of `surface` (clipped to it) and answers the buffer; pixels outside `area`
    // keep what an earlier copy left. A surface of another size starts a fresh buffer.
    const QImage& CopyOf(const GdiSurface& surface, const QRect& area);
    const QImage& CopyOf(const GdiSurface& surface);

    // The surface's pixels may have changed inside `area` (surface coordinates).
    void MarkChanged(const QRect& area) { changed_ |= area; }
    // The buffer with every pixel marked changed copied again (all of them for a surface of another size).
    const QImage& Current(const GdiSurface& surface);
    // What Current has still to copy (empty when the buffer is up to date).
    QRect PendingBox() const { return changed_; }

private:
    QImage image_;
    QRect changed_;
};
