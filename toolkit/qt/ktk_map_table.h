// The peer of the table panel: a panel peer with the scroll bars of a scrolling table. It lays the table
// out again whenever its window changes size or scrolls, scrolls by whole columns and rows (by line, by
// page, to either end or to the thumb), and paints each cell's frame. The placements are the portable
// table's own.
#pragma once

#include "toolkit/qt/ktk_map_panel.h"

class KtkTablePanel;
class QScrollBar;

class KtkMapTablePanel : public KtkMapPanel {
public:
    explicit KtkMapTablePanel(KtkPanelBase* table);

    void SetScrollStyle(bool horizontal, bool on) override;
    void ShowScrollBar(bool horizontal, bool show) override;
    int GetScrollPage(bool horizontal) override;
    void SetScrollInfo(bool horizontal, int maximum, int page, int position) override;
    int GetScrollBarThickness(bool horizontal) override;
    void Resize(const KgeoPoint& size) override;
    void SetGeometry(const KgeoBox& box) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;
    void OnPaint() override;
    void OnResized() override;

    // A scroll request of the window system's codes: 0/1 line back/forward, 2/3 page, 4/5 thumb at
    // position, 6 first, 7 last, 8 end of scrolling.
    void OnScroll(bool horizontal, int code, int position);
    QScrollBar* GetScrollBar(bool horizontal) const { return horizontal ? horizontal_ : vertical_; }

private:
    KtkTablePanel* table() const;
    void placeBars();
    bool hasStyle(bool horizontal) const { return horizontal ? hStyle_ : vStyle_; }

    int firstSizePending_ = 0;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    bool hStyle_ = false;
    bool vStyle_ = false;
    bool hShown_ = false;
    bool vShown_ = false;
};
