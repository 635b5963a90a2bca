// The drawer's painting of one cell: its face or background, separator lines, bitmap, check box and text;
// the current-cell frame, the row marker, the check box and the cell buttons with their glyphs.
#include "toolkit/grid/ktk_grid_drawer.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_cell_set.h"
#include "toolkit/grid/ktk_grid_texts.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Colour channels run from 0 to 65535, so each one is mirrored in that range: 65535 becomes 0, and
// 49152 becomes 16383. Applying it twice gives the first colour back.
KtkColor inverted(const KtkColor& color)
{
    int r = 0, g = 0, b = 0;
    color.GetRGB(r, g, b);
    return KtkColor(65535 - r, 65535 - g, 65535 - b);
}

}  // namespace

// ---- the face of an unselectable header cell ----

void KtkGridDrawer::paintUnselectableFace(int column, int row, const CellBox& b, int look, int& bold,
                                          KtkColor*& textColor)
{
    const KtkGridColors& colors = KtkGridSharedColors();
    const KtkGridCell& cell = cellAt(column, row);
    const int x = b.x, y = b.y, w = b.w, h = b.h;
    // Corners of the inner bevel, counter-clockwise from the top left. They lie one pixel inside
    // the outer ring, which runs from x to x + w + 6. With x = 10 and w = 80 the bevel spans 11 to
    // 95 and the ring 10 to 96.
    KgeoPoint p1{x + 1, y + 1}, p2{x + 1, y + h + 5}, p3{x + w + 5, y + h + 5}, p4{x + w + 5, y + 1};
    int currentColumn = 0, currentRow = 0;
    grid_->GetCurrentCell(currentColumn, currentRow);
    // The row marker belongs to the outermost header column of the current row, for instance
    // column -2 when there are two header columns. It appears only while a selection mode is set.
    const bool markerCell = row == currentRow && column == -headerColumns() && cells().SelectionMode() != 0;
    // Look 1 draws a selected cell as if it were not selected; look 0 lets the flag show.
    const bool selected = (cell.flags & KtkGridSelected) && look == 0;
    widget_->ResetClip();
    setColor(colors.headerBackground);
    if (selected) {
        KtkColor pressed = inverted(*colors.headerBackground);
        setColor(&pressed);
        fill(x + 1, y + 1, x + w + 6, y + h + 6);
        // The dark line goes on the top and left and the light one on the bottom and right, which
        // makes the face look pressed in. The lit branch below uses the opposite order and looks
        // raised.
        setColor(colors.foreground);
        line(p1.x, p1.y, p4.x, p4.y);
        line(p1.x, p1.y, p2.x, p2.y);
        setColor(colors.topShadow);
        line(p3.x, p3.y, p4.x, p4.y);
        line(p3.x, p3.y, p2.x, p2.y);
        if (markerCell) {
            DrawRowMarker((p1.x + p3.x) / 2, (p1.y + p3.y) / 2, 1);
            // A bold value of -1 tells PaintCellContents that the arrow stands in for the text, so
            // it must end the drawing without going on to the bitmap or text.
            bold = -1;
            return;
        }
        bold = 1;
        const KgeoPoint ring[4] = {{x, y}, {x, y + h + 6}, {x + w + 6, y + h + 6}, {x + w + 6, y}};
        setColor(colors.bottomShadow);
        widget_->DrawPolygon(ring, 4);
        // The face is now the inverse of the header background, so the text takes the cell
        // background colour instead of the usual foreground.
        textColor = colors.cellBackground;
        return;
    }
    // Top left corner of the area that may be refilled later without damaging the border. With x =
    // 10 it is 13 for a lit cell, whose bevel is further in, and 12 otherwise.
    KgeoPoint q;
    // The fill uses the header background colour set before the selected branch, so no setColor
    // may come between them.
    if (cell.flags & KtkGridHeaderLit) {
        fill(x + 1, y + 1, x + w + 6, y + h + 6);
        setColor(colors.topShadow);
        line(p1.x, p1.y, p4.x, p4.y);
        line(p1.x, p1.y, p2.x, p2.y);
        setColor(colors.bottomShadow);
        line(p3.x, p3.y, p4.x, p4.y);
        line(p3.x, p3.y, p2.x, p2.y);
        bold = 1;
        setColor(colors.foreground);
        polyline({{x + 1, y + h + 6}, {x + w + 6, y + h + 6}, {x + w + 6, y + 1}});
        q = {p1.x + 2, p1.y + 2};
    } else {
        // Only the one-pixel ring is redrawn in the header background colour, which removes bevel
        // lines left from a lit state. The interior stays untouched until the look 1 or marker
        // fill further down.
        const KgeoPoint inner[4] = {p1, p2, p3, p4};
        widget_->DrawPolygon(inner, 4);
        setColor(colors.topShadow);
        // The highlight runs along the top for header columns and down the left for header rows. A
        // corner cell, negative in both directions, gets both lines.
        if (column < 0)
            line(p1.x, p1.y, p4.x + 1, p4.y);
        if (row < 0)
            line(p1.x, p1.y, p2.x, p2.y + 1);
        const KgeoPoint outer[4] = {{x, y}, {x, y + h + 6}, {x + w + 6, y + h + 6}, {x + w + 6, y}};
        setColor(colors.bottomShadow);
        widget_->DrawPolygon(outer, 4);
        q = {x + 2, y + 2};
    }
    // The area is wiped first so that text or an older marker does not show behind the arrow. The
    // centre is the middle of the bevel: for x = 10 and w = 80, (11 + 95) / 2 = 53.
    if (markerCell) {
        setColor(colors.headerBackground);
        fill(q.x, q.y, x + w + 6, y + h + 6);
        DrawRowMarker((x + 1 + x + w + 5) / 2, (y + 1 + y + h + 5) / 2, 0);
        bold = -1;
        return;
    }
    // Headers of the current row and column are set in bold. This depends on what the grid reports
    // as current at the moment of painting, not on the look argument.
    if (row == currentRow || column == currentColumn)
        bold = 1;
    // Look 1 means the old contents are still on the screen, so the interior must be cleared
    // before the text is drawn again, or bold and plain text would overlap.
    if (look == 1) {
        setColor(colors.headerBackground);
        fill(q.x, q.y, x + w + 6, y + h + 6);
    }
    textColor = colors.foreground;
}

// ---- one cell ----

void KtkGridDrawer::PaintCellContents(int column, int row, int x, int y, int look)
{
    const KtkGridCell cell = cellAt(column, row);
    // A covered cell has no picture of its own, and the cell being edited lies under its editor.
    // The return comes before BeginDraw, so the begin and end calls stay paired.
    if ((cell.flags & KtkGridCovered) || (editCell_.column == column && editCell_.row == row))
        return;
    const KtkGridColors& colors = KtkGridSharedColors();
    const CellBox box{x, y, width(column), height(row)};
    const int w = box.w, h = box.h;
    widget_->BeginDraw();
    int bold = (cell.flags & KtkGridBold) ? 1 : 0;
    KString text;
    cells().GetShownTextAt(text, column, row);
    KtkColor* textColor = colors.foreground;
    if (isUnselectableHeader(column, row)) {
        paintUnselectableFace(column, row, box, look, bold, textColor);
        if (bold < 0) {   // the row marker replaced the text
            widget_->EndDraw();
            return;
        }
    } else if ((cell.flags & KtkGridSelected) && look == 0) {
        // Header cells that can be selected get bold text while selected; body cells keep the
        // weight given by their own flag.
        if (column < 0 || row < 0)
            bold = 1;
        widget_->ResetClip();
        // Colours set on the cell itself win over the selection colours, for the background and
        // the text alike.
        setColor(cell.background ? cell.background : colors.bottomShadow);
        fill(x + 1, y + 1, x + w + 7, y + h + 7);
        textColor = cell.foreground ? cell.foreground : colors.cellBackground;
    } else {
        // The first match wins: own colour, marked, empty type, then the plain background for look
        // 1. A plain cell with look 0 yields null and is not filled, so its area must already hold
        // the right background. Use look 1 to paint over old contents.
        KtkColor* background = cell.background               ? cell.background
                               : (cell.flags & KtkGridMarked) ? colors.highlight
                               : cell.type == KtkGridEmpty    ? colors.emptyCell
                               : look == 1                    ? colors.cellBackground
                                                              : nullptr;
        if (background) {
            setColor(background);
            fill(x + 1, y + 1, x + w + 7, y + h + 7);
        }
        textColor = cell.foreground ? cell.foreground : (cell.flags & KtkGridDisabled) ? colors.gridLine : colors.foreground;
    }

    // Separator lines where a double line meets the cell.
    setColor(colors.foreground);
    // The two neighbours draw the line on different sides: firstColumn_ at its left edge, column
    // -1 near its right edge. With x = 10 and w = 80 that is 10 or 95. The rows below follow the
    // same pattern.
    if (lc() != 0 && column == firstColumn_)
        line(x, y, x, y + h + 7);
    else if (lc() != 0 && column == -1)
        line(x + w + 5, y, x + w + 5, y + h + 7);
    if (lr() != 0 && row == firstRow_)
        line(x, y, x + w + 7, y);
    else if (lr() != 0 && row == -1)
        line(x, y + h + 5, x + w + 7, y + h + 5);

    // This has to come after the separator lines, which left the foreground colour set.
    setColor(textColor);
    std::string ownFont;
    // The font is changed on the whole widget for the length of this cell, so the old
    // specification is copied into a string first and put back at the end. The qualified call
    // bypasses virtual dispatch, so an override of SetFontSpec in a derived class does not run.
    if (cell.fontSpec) {
        KtkFont* font = widget_->GetFont();
        ownFont = font ? font->GetSpec() : "";
        widget_->KtkWidgetExt::SetFontSpec(cell.fontSpec);
    }
    const int lh = lineHeight();
    int k = charWidth();
    // The width must come from the cell's own font, because drawCellText computes alignment and
    // cutting from k.
    if (cell.fontSpec) {
        KgeoPoint size{0, 0};
        KtkFont(cell.fontSpec).GetCharSize(size);
        k = size.x;
    }
    // Centres the block of lines vertically but never starts above y + 4. With y = 100, h = 40 and
    // a line height of 16, one line starts at (240 - 16) / 2 + 4 = 116. Three lines would give 100
    // and are held at 104, so the overflow is at the bottom.
    const int textY = std::max(y + 4, (h + 2 * y - lh * KtkGridLineCount(text.Text())) / 2 + 4);
    int textX = x + 4;
    int avail = w;
    const int half = lh / 2;
    widget_->SetClip(KgeoBox(x, y, x + w + 6, y + h + 6));
    // Keeps text and icons clear of the button, which buttonBoxOf makes 2 * half wide: a line
    // height of 17 gives half = 8 and takes 16 pixels. A swatch has its frame around the bitmap
    // instead, so it gives up no width.
    if ((cell.flags & KtkGridHasButton) && cell.bitmap != KtkGridSwatchBitmap)
        avail -= 2 * half;
    if (cell.bitmap != -1) {
        const int checkWidth = cells().GetCheckBoxWidth();
        // The check box height sets the vertical centring of every bitmap here, whatever the
        // bitmap's own height.
        const int iconY = (2 * y + h - cells().GetCheckBoxHeight()) / 2 + 4;
        KtkBitmap* bitmap = cells().GetBitmap(cell.bitmap);
        if (cell.bitmap == KtkGridSwatchBitmap) {
            // The swatch shows the cell's own foreground as its colour, so it is recoloured just
            // before each drawing.
            if (bitmap)
                bitmap->SetForeground(cell.foreground ? cell.foreground : colors.foreground);
            setColor((cell.flags & KtkGridSelected) && look == 0 ? colors.cellBackground : colors.foreground);
            // This must agree with the swatch frame in buttonBoxOf. With x = 10, w = 80 and half =
            // 8 the bitmap starts at 45 and the frame at 44, one pixel outside it.
            if (cell.type == KtkGridAction)
                textX = x + avail / 2 - half + 3;
        }
        // A bitmap without text is centred by itself. With text it stays at the left, and the text
        // is aligned in what remains.
        if (cell.alignment == KtkGridAlignCentre && text.Length() == 0)
            textX = x + avail / 2 - checkWidth / 2 + 3;
        if (bitmap)
            widget_->DrawBitmap(bitmap, {textX, iconY}, (cell.flags & KtkGridDisabled) ? 0 : 1);
        // The text moves over by one check box width and a pixel even if no bitmap was found, so
        // texts in a column stay lined up.
        textX += checkWidth + 1;
    }
    // A check cell shows its box and never its text. The box is 2 * half wide around the middle of
    // the free width: x = 10, avail = 80 and half = 8 place it from 45 to 61.
    if (cell.type == KtkGridCheck) {
        DrawCheckBox(x + avail / 2 + 3 - half, y + h / 2 + 3, half, (cell.flags & KtkGridChecked) ? 1 : 0,
                     (cell.flags & KtkGridDisabled) ? 0 : 1, (cell.flags & KtkGridIndeterminate) ? 1 : 0);
    } else if (text.Length() > 0 && !(cell.type == KtkGridAction && cell.bitmap == KtkGridSwatchBitmap)) {
        drawCellText(cell, box, textX, textY, avail, bold, text.Text(), k);
    }
    // The clip and the font are widget state shared with whatever is painted next, so both are
    // undone here. An empty saved specification is restored as null.
    widget_->ResetClip();
    if (cell.fontSpec)
        widget_->KtkWidgetExt::SetFontSpec(ownFont.empty() ? nullptr : ownFont.c_str());
    widget_->EndDraw();
}

// Places the text by its alignment; a single line too wide for the cell is cut at a whole character and
// marked with three dots.
void KtkGridDrawer::drawCellText(const KtkGridCell& cell, const CellBox& b, int textX, int textY, int avail, int bold,
                                 const char* text, int k)
{
    const int x = b.x;
    const int length = static_cast<int>(std::strlen(text));
    // Width is the longest line's character count times k, which treats the font as fixed-width.
    const int textWidth = KtkGridLongestLine(text, length) * k;
    // The std::max calls keep wide text from starting left of textX, where it would run over the
    // bitmap. Centred text 40 wide with x = 10 and avail = 80 starts at 54 - 20 = 34.
    int tx = textX;
    if (cell.alignment == KtkGridAlignRight)
        tx = std::max(textX, x + avail - textWidth);
    else if (cell.alignment == KtkGridAlignCentre)
        tx = std::max(textX, (avail + 2 * x + 8) / 2 - textWidth / 2);
    const bool singleLine = std::strchr(text, '\n') == nullptr;
    // Multi-line text is left to the clip box. The k <= 0 test also protects the division below.
    // With x = 10, avail = 80, tx = 14 and k = 8 the limit is 96: ten characters end at 94 and
    // fit, eleven end at 102 and are cut.
    if (!singleLine || k <= 0 || length * k + tx <= x + 6 + avail) {
        widget_->DrawText({tx, textY}, text, bold);
        return;
    }
    // One character's width is given up for the dots. In the same example 82 / 8 is 10, so 9 bytes
    // are kept and the dots start at 14 + 72 = 86.
    int kept = (x + 6 + avail - tx) / k - 1;
    // The count is in bytes, so the cut may fall inside a double-byte character. A lead byte at
    // the end is dropped rather than drawn without its second half.
    if (kept > 0 && KMbCharKind(text, kept - 1) == KMbKindLead)
        --kept;
    // In a cell too narrow for one character neither text nor dots are drawn.
    if (kept <= 0)
        return;
    const std::string cut(text, static_cast<std::size_t>(kept));
    const int dotY = textY + lineHeight() - 3;
    const KgeoPoint dots[3] = {{tx + kept * k, dotY}, {tx + kept * k + 2, dotY}, {tx + kept * k + 4, dotY}};
    widget_->DrawPoints(dots, 3);
    widget_->DrawText({tx, textY}, cut.c_str(), bold);
}

// ---- the current-cell frame ----

void KtkGridDrawer::DrawCurrentMarker(int column, int row, int on)
{
    // The order matters: cellAt is reached only for coordinates that IsValidCell has accepted. A
    // covered cell never carries the frame.
    if (column == KtkGridNoCell || row == KtkGridNoCell || column < lc() || row < lr() ||
        !grid_->IsValidCell(column, row) || (cellAt(column, row).flags & KtkGridCovered))
        return;
    const KtkGridColors& colors = KtkGridSharedColors();
    KgeoPoint origin, header;
    const bool visible = CellOrigin(column, row, origin) != 0;
    widget_->BeginDraw();
    // The row's headers are repainted even when the cell itself is scrolled out of view, as long
    // as column -1 of that row has a place on the screen.
    if (headerColumns() > 0 && (visible || CellOrigin(-1, row, header))) {
        for (int i = -headerColumns(); i < lc(); ++i) {
            KgeoPoint at;
            if (!CellOrigin(i, row, at))
                continue;
            // Turning the frame off uses look 1, which clears the header before redrawing it. The
            // face reads the current cell from the grid, so the header loses its bold text only if
            // the grid already reports another cell by then. Selected headers keep their look,
            // except the marker column, whose arrow may have to change.
            if (!(cellAt(i, row).flags & KtkGridSelected))
                PaintCellContents(i, row, at.x, at.y, on ? 0 : 1);
            else if (i == -headerColumns() && cells().SelectionMode() != 0)
                RepaintCellLook(i, row, 0);
        }
    }
    if (headerRows() > 0 && (visible || CellOrigin(column, -1, header))) {
        // The marker lies in a header column, so column headers need no special case for selected
        // cells.
        for (int j = -headerRows(); j < lr(); ++j) {
            KgeoPoint at;
            if (CellOrigin(column, j, at) && !(cellAt(column, j).flags & KtkGridSelected))
                PaintCellContents(column, j, at.x, at.y, on ? 0 : 1);
        }
    }
    if (visible) {
        const KtkGridCell& cell = cellAt(column, row);
        const int x = origin.x, y = origin.y, w = width(column), h = height(row);
        if (on) {
            // Two nested outlines make a frame two pixels thick. Empty and disabled cells get it
            // in the foreground colour instead of the focus colour.
            setColor(cell.type == KtkGridEmpty || (cell.flags & KtkGridDisabled) ? colors.foreground : colors.focus);
            outline(x, y, x + w + 6, y + h + 6);
            outline(x + 1, y + 1, x + w + 5, y + h + 5);
        } else {
            // The inner outline is erased with the colour the cell's area has, chosen in the same
            // order as when the cell is painted: own, selected, marked, empty, plain. The outer
            // outline becomes grid line again.
            setColor(cell.background                   ? cell.background
                     : (cell.flags & KtkGridSelected) ? colors.bottomShadow
                     : (cell.flags & KtkGridMarked)   ? colors.highlight
                     : cell.type == KtkGridEmpty      ? colors.emptyCell
                                                      : colors.cellBackground);
            outline(x + 1, y + 1, x + w + 5, y + h + 5);
            setColor(colors.gridLine);
            outline(x, y, x + w + 6, y + h + 6);
            // The separator lines that ran along the frame.
            if (column == firstColumn_ || (row >= lr() && column == lc() && lc() < 0)) {
                setColor(lc() != 0 && column >= 0 ? colors.foreground : colors.bottomShadow);
                line(x, y, x, y + h + 7);
            }
            if (row == firstRow_ || (column >= lc() && row == lr() && lr() < 0)) {
                setColor(lr() != 0 && row >= 0 ? colors.foreground : colors.bottomShadow);
                line(x, y, x + w + 7, y);
            }
            // Both erased outlines ran over the double line at the right of column -1, at x + w +
            // 5 and x + w + 6, so both strokes are put back. Row -1 gets the same along its bottom
            // edge.
            setColor(colors.foreground);
            if (lc() != 0 && column == -1) {
                line(x + w + 6, y, x + w + 6, y + h + 7);
                line(x + w + 5, y, x + w + 5, y + h + 7);
            }
            if (lr() != 0 && row == -1) {
                line(x, y + h + 6, x + w + 7, y + h + 6);
                line(x, y + h + 5, x + w + 7, y + h + 5);
            }
        }
    }
    widget_->EndDraw();
}

// Fills a triangle pointing right, ten pixels wide and high around the given centre. It does not
// open a drawing of its own, so it relies on the caller's BeginDraw, and it leaves its colour set.
void KtkGridDrawer::DrawRowMarker(int cx, int cy, int selected)
{
    setColor(selected ? KtkGridSharedColors().cellBackground : KtkGridSharedColors().foreground);
    const KgeoPoint arrow[3] = {{cx - 5, cy - 5}, {cx - 5, cy + 5}, {cx + 5, cy}};
    widget_->FillPolygon(arrow, 3);
}

// ---- the check box ----

void KtkGridDrawer::DrawCheckBox(int left, int cy, int half, int checked, int enabled, int indeterminate)
{
    const KtkGridColors& colors = KtkGridSharedColors();
    // For left = 45, cy = 103 and half = 8 the box runs from 45 to 61 across and from 95 to 111
    // down.
    const int right = left + 2 * half, top = cy - half, bottom = cy + half;
    widget_->ClearBox(KgeoBox(left, top, right, bottom));
    // Dark lines at the top and left and light ones at the bottom and right make the box look
    // sunken. A disabled box uses paler colours for the same strokes.
    setColor(enabled ? colors.bottomShadow : colors.gridLine);
    polyline({{right, top}, {left, top}, {left, bottom}});
    setColor(enabled ? colors.foreground : colors.gridLine);
    polyline({{right - 1, top + 1}, {left + 1, top + 1}, {left + 1, bottom - 1}});
    setColor(enabled ? colors.topShadow : colors.cellBackground);
    polyline({{right, top}, {right, bottom}, {left - 1, bottom}});
    setColor(enabled ? colors.headerBackground : colors.gridLine);
    polyline({{right - 1, top + 1}, {right - 1, bottom - 1}, {left, bottom - 1}});
    KtkColor* tick = nullptr;
    if (indeterminate) {
        setColor(colors.headerBackground);
        // Every second pixel is set, and odd columns start one pixel higher, which gives a
        // checkerboard. With bottom = 111 the first column has 109, 107 and so on, the next 108,
        // 106.
        for (int k = 0; left + 2 + k < right - 1; ++k) {
            const int v = k % 2 == 0 ? 2 : 3;
            for (int y = bottom - v; y > top + 1; y -= 2)
                widget_->DrawPoint({left + 2 + k, y});
        }
        // The indeterminate state wins over checked and always shows a tick, in a shadow colour on
        // top of the pattern.
        tick = colors.bottomShadow;
    } else if (checked) {
        tick = enabled ? colors.foreground : colors.gridLine;
    }
    if (tick) {
        setColor(tick);
        // The tick is built from short vertical strokes: four columns stepping down, then five
        // stepping up. The offsets are fixed, so it reaches left + 11 whatever half is.
        for (int i = 0; i <= 3; ++i)
            line(left + 3 + i, cy - 1 + i, left + 3 + i, cy + 2 + i);
        for (int j = 0; j <= 4; ++j)
            line(left + 7 + j, cy + 1 - j, left + 7 + j, cy + 4 - j);
    }
    setColor(colors.foreground);
}

// ---- cell buttons ----

bool KtkGridDrawer::buttonBoxOf(int column, int row, ButtonBox& box)
{
    KgeoPoint origin;
    // Without a position on the screen there is no box, and the caller's box is left unfilled.
    if (!CellOrigin(column, row, origin))
        return false;
    const KtkGridCell& cell = cellAt(column, row);
    const int x = origin.x, y = origin.y, w = width(column), h = height(row);
    const int half = lineHeight() / 2;
    // The middle of the cell's full height of h + 7 pixels: y = 100 and h = 20 give 227 / 2 = 113.
    const int cy = (h + 2 * y + 7) / 2;
    box.swatch = cell.type == KtkGridAction && cell.bitmap == KtkGridSwatchBitmap;
    if (box.swatch) {
        box.left = x + w / 2 - half + 2;
        box.right = box.left + cells().GetCheckBoxWidth() + 1;
        box.top = cy - cells().GetCheckBoxHeight() / 2 - 1;
        box.bottom = cy + cells().GetCheckBoxHeight() / 2 + 1;
    } else {
        // An ordinary button sits against the right edge, just inside the frame. With x = 10, w =
        // 80 and half = 8 it runs from 78 to 94, the strip PaintCellContents kept free of text.
        box.right = x + w + 4;
        box.left = box.right - 2 * half;
        box.top = cy - half - 1;
        box.bottom = cy + half + 1;
    }
    return true;
}

// Gives the colour that hides a button again, so its choices have to follow those made when the
// cell is painted. The pointer is borrowed and must not be freed.
KtkColor* KtkGridDrawer::cellBackgroundFor(const KtkGridCell& cell, bool unselectableHeader) const
{
    const KtkGridColors& colors = KtkGridSharedColors();
    if (cell.background)
        return cell.background;
    if (unselectableHeader) {
        if (cell.flags & KtkGridSelected) {
            // The inverted colour exists nowhere else, so it is static to outlive the call. It is
            // computed anew each time and shared, so use the pointer before the next call.
            static KtkColor pressed;
            pressed = inverted(*colors.headerBackground);
            return &pressed;
        }
        return (cell.flags & KtkGridMarked) ? colors.highlight : colors.headerBackground;
    }
    if (cell.flags & KtkGridSelected)
        return colors.bottomShadow;
    return (cell.flags & KtkGridMarked) ? colors.highlight : colors.cellBackground;
}

// When erasing, the arguments are ignored and the cell in buttonCell_ is used. This method does
// not update buttonCell_ itself, so the caller has to keep it in step with the button that is
// showing.
void KtkGridDrawer::DrawCellButton(int column, int row, int erase)
{
    if (erase) {
        column = buttonCell_.column;
        row = buttonCell_.row;
    }
    // While a cell is edited its editor covers the button area, so nothing is drawn there.
    if (column == KtkGridNoCell || row == KtkGridNoCell || !grid_->IsValidCell(column, row) ||
        (editCell_.column == column && editCell_.row == row))
        return;
    const KtkGridCell& cell = cellAt(column, row);
    if ((cell.flags & (KtkGridCovered | KtkGridDisabled)) || !(cell.flags & KtkGridHasButton))
        return;
    ButtonBox b;
    if (!buttonBoxOf(column, row, b))
        return;
    const KtkGridColors& colors = KtkGridSharedColors();
    widget_->BeginDraw();
    if (erase) {
        setColor(cellBackgroundFor(cell, isUnselectableHeader(column, row)));
        // For a swatch only the frame is painted over, so the bitmap inside survives. An ordinary
        // button has nothing beneath it to keep, and its whole area is filled.
        if (b.swatch) {
            polyline({{b.right, b.top}, {b.left, b.top}, {b.left, b.bottom + 1}});
            polyline({{b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}});
        } else {
            fill(b.left, b.top, b.right + 2, b.bottom + 2);
        }
    } else if (b.swatch) {
        setColor(colors.gridLine);
        polyline({{b.right, b.top}, {b.left, b.top}, {b.left, b.bottom + 1}});
        setColor(colors.foreground);
        polyline({{b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}});
    } else {
        // Painted from the outside in: border, face, bevel, then the glyph, since the face fill
        // would cover anything drawn before it.
        setColor(colors.foreground);
        outline(b.left, b.top, b.right, b.bottom);
        setColor(colors.headerBackground);
        fill(b.left + 1, b.top + 1, b.right + 1, b.bottom + 1);
        setColor(colors.topShadow);
        polyline({{b.right - 1, b.top + 1}, {b.left + 1, b.top + 1}, {b.left + 1, b.bottom - 1}});
        setColor(colors.bottomShadow);
        polyline({{b.right - 1, b.top + 1}, {b.right - 1, b.bottom - 1}, {b.left + 1, b.bottom - 1}});
        // drawButtonGlyph sets no colour and uses the one that is current.
        setColor(colors.foreground);
        drawButtonGlyph(cell, (b.left + b.right) / 2, (b.top + b.bottom) / 2, b.bottom);
    }
    widget_->EndDraw();
}

// The cell type decides first and the input kind only for the remaining types. Offsets are fixed
// in pixels from the centre, so glyphs do not grow with the button.
void KtkGridDrawer::drawButtonGlyph(const KtkGridCell& cell, int bx, int by, int bottom)
{
    auto point = [this](int x, int y) { widget_->DrawPoint({x, y}); };
    if (cell.type == KtkGridList || cell.type == KtkGridEditableList) {
        // A triangle pointing down: each row is two pixels shorter than the one above and ends in
        // a single point.
        line(bx - 3, by - 1, bx + 4, by - 1);
        line(bx - 2, by, bx + 3, by);
        line(bx - 1, by + 1, bx + 2, by + 1);
        point(bx, by + 2);
    } else if (cell.type == KtkGridOption) {
        line(bx - 2, by - 4, bx + 3, by - 4);
        line(bx - 3, by - 3, bx - 1, by - 3);
        line(bx - 5, by - 1, bx, by - 1);
        line(bx - 4, by, bx - 1, by);
        line(bx + 2, by, bx + 5, by);
        line(bx + 1, by + 1, bx + 6, by + 1);
        line(bx + 2, by + 3, bx + 4, by + 3);
        line(bx - 2, by + 4, bx + 3, by + 4);
        for (const KgeoPoint& p : {KgeoPoint{bx + 3, by - 3}, KgeoPoint{bx - 3, by - 2}, KgeoPoint{bx + 3, by - 1},
                                   KgeoPoint{bx - 3, by + 1}, KgeoPoint{bx + 3, by + 2}, KgeoPoint{bx - 3, by + 3}})
            point(p.x, p.y);
    } else if (cell.inputKind == KtkGridAnyText) {
        // Three dots of two by two pixels, measured from the bottom edge of the button rather than
        // from its centre.
        for (int dy = 0; dy <= 1; ++dy) {
            for (int dx : {-4, 0, 4}) {
                point(bx + dx, bottom - 5 + dy);
                point(bx + dx + 1, bottom - 5 + dy);
            }
        }
    } else {
        // The fallback glyph is a framed box with a bar near the top and a three by three grid of
        // points, like a small keypad.
        polyline({{bx - 4, by + 5}, {bx - 4, by - 5}, {bx + 4, by - 5}});
        polyline({{bx - 4, by + 5}, {bx + 4, by + 5}, {bx + 4, by - 6}});
        line(bx - 3, by - 3, bx + 4, by - 3);
        for (int gx : {bx - 2, bx, bx + 2}) {
            for (int gy : {by - 1, by + 1, by + 3})
                point(gx, gy);
        }
    }
}

// Here x is the left edge of a span that is centred by width, while y is already the vertical
// centre. With x = 10, width = 20 and half = 6 the down arrow spans 14 to 26 and y - 3 to y + 3.
// Unknown shapes become a square.
void KtkGridDrawer::DrawArrowGlyph(int x, int y, int width, int half, int shape, int selected, KtkColor* colour)
{
    const KtkGridColors& colors = KtkGridSharedColors();
    const int cx = x + width / 2, cy = y;
    KgeoPoint points[4];
    int count = 4;
    switch (shape) {
    case 2:   // down arrow
        points[0] = {cx - half, cy - half / 2};
        points[1] = {cx + half, cy - half / 2};
        points[2] = {cx, cy + half / 2};
        count = 3;
        break;
    case 5:   // left arrow
        points[0] = {cx + half / 2, cy - half};
        points[1] = {cx + half / 2, cy + half};
        points[2] = {cx - half / 2, cy};
        count = 3;
        break;
    case 4:   // diamond
        points[0] = {cx, cy - half};
        points[1] = {cx + half, cy};
        points[2] = {cx, cy + half};
        points[3] = {cx - half, cy};
        break;
    default:
        points[0] = {cx - half, cy - half};
        points[1] = {cx + half, cy - half};
        points[2] = {cx + half, cy + half};
        points[3] = {cx - half, cy + half};
        break;
    }
    widget_->BeginDraw();
    // A colour passed in overrides the choice by selection; the outline is drawn in the foreground
    // colour either way.
    setColor(colour ? colour : selected ? colors.cellBackground : colors.foreground);
    widget_->FillPolygon(points, count);
    setColor(colors.foreground);
    widget_->DrawPolygon(points, count);
    widget_->EndDraw();
}
