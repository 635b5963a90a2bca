// KtkGridBase: the toolkit widget on which a grid lives: a drawing widget whose toolkit events become calls
// of the grid's drawer. It owns the grid (KtkGrid) and deletes it when it is destroyed, after telling the
// grid's notify callback (code 4). Its object kind is 73, its style class "gridcontrol". In act-on-press
// mode (toolkit/ktk_button_action.h) a left press acts at once, except on a resize border.
//
// It keeps the character width K and line height L of its font, by which the grid lays out text, and
// homeColumn, the column to which Enter returns after Tab moved the current cell to the right.
#pragma once

#include "toolkit/grid/ktk_widget_ext.h"

class KtkGrid;

class KtkGridBase : public KtkWidgetExt {
public:
    KtkGridBase(int width, int height, KtkGrid* grid);
    ~KtkGridBase() override;

    int IsKindOf(int kind) const override;
    // Sets the font as the drawing widget does and measures the character width again (the line height
    // keeps its first value).
    void SetFontSpec(const char* spec) override;

    void OnKeyPress(KtkEvent* event) override;
    void OnKeyRelease(KtkEvent*) override {}
    void OnButtonPress(KtkEvent* event) override;
    void OnButtonRelease(KtkEvent* event) override;
    void OnDoubleClick(KtkEvent* event) override;
    void OnMotion(KtkEvent* event) override;
    void OnEnter(KtkEvent* event) override;
    void OnLeave(KtkEvent* event) override;
    void OnDrag(KtkEvent* event) override;
    void OnExpose(KtkEvent* event) override;
    void OnResize(KtkEvent* event) override;
    void OnScroll(KtkEvent* event) override;
    void OnScrollTrack(KtkEvent* event) override;
    void OnMenuLoopEnter(KtkEvent* event) override;
    void OnMenuLoopExit(KtkEvent*) override {}

    KtkGrid* Grid() const { return grid_; }
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    int HomeColumn() const { return homeColumn_; }
    void SetHomeColumn(int column) { homeColumn_ = column; }
    // The client size when the widget is shown, else its stored size.
    KgeoPoint ShownSize();

private:
    void measureFont(bool both);
    // The popup request: prepares the grid's menu for the cell under the pointer.
    void preparePopup(const KgeoPoint& p);

    KtkGrid* grid_;
    int placed_ = 0;
    int charWidth_ = 0;
    int lineHeight_ = 0;
    int homeColumn_ = 0;
};
