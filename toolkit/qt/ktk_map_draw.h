// Painting helpers of the peers that draw themselves (panel frames and titles, splitters, labels, the
// progress bar, owner-drawn list items, pictures over buttons, floating-frame captions). A paint draws
// with platform/gdi into a raster surface of the widget's size, which the widget then shows, so that what
// the toolkit measures with its raster fonts is what it draws. Here too: the window system's system
// colours and edge styles, single-line text in a rectangle, the Qt font of a toolkit font for the peers
// that are Qt controls, and the colours a control takes inside a panel.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <functional>

class GdiDC;
class GdiFont;
class GdiSurface;
class KtkColor;
class KtkObjectBase;
class QWidget;

// System colour indices as the window system numbers them (KtkMapSystemColor has 0..20).
enum KtkMapSysColor : int {
    KtkMapColorMenu = 4,
    KtkMapColorWindow = 5,
    KtkMapColorHighlight = 13,
    KtkMapColorButtonFace = 15,
    KtkMapColorButtonShadow = 16,
    KtkMapColorGrayText = 17,
    KtkMapColorButtonText = 18,
    KtkMapColorButtonHighlight = 20,
    KtkMapColor3dDarkShadow = 21,
    KtkMapColor3dLight = 22,
};
GdiColor KtkMapSysGdiColor(int index);

// A toolkit colour (its packed palette value) as a raster colour; black for null.
GdiColor KtkMapGdiColorOf(KtkColor* color);
QColor KtkMapQColor(GdiColor color);

// Edge styles: each is two rings of one pixel, outer then inner.
enum KtkMapEdge : int { KtkMapEdgeRaised = 5, KtkMapEdgeEtched = 6, KtkMapEdgeSunken = 10 };
// The edge of a frame or border code: 1 sunken, 2 raised, 3 etched; 0 for every other code.
int KtkMapEdgeOfFrame(int frame);
// Draws the edge around the rectangle ([left, right) x [top, bottom)), all four sides.
void KtkMapDrawEdge(GdiDC& dc, const GdiRect& rect, int edge);
void KtkMapFillRect(GdiDC& dc, const GdiRect& rect, GdiColor color);
// The dotted focus frame, drawn by inverting (drawn twice it is gone).
void KtkMapDrawFocusRect(GdiDC& dc, const GdiRect& rect);
// Fills the rectangle with the halftone pattern (alternate pixels) combined by a ternary raster operation,
// in the DC's text and background colours.
void KtkMapPatBltHalftone(GdiDC& dc, const GdiRect& rect, std::uint32_t rop);

// Text whose top (not its baseline) is at y, in the DC's font.
void KtkMapTextOutTop(GdiDC& dc, int x, int y, const char* text, int length);
// One line of text in a rectangle with the DC's font and text colour: horizontal alignment 0 left, 1 right,
// 2 centre; vertically centred when vcenter, else at the top. No prefix characters, no clipping.
void KtkMapDrawTextLine(GdiDC& dc, const GdiRect& rect, const char* text, int length, int alignment, bool vcenter);

// The picture of a surface as a Qt image (a copy).
QImage KtkMapImageOf(const GdiSurface& surface);
// Paints the widget: a surface of its size filled with the colour is handed to paint, then shown.
void KtkMapPaintWidget(QWidget* widget, GdiColor fill, const std::function<void(GdiDC& dc, GdiSurface& surface)>& paint);

// The Qt font of an object's font (the family, pixel size, weight and slant of its raster font); the
// application's font when it has none.
QFont KtkMapQtFont(KtkObjectBase* owner);
QFont KtkMapQtFont(const GdiFont* font);
// The raster font of an object's font, null when it has none.
const GdiFont* KtkMapFontOf(KtkObjectBase* owner);
// A control inside a panel takes the owner's colours: text in its foreground colour on its background.
void KtkMapApplyControlColors(QWidget* widget, KtkObjectBase* owner);
