// The colour chooser's swatch field: painting, the selection frame, and the hover, press and release looks.
#include "viewer/control/kcsel_swatches.h"

#include "graphics/kgr_color_resource.h"

namespace {

// Draws the palette as a field of cells through a KCselPainter and tracks three of them: the
// selected, the hovered and the pressed cell. CellAt turns mouse positions into indexes; index i
// sits at column i % kColumns, row i / kColumns. Paint must run before the mouse methods, because
// it sets background_, the colour that erases old frames. Those methods erase by redrawing a
// cell's frames in that colour, then draw the selection again so that its red frame stays whole.
constexpr int kRows = KCselSwatches::kCells / KCselSwatches::kColumns;

// A grow of 1 widens the box by one pixel on each side, -1 shrinks it likewise.
KCselRect cellBox(int column, int row, int grow)
{
    const int x = KCselSwatches::kCellWidth * column;
    const int y = KCselSwatches::kCellHeight * row;
    return {x - grow, y - grow, x + KCselSwatches::kCellWidth + grow, y + KCselSwatches::kCellHeight + grow};
}

} // namespace

KCselSwatches::KCselSwatches(const KgrColorResource& palette, KCselPainter& painter, const KtkColor& dark,
                             const KtkColor& bright)
    : palette_(palette), painter_(painter), dark_(dark), bright_(bright)
{
}

int KCselSwatches::CellAt(int x, int y)
{
    // Division truncates toward zero, so without this test x = -3 would count as column 0.
    if (x < 0 || y < 0)
        return -1;
    const int column = x / kCellWidth;
    const int row = y / kCellHeight;
    // Past the last column the index would wrap into the next row.
    if (column >= kColumns || row >= kRows)
        return -1;
    return column + kColumns * row;
}

bool KCselSwatches::Paint(const KtkColor& areaBackground)
{
    const bool first = !painted_;
    if (first) {
        int r = 0;
        int g = 0;
        int b = 0;
        areaBackground.GetRGB(r, g, b);
        // Two thirds of the area's own colour: 65535 becomes 43690. It is computed once, so
        // erasing uses the same colour as the ground.
        background_.SetRGB(static_cast<int>(static_cast<unsigned>(r) * 4 / 6),
                           static_cast<int>(static_cast<unsigned>(g) * 4 / 6),
                           static_cast<int>(static_cast<unsigned>(b) * 4 / 6));
        painter_.SetBackground(background_);
        painted_ = true;
    }
    painter_.Clear();
    painter_.SetForeground(KtkColor("black"));
    for (int i = 0; i < kCells; ++i) {
        int r = 0;
        int g = 0;
        int b = 0;
        if (!palette_.GetRGB(i, &r, &g, &b))
            break;
        painter_.SetForeground(KtkColor(r, g, b));
        const KCselRect box = cellBox(i % kColumns, i / kColumns, 0);
        // Starting two pixels in leaves the left and top edges free for frames and bevel lines.
        painter_.FillRectangle({box.x1 + 2, box.y1 + 2, box.x2, box.y2});
    }
    drawSelection();
    return first;
}

void KCselSwatches::outlineFrames(int column, int row, const KtkColor& color)
{
    painter_.SetForeground(color);
    for (int grow : {0, -1, 1})
        painter_.DrawRectangle(cellBox(column, row, grow));
}

void KCselSwatches::drawSelection()
{
    if (selected_ == -1)
        return;
    // The limit is stored, not just drawn: with 152 cells a selection of 200 becomes 151.
    if (selected_ > kCells - 1)
        selected_ = kCells - 1;
    outlineFrames(selected_ % kColumns, selected_ / kColumns, KtkColor("red"));
    painter_.SetForeground(background_);
}

void KCselSwatches::drawLook(int column, int row, const KtkColor& boxes, const KtkColor& bevel)
{
    painter_.SetForeground(boxes);
    painter_.DrawRectangle(cellBox(column, row, 0));
    painter_.DrawRectangle(cellBox(column, row, -1));
    painter_.SetForeground(KtkColor("black"));
    painter_.DrawRectangle(cellBox(column, row, 1));
    painter_.SetForeground(bevel);
    const int x = kCellWidth * column;
    const int y = kCellHeight * row;
    // These four lines lie along the top and left edges only; swapping the two colours turns the
    // raised look into the sunken one.
    painter_.DrawLine(x, y, x + 24, y + 1);
    painter_.DrawLine(x, y + 1, x + 25, y);
    painter_.DrawLine(x, y, x, y + 19);
    painter_.DrawLine(x + 1, y, x + 1, y + 18);
}

void KCselSwatches::drawRaised(int column, int row)
{
    drawLook(column, row, dark_, bright_);
}

void KCselSwatches::drawSunken(int column, int row)
{
    drawLook(column, row, bright_, dark_);
}

void KCselSwatches::Hover(int x, int y)
{
    const int index = CellAt(x, y);
    if (index < 0) {
        Leave();
        return;
    }
    const int column = index % kColumns;
    const int row = index / kColumns;
    // Motion inside the same cell draws nothing.
    if (column == hoverColumn_ && row == hoverRow_)
        return;
    if (hoverRow_ != -1)
        outlineFrames(hoverColumn_, hoverRow_, background_);
    hoverColumn_ = column;
    hoverRow_ = row;
    drawRaised(column, row);
    // Frames reach one pixel into the neighbouring cells, so erasing or raising a cell can cut the
    // selection's frame; it is therefore drawn last.
    drawSelection();
}

void KCselSwatches::eraseHover()
{
    if (hoverRow_ != -1)
        outlineFrames(hoverColumn_, hoverRow_, background_);
    // Forgetting the cell lets the next Hover over it draw the raised look again.
    hoverColumn_ = -1;
    hoverRow_ = -1;
    drawSelection();
}

void KCselSwatches::Leave()
{
    eraseHover();
}

void KCselSwatches::Press(int x, int y)
{
    pressed_ = CellAt(x, y);
    if (pressed_ >= 0)
        drawSunken(pressed_ % kColumns, pressed_ / kColumns);
}

void KCselSwatches::Release(int x, int y)
{
    const int index = CellAt(x, y);
    // Pressing cell 10 and releasing on 11 chooses nothing and keeps the old selection.
    if (index < 0 || index != pressed_) {
        pressed_ = -1;
        return;
    }
    if (selected_ == -1) {
        selected_ = index;
        drawSelection();
        return;
    }
    // The old selection's cell is erased as a hover cell would be, which then draws the new selection.
    hoverColumn_ = selected_ % kColumns;
    hoverRow_ = selected_ / kColumns;
    // Must be set before eraseHover, whose closing drawSelection frames the new cell.
    selected_ = index;
    eraseHover();
}
