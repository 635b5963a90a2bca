// The peers' painting helpers on the raster engine, and the Qt fonts and colours of toolkit objects.
#include "toolkit/qt/ktk_map_draw.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_object.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_opaque_image.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cstring>

// Indices 21 and 22 lie past the end of the table behind KtkMapSystemColor (0..20), so those two
// shades are read from the Qt palette; every other index goes to the table.
GdiColor KtkMapSysGdiColor(int index)
{
    if (index == KtkMapColor3dDarkShadow || index == KtkMapColor3dLight) {
        // Before an application object exists a default palette is read instead.
        const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
        const QColor c = palette.color(index == KtkMapColor3dLight ? QPalette::Midlight : QPalette::Shadow);
        return GdiRgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()), static_cast<unsigned>(c.blue()));
    }
    const KtkNamedColor c = KtkMapSystemColor(index);
    return GdiRgb(static_cast<unsigned>(c.red), static_cast<unsigned>(c.green), static_cast<unsigned>(c.blue));
}

// The mask drops the top byte of the packed value and keeps the 24 colour bits: 0x01123456 gives
// 0x123456.
GdiColor KtkMapGdiColorOf(KtkColor* color) { return color ? (color->GetPacked() & 0xFFFFFF) : kGdiBlack; }

QColor KtkMapQColor(GdiColor color)
{
    return QColor(static_cast<int>(GdiRed(color)), static_cast<int>(GdiGreen(color)), static_cast<int>(GdiBlue(color)));
}

// The result is meant for KtkMapDrawEdge, where 0 matches no style and draws nothing.
int KtkMapEdgeOfFrame(int frame)
{
    switch (frame) {
    case 1:
        return KtkMapEdgeSunken;
    case 2:
        return KtkMapEdgeRaised;
    case 3:
        return KtkMapEdgeEtched;
    default:
        return 0;
    }
}

// The DC holds the address of a local brush while it fills, so the old brush must be selected
// again before this returns. Right and bottom are exclusive: {2, 3, 10, 8} fills 8 by 5 pixels.
void KtkMapFillRect(GdiDC& dc, const GdiRect& rect, GdiColor color)
{
    if (rect.IsEmpty())
        return;
    const GdiBrush brush = GdiBrush::Solid(color);
    const GdiBrush* old = dc.SelectBrush(&brush);
    dc.PatBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, kGdiPatCopy);
    dc.SelectBrush(old);
}

namespace {

// One ring: the top and left sides in one colour, the bottom and right sides in the other.
void drawRing(GdiDC& dc, const GdiRect& r, GdiColor topLeft, GdiColor bottomRight)
{
    if (r.IsEmpty())
        return;
    // The order settles the shared corners: the bottom and right strips come last, so the top
    // right and bottom left corners take the bottomRight colour. In a 4 by 4 ring 5 pixels keep
    // topLeft and 7 show bottomRight.
    KtkMapFillRect(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
    KtkMapFillRect(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    KtkMapFillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    KtkMapFillRect(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace

void KtkMapDrawEdge(GdiDC& dc, const GdiRect& rect, int edge)
{
    const GdiColor shadow = KtkMapSysGdiColor(KtkMapColorButtonShadow);
    const GdiColor highlight = KtkMapSysGdiColor(KtkMapColorButtonHighlight);
    const GdiColor dark = KtkMapSysGdiColor(KtkMapColor3dDarkShadow);
    const GdiColor light = KtkMapSysGdiColor(KtkMapColor3dLight);
    // One pixel smaller on each side; for a rectangle 2 pixels wide or high it is empty, and
    // drawRing then skips the second ring.
    const GdiRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    switch (edge) {
    case KtkMapEdgeSunken:
        drawRing(dc, rect, shadow, highlight);
        drawRing(dc, inner, dark, light);
        break;
    case KtkMapEdgeRaised:
        drawRing(dc, rect, light, dark);
        drawRing(dc, inner, highlight, shadow);
        break;
    // The inner ring swaps the outer ring's two colours, which makes the line look like a groove
    // instead of a step.
    case KtkMapEdgeEtched:
        drawRing(dc, rect, shadow, highlight);
        drawRing(dc, inner, highlight, shadow);
        break;
    default:
        break;
    }
}

// Works like KtkMapFillRect, with the same need to put the old brush back, but the caller's raster
// operation lets the pattern combine with the pixels already there.
void KtkMapPatBltHalftone(GdiDC& dc, const GdiRect& rect, std::uint32_t rop)
{
    static const std::uint8_t rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    if (rect.IsEmpty())
        return;
    const GdiBrush brush = GdiBrush::Pattern8x8(rows);
    const GdiBrush* old = dc.SelectBrush(&brush);
    dc.PatBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, rop);
    dc.SelectBrush(old);
}

void KtkMapDrawFocusRect(GdiDC& dc, const GdiRect& rect)
{
    // Alternate pixels of the frame's four sides are inverted.
    GdiSurface* surface = dc.Surface();
    // The pixels are changed through 32-bit rows, which a mono surface does not have.
    if (!surface || surface->IsMono())
        return;
    // The writes below bypass the DC, so nothing else keeps them inside the surface. A side that
    // is cut off is drawn along the surface's edge.
    const GdiRect r = rect.Intersect({0, 0, surface->Width(), surface->Height()});
    if (r.IsEmpty())
        return;
    auto invert = [&](int x, int y) {
        // The parity comes from surface coordinates, not from the rectangle's corner, so a second
        // call with the same rectangle hits the same pixels and restores them. The XOR leaves the
        // top byte alone.
        if (((x + y) & 1) == 0)
            surface->Row32(y)[x] ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // In a frame one row high top and bottom are the same row; inverting it twice would erase
        // it.
        if (r.bottom - 1 != r.top)
            invert(x, r.bottom - 1);
    }
    // The rows at both ends, corners included, are already done, so the sides run strictly between
    // them.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 != r.left)
            invert(r.right - 1, y);
    }
}

void KtkMapDrawTextLine(GdiDC& dc, const GdiRect& rect, const char* text, int length, int alignment, bool vcenter)
{
    if (!text)
        return;
    // A negative length means the whole text up to its terminating null.
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    const GdiSize extent = dc.TextExtent(text, length);
    int x = rect.left;
    if (alignment == 1)
        x = rect.right - extent.cx;
    else if (alignment == 2)
        x = rect.left + (rect.right - rect.left - extent.cx) / 2;
    const int y = vcenter ? rect.top + (rect.bottom - rect.top - extent.cy) / 2 : rect.top;
    KtkMapTextOutTop(dc, x, y, text, length);
}

void KtkMapTextOutTop(GdiDC& dc, int x, int y, const char* text, int length)
{
    // TextOut takes the baseline, so the ascent is added to the top: y 5 with an ascent of 12
    // draws at 17. Without a font nothing is added.
    dc.TextOut(x, y + (dc.Font() ? dc.Font()->Ascent() : 0), text, length);
}

QImage KtkMapImageOf(const GdiSurface& surface)
{
    // This image is made for one call; the canvas peer instead keeps one and marks the parts that
    // changed.
    KtkMapOpaqueImage copy;
    return copy.CopyOf(surface);
}

void KtkMapPaintWidget(QWidget* widget, GdiColor fill, const std::function<void(GdiDC& dc, GdiSurface& surface)>& paint)
{
    // A widget without width or height still gets a surface of one pixel that way, so paint has
    // something to draw into.
    auto surface = GdiSurface::Create(widget->width() > 0 ? widget->width() : 1, widget->height() > 0 ? widget->height() : 1, 32);
    if (!surface)
        return;
    surface->Fill(fill);
    GdiDC dc(surface.get());
    paint(dc, *surface);
    // The painter opens only after paint has finished. Qt allows painting on a widget only during
    // its paint event, so this function belongs inside one.
    QPainter(widget).drawImage(0, 0, KtkMapImageOf(*surface));
}

const GdiFont* KtkMapFontOf(KtkObjectBase* owner)
{
    KtkFont* font = owner ? owner->GetFont() : nullptr;
    return font ? font->GetFontHandle() : nullptr;
}

QFont KtkMapQtFont(const GdiFont* font)
{
    // Starting from the application's font keeps every property that is not set below.
    QFont result = QApplication::font();
    if (!font)
        return result;
    result.setFamily(QString::fromStdString(font->Spec().family));
    result.setPixelSize(font->Spec().pixelHeight);
    result.setBold(font->Spec().bold);
    result.setItalic(font->Spec().italic);
    return result;
}

QFont KtkMapQtFont(KtkObjectBase* owner) { return KtkMapQtFont(KtkMapFontOf(owner)); }

void KtkMapApplyControlColors(QWidget* widget, KtkObjectBase* owner)
{
    if (!widget || !owner)
        return;
    // Starting from the widget's own palette leaves the roles as they are when the owner has no
    // foreground or no background.
    QPalette palette = widget->palette();
    if (KtkColor* fg = owner->GetForeground()) {
        palette.setColor(QPalette::Text, KtkMapQColor(KtkMapGdiColorOf(fg)));
        palette.setColor(QPalette::WindowText, KtkMapQColor(KtkMapGdiColorOf(fg)));
        palette.setColor(QPalette::ButtonText, KtkMapQColor(KtkMapGdiColorOf(fg)));
    }
    if (KtkColor* bg = owner->GetBackground()) {
        palette.setColor(QPalette::Window, KtkMapQColor(KtkMapGdiColorOf(bg)));
        // QPalette::Base is not touched, so the field behind the text of edit controls and lists
        // keeps its colour.
        palette.setColor(QPalette::Button, KtkMapQColor(KtkMapGdiColorOf(bg)));
    }
    widget->setPalette(palette);
    widget->setFont(KtkMapQtFont(owner));
}
