// KtkGridDrawer: where every cell of a grid lies on its widget, and everything that paints, scrolls,
// hit-tests, navigates, edits in place and fills by dragging. Every grid owns one; it paints through the
// drawing widget's primitives (ktk_widget_ext.h) and keeps the grid's whole interaction state.
//
// Layout: columns left to right in view order, header columns -H .. -1, then the data columns from
// firstColumn on (those left of it are scrolled away); rows likewise. A column of width w takes w + 6
// pixels, a row of height h takes h + 6; the first starts at 0. Cell (c, r) at origin (x, y) has its grid
// lines at x and y and its inside from x + 1 to x + w + 5. A cell left of the header column limit Lc or
// above the header row limit Lr is an unselectable header cell, drawn as a raised face.
//
// Interaction state: the hover zone under the pointer (0 selectable area, 1 header area, 2 column border,
// 3 row border), a resize from its press to its release (resizeOrigin set), a held cell button, a
// selection gesture (anchor .. dragEnd), the open in-place editor (editor, editCell) and the fill mode
// (2 normal, 0 horizontal fill, 1 vertical fill). The drawer owns nothing but the editor it opened.
//
// The painting is in ktk_grid_drawer.cpp and ktk_grid_drawer_cells.cpp, scrolling and navigation in
// ktk_grid_drawer_scroll.cpp, the mouse in ktk_grid_drawer_mouse.cpp, editing in
// ktk_grid_drawer_edit.cpp and drag filling in ktk_grid_drawer_fill.cpp.
#pragma once

#include "foundation/kgeo_point.h"
#include "toolkit/grid/ktk_grid_cell.h"

#include <initializer_list>

class KtkColor;
class KtkGrid;
class KtkGridBase;
class KtkGridCellSet;
class KtkGridSeries;
class KtkWidgetBase;

// The colours all grids share, made by the first drawer.
struct KtkGridColors {
    KtkColor* gridLine;          // "gray80"
    KtkColor* foreground;        // session "DefaultForeground"
    KtkColor* cellBackground;    // the first widget's background
    KtkColor* headerBackground;  // session "DefaultBackground"
    KtkColor* topShadow;
    KtkColor* bottomShadow;
    KtkColor* focus;             // the first widget's focus colour
    KtkColor* emptyCell;         // "Gray90"
    KtkColor* highlight;         // "lightblue"
};
const KtkGridColors& KtkGridSharedColors();

struct KtkGridCellPos {
    int column = KtkGridNoCell;
    int row = KtkGridNoCell;
    bool IsSet() const { return column != KtkGridNoCell; }
    bool operator==(const KtkGridCellPos&) const = default;
};

class KtkGridDrawer {
public:
    enum Mode : int { HorizontalFill = 0, VerticalFill = 1, Normal = 2 };
    enum Zone : int { SelectableArea = 0, HeaderArea = 1, ColumnBorder = 2, RowBorder = 3 };

    explicit KtkGridDrawer(KtkGrid* grid);
    virtual ~KtkGridDrawer();
    KtkGridDrawer(const KtkGridDrawer&) = delete;
    KtkGridDrawer& operator=(const KtkGridDrawer&) = delete;

    // ---- painting ----
    // Repaints the area (x2 or y2 -1: the client's right or bottom edge) and updates both scroll bars.
    void PaintArea(const KgeoPoint& client, int x1, int y1, int x2, int y2);
    void PaintCell(int column, int row);
    // Repaints a visible cell's contents over its current background; look 1 is the unselected look.
    void RepaintCellLook(int column, int row, int unselectedLook);
    void RepaintColumn(int column);
    void RepaintRow(int row);
    void RepaintHeaders(int columns, int rows);
    void RepaintSelectedCells();
    void DrawCurrentMarker(int column, int row, int on);
    void DrawCellButton(int column, int row, int erase);
    void PlaceAttachedWidgets();
    void PaintHeaderBackground(int boundaryX, int boundaryY, int right, int bottom);
    void DrawGridLines(int right, int bottom, int x1, int y1);
    void PaintCells(int right, int bottom, int x1, int y1);
    void PaintCellContents(int column, int row, int x, int y, int unselectedLook);
    void DrawRowMarker(int cx, int cy, int selected);
    void DrawCheckBox(int left, int cy, int half, int checked, int enabled, int indeterminate);
    // A small down arrow (shape 2), left arrow (5), diamond (4) or box (other shapes).
    void DrawArrowGlyph(int x, int y, int width, int half, int shape, int selected, KtkColor* colour);

    // ---- geometry, scrolling, selection helpers, navigation ----
    int CellOrigin(int column, int row, KgeoPoint& origin);
    int HitTest(const KgeoPoint& p, int& column, int& row);
    // axis 1 columns, else rows.
    void ScrollTo(int axis, int position);
    void ScrollToColumn(int column);
    void ScrollToRow(int row);
    void AutoScroll(const KgeoPoint& p, int horizontal, int vertical);
    void SelectColumn(int column, int setCurrent, int clear, int moveCurrent);
    void SelectRow(int row, int setCurrent, int clear, int moveCurrent);
    void ExtendSelectionTo(int column, int row);
    // key: the special code 13 (Up) .. 16 (Right).
    void MoveCurrent(int key, int state);

    // ---- mouse ----
    int HitZone(const KgeoPoint& p);
    void UpdateHoverZone(const KgeoPoint& p);
    void ButtonPress(const KgeoPoint& p, int state);
    void ButtonRelease(const KgeoPoint& p, int state);
    void RightButtonPress(const KgeoPoint& p);
    void RightButtonRelease(const KgeoPoint& p);
    void DoubleClick(const KgeoPoint& p);
    void Drag(const KgeoPoint& p);
    void Motion(const KgeoPoint& p);
    void PointerEnter(const KgeoPoint& p);
    void PointerLeave(const KgeoPoint& p);
    void HoverButton(const KgeoPoint& p);
    void DrawResizeLine(int position);
    int CancelResize(const KgeoPoint& p);
    // Takes the resize cursor of a border zone off the widget (before a popup menu opens).
    void PopResizeCursor() { popZoneCursor(); }

    // ---- in-place editing ----
    void StartEdit(int column, int row);
    void EndEdit(int commit);
    void TypeChar(int character);
    void InsertText(const char* text, int replace);

    // ---- drag fill ----
    void BeginHorizontalFill();
    void BeginVerticalFill();
    void FinishHorizontalFill(int target);
    void FinishVerticalFill(int target);
    void PreviewHorizontalFill(int column, int row, KString& out);
    void PreviewVerticalFill(int row, int column, KString& out);
    void CancelFill();
    void DrawFillFeedback(int column1, int row1, int column2, int row2, int tip);
    void RedrawFillFeedback(int tip);

    // ---- state ----
    int FirstColumn() const { return firstColumn_; }
    int FirstRow() const { return firstRow_; }
    void SetFirstColumn(int column) { firstColumn_ = column; }
    void SetFirstRow(int row) { firstRow_ = row; }
    int Mode() const { return mode_; }
    int HoverZoneValue() const { return hoverZone_; }
    KtkGridCellPos Anchor() const { return anchor_; }
    KtkGridCellPos DragEnd() const { return dragEnd_; }
    void SetAnchor(KtkGridCellPos anchor) { anchor_ = anchor; }
    void SetDragEnd(KtkGridCellPos end) { dragEnd_ = end; }
    void ClearAnchorColumn() { anchor_.column = KtkGridNoCell; }
    void ClearAnchorRow() { anchor_.row = KtkGridNoCell; }
    KtkWidgetBase* Editor() const { return editor_; }
    KtkGridCellPos EditCell() const { return editCell_; }
    int ButtonHeld() const { return buttonHeld_; }
    void SetButtonHeld(int held) { buttonHeld_ = held; }
    int ResizeInProgress() const { return resizeOrigin_ != KtkGridNoCell; }

private:
    // A visible cell: its origin, width and height.
    struct CellBox {
        int x, y, w, h;
    };
    // The box of a cell's button.
    struct ButtonBox {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool swatch = false;   // the frame of a colour swatch (an action cell showing bitmap 900)
    };

    // Layout helpers.
    KtkGridCellSet& cells() const;
    KgeoPoint clientSize() const;
    int lc() const;
    int lr() const;
    int headerColumns() const;
    int headerRows() const;
    int width(int column) const;
    int height(int row) const;
    // The first column in layout order: the first header column, or firstColumn without header columns.
    int firstLayoutColumn() const { return headerColumns() > 0 ? -headerColumns() : firstColumn_; }
    int firstLayoutRow() const { return headerRows() > 0 ? -headerRows() : firstRow_; }
    // The next column in layout order: -1 jumps to firstColumn.
    int nextColumn(int column) const { return column == -1 ? firstColumn_ : column + 1; }
    int nextRow(int row) const { return row == -1 ? firstRow_ : row + 1; }
    bool isUnselectableHeader(int column, int row) const { return column < lc() || row < lr(); }
    KtkGridCell& cellAt(int column, int row) const;
    void setColor(KtkColor* color);
    void line(int x1, int y1, int x2, int y2);
    void fill(int x1, int y1, int x2, int y2);
    void polyline(std::initializer_list<KgeoPoint> points);
    void outline(int x1, int y1, int x2, int y2);
    int lineHeight() const;
    int charWidth() const;
    // Scroll-bar step of PaintArea for one axis.
    void updateScrollBar(int axis, bool needed, int walkedEnd, int limit, int index, int first, int count);
    bool buttonBoxOf(int column, int row, ButtonBox& box);
    KtkColor* cellBackgroundFor(const KtkGridCell& cell, bool unselectableHeader) const;
    void paintUnselectableFace(int column, int row, const CellBox& box, int look, int& bold, KtkColor*& textColor);
    void drawCellText(const KtkGridCell& cell, const CellBox& box, int textX, int textY, int avail, int bold,
                      const char* text, int charWidth);
    void drawButtonGlyph(const KtkGridCell& cell, int bx, int by, int bottom);
    // Mouse helpers.
    bool pressCellButton(int column, int row, const KgeoPoint& p, int state);
    void pressHeaderArea(int column, int row, const KgeoPoint& p, int state, bool hit);
    void pressSelectableCell(int column, int row, int state);
    void selectAllFromCorner();
    void finishResize(const KgeoPoint& p);
    void drawSwatchFrame(int column, int row);
    void pushZoneCursor(int zone);
    void popZoneCursor();
    void eraseGuide();
    int firstUnhiddenRowOf(int column) const;
    int firstUnhiddenColumnOf(int row) const;
    // Fill helpers: the selection's corners, the frame of the range extended to a cell, and the run of
    // the series along one line towards a target (each value handed to a sink, which answers false to
    // stop).
    bool selectionCorners(KtkGridCellPos& topLeft, KtkGridCellPos& bottomRight);
    void toggleFillFrame(const KtkGridCellPos& end, int tip);
    template <class Sink>
    void runSeries(int first, int last, int line, int target, bool horizontal, Sink&& sink);
    void finishFill(int target, bool horizontal);
    void writeFillValue(int column, int row, const char* value, bool repaint);

    KtkGrid* grid_;
    KtkGridBase* widget_;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    int hoverZone_ = SelectableArea;
    KgeoPoint lastPoint_{0, 0};
    int resizeOrigin_ = KtkGridNoCell;
    int resizeIndex_ = 0;
    KtkGridCellPos anchor_;
    KtkGridCellPos dragEnd_;
    KtkGridCellPos buttonCell_;
    int buttonHeld_ = 0;
    KtkGridCellPos pressCell_;
    KtkWidgetBase* editor_ = nullptr;   // owned while open
    bool cursorPushed_ = false;         // a resize cursor of the hover zone is on the widget's stack
    KtkGridCellPos editCell_;
    int mode_ = Normal;
};
