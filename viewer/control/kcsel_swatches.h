// KCselSwatches: the field of colour swatches of the colour chooser: the board palette's colours in cells of
// 24 by 18 pixels, 8 to a row, 19 rows (152 cells); the chosen cell framed in red; the cell under the
// pointer drawn raised; a cell pressed drawn sunken. A cell is chosen by pressing and releasing the button
// on it; releasing over another cell chooses nothing.
//
// Cell i lies in column i mod 8 and row i / 8; its box runs from (24 x column, 18 x row) to 24 and 18
// pixels further. Three frames belong to a cell: the box itself, the inner box (1 in) and the outer box
// (1 out). The field draws through a KCselPainter (the drawing widget of the chooser's page).
#pragma once

#include "toolkit/ktk_color.h"

class KgrColorResource;

struct KCselRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class KCselPainter {
public:
    virtual ~KCselPainter() = default;
    virtual void SetForeground(const KtkColor& color) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRectangle(const KCselRect& box) = 0;   // outline
    virtual void FillRectangle(const KCselRect& box) = 0;   // no outline
    virtual void Clear() = 0;                                // the whole area in its background colour
    virtual void SetBackground(const KtkColor& color) = 0;   // the area's background colour from now on
};

class KCselSwatches {
public:
    static constexpr int kCellWidth = 24;
    static constexpr int kCellHeight = 18;
    static constexpr int kColumns = 8;
    static constexpr int kCells = 152;

    // The style colours of the area: dark and bright give the raised and sunken looks.
    KCselSwatches(const KgrColorResource& palette, KCselPainter& painter, const KtkColor& dark,
                  const KtkColor& bright);

    // Paints the field. The first paint makes the colour behind the swatches from the area's background
    // (each component times 4 / 6), gives it to the area and answers true.
    bool Paint(const KtkColor& areaBackground);
    // The pointer moved to (x, y) over the field, or left it.
    void Hover(int x, int y);
    void Leave();
    void Press(int x, int y);
    void Release(int x, int y);

    // The chosen colour index, -1 for none.
    int Selected() const { return selected_; }
    void SetSelected(int index) { selected_ = index; }
    const KtkColor& SwatchBackground() const { return background_; }
    // The cell index under a point of the field, -1 outside it.
    static int CellAt(int x, int y);

private:
    void drawSelection();
    void outlineFrames(int column, int row, const KtkColor& color);
    void drawRaised(int column, int row);
    void drawSunken(int column, int row);
    void drawLook(int column, int row, const KtkColor& boxes, const KtkColor& bevel);
    void eraseHover();

    const KgrColorResource& palette_;
    KCselPainter& painter_;
    KtkColor dark_;
    KtkColor bright_;
    KtkColor background_;
    bool painted_ = false;
    int hoverColumn_ = -1;
    int hoverRow_ = -1;
    int selected_ = -1;
    int pressed_ = -1;
};
