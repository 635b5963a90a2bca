// Pictures drawn with QPainter: folders, components, nets, footprints, pins and board assemblies.
#include "viewer/container/vc_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws the icons by code on a grid of 16 units and hands them out by icon number or by tree
// index. ViewerIcon opens a painter on a transparent pixmap and lets the drawing function chosen
// by the number paint on it; ViewerTreeImage keeps twelve of the results for reuse. The drawing
// functions do not restore the pen and brush, so a shape added to one of them takes on the
// settings left by the shape before it.
void drawFolder(QPainter& p, const QColor& mark)
{
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(245, 205, 90));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 6, 2);
    // Without a pen the mark covers exactly 5 x 5 pixels; an outline would make it one pixel
    // larger each way.
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRect(6, 7, 5, 5);
}

void drawComponent(QPainter& p, const QColor& body)
{
    p.setPen(QColor(60, 60, 60));
    // Three legs on each side, at x = 4, 7 and 10. The body is painted afterwards and covers their
    // inner ends at y = 3 and y = 12.
    for (int x = 4; x <= 11; x += 3) {
        p.drawLine(x, 1, x, 3);
        p.drawLine(x, 12, x, 14);
    }
    p.setBrush(body);
    p.drawRect(2, 3, 11, 9);
}

void drawNet(QPainter& p)
{
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(1, 12, 6, 4);
    p.drawLine(6, 4, 10, 10);
    p.drawLine(10, 10, 14, 3);
}

void drawFootprint(QPainter& p)
{
    p.setPen(QColor(120, 80, 20));
    p.setBrush(QColor(230, 170, 60));
    p.drawRect(1, 5, 5, 6);
    p.drawRect(9, 5, 5, 6);
    p.setPen(QColor(90, 90, 90));
    // The outline is drawn last and encloses both pads, so it must not be filled or it would hide
    // them.
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 2, 15, 12);
}

void drawPin(QPainter& p)
{
    p.setPen(QColor(120, 80, 20));
    p.setBrush(QColor(230, 170, 60));
    p.drawEllipse(4, 4, 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(6, 6, 4, 4);
}

void drawBoard(QPainter& p, bool panel)
{
    p.setPen(QColor(20, 90, 40));
    p.setBrush(QColor(60, 160, 80));
    if (panel) {
        p.drawRect(0, 0, 9, 9);
        p.drawRect(6, 6, 9, 9);
    } else {
        p.drawRect(1, 2, 13, 11);
        p.setPen(QColor(230, 200, 80));
        p.drawLine(3, 7, 12, 7);
    }
}

void drawExecute(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(2, 2, 8, 8);
    p.drawLine(9, 9, 14, 14);
}

void drawSign(QPainter& p, bool plus)
{
    p.setPen(QPen(plus ? QColor(30, 120, 30) : QColor(180, 30, 30), 3));
    if (plus) {
        p.drawLine(8, 2, 8, 14);
        p.drawLine(2, 8, 14, 8);
    } else {
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
    }
}

void drawFrameIcon(QPainter& p)
{
    // The pixmap of icon 128 is 32 x 32, so doubling the scale lets the 16-unit board drawing fill
    // it.
    p.scale(2, 2);
    drawBoard(p, false);
    p.setPen(QPen(QColor(250, 250, 250), 1));
    p.drawEllipse(8, 8, 6, 6);
}

} // namespace

QIcon ViewerIcon(std::uint32_t id)
{
    const int size = id == 128 ? 32 : 16;
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents. After this fill, an unknown id gives a blank 16 x 16
    // icon, not a null one.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (id) {
    case 128: drawFrameIcon(p); break;
    case 131: drawFolder(p, QColor(60, 60, 60)); break;     // Parts
    case 132: drawFolder(p, QColor(200, 40, 40)); break;    // Nets
    case 133: drawComponent(p, QColor(70, 170, 70)); break; // placed (state 1)
    case 134: drawComponent(p, QColor(200, 200, 200)); break; // not placed
    case 135: drawNet(p); break;
    case 136: drawComponent(p, QColor(70, 110, 200)); break;  // placed (other states)
    case 137: drawFolder(p, QColor(230, 170, 60)); break;   // Footprints
    case 138: drawFootprint(p); break;
    case 139: drawPin(p); break;
    case 144: drawFolder(p, QColor(60, 160, 80)); break;    // Board assembly
    case 145: drawBoard(p, false); break;
    case 146: drawBoard(p, true); break;
    case 148: drawSign(p, true); break;
    case 149: drawSign(p, false); break;
    case 150: drawExecute(p); break;
    default: break;
    }
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

QIcon ViewerTreeImage(int index)
{
    // Drawn once: a tree of a large board shares these twelve among its items. Kept to the end of the
    // process (never destroyed after the application that their pixmaps belong to).
    static const QIcon* const images = new QIcon[12]{
        ViewerIcon(131), ViewerIcon(132), ViewerIcon(133), ViewerIcon(136), ViewerIcon(134), ViewerIcon(135),
        ViewerIcon(137), ViewerIcon(138), ViewerIcon(139), ViewerIcon(144), ViewerIcon(145), ViewerIcon(146)};
    // An index outside 0 to 11 gives a null icon.
    return index >= 0 && index < 12 ? images[index] : QIcon();
}
