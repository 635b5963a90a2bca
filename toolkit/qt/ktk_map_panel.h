// The peers of the layout panels. KtkMapPanel is a child window that paints the panel's border and title,
// reports middle and right mouse buttons and focus, coalesces redraws into one per burst, and runs the
// docking of dockable panels: dragging a panel by its empty area drops it into an accepting dock site under
// the pointer or tears it off into a floating frame; a double click floats a docked panel and docks a
// floating one. KtkMapAlignPanel re-runs the portable layout whenever its window changes size;
// KtkMapPanePanel draws the splitter bars between panes and turns a drag of one into the pane's delta.
//
// Every panel peer is of the table family (whose operations a plain panel ignores), so that the table
// panel's peer can derive from it; the one-of operations are ignored here too.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <QPoint>
#include <QRect>

class GdiDC;
class KtkFloatingFrame;
class KtkPanelBase;
class QMouseEvent;

class KtkMapPanel : public KtkMapPeer<KtkTablePeer> {
public:
    explicit KtkMapPanel(KtkPanelBase* panel);
    ~KtkMapPanel() override;

    // ---- The panel family ----
    void SetFloating(bool floating) override;
    void ShowPage(KtkObjectBase*) override {}
    void InsertTab(KtkObjectBase*, int) override {}
    void RemoveTab(KtkObjectBase*) override {}
    void AddImage(KtkObjectBase*) override {}
    void UpdateTab(int, const char*, int) override {}
    void RecordPlacement() override;
    // ---- The table family: nothing for other panels ----
    void SetScrollStyle(bool, bool) override {}
    void ShowScrollBar(bool, bool) override {}
    int GetScrollPage(bool) override { return 0; }
    void SetScrollInfo(bool, int, int, int) override {}
    int GetScrollBarThickness(bool) override { return 0; }

    void SetEnabled(bool enabled) override;
    void Redraw() override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    KtkPanelBase* GetPanel() const;
    // Draws the border and the title over the rectangle (enlarged to the preferred size).
    void DrawPanelFrame(GdiDC& dc, const QRect& rect);

    // The window's input.
    virtual void OnPaint();
    virtual void OnMousePress(QMouseEvent* e);
    virtual void OnMouseMove(QMouseEvent* e);
    virtual void OnMouseRelease(QMouseEvent* e);
    void OnDoubleClick(QMouseEvent* e);
    void OnRedrawPosted();
    virtual void OnResized() {}

    // Tears the panel off into its floating frame, or moves the frame while it floats.
    void Float();
    // Drops the panel into the current dock site at the screen point.
    void DockPanelAt(const QPoint& screenPoint);
    // Ends a dock drag (also when the session cancels it from the keyboard).
    void EndDrag();
    // The dock site under the screen point for this panel: true when one was found (it becomes the target).
    bool FindDockSite(QPoint screenPoint);
    KtkFloatingFrame* GetFloatingFrame() const { return floatingFrame_; }
    // The floating frame's outer rectangle on the screen, as its peer last reported it (the frame may end
    // before the panel it holds).
    void NoteFrameBox(const KgeoBox& box) { frameBox_ = box; }
    bool IsDragging() const { return dragging_ != 0; }
    const QRect& GetFloatRect() const { return floatRect_; }

protected:
    // Makes the panel's own widget under the parent window; the subclasses use their own widget classes.
    virtual QWidget* makeWidget(QWidget* parent);
    void sendButton(int kind, int button, const QPoint& position);
    // The feedback rectangle of a drag: its shape follows the look (floating frames are larger).
    void drawDragFeedback(QRect rect, bool floatingLook);
    // The window's screen rectangle grown into the shape of a floating frame.
    QRect grownToFrame(const QRect& rect) const;

    QRect floatRect_;
    QPoint lastPoint_{0, 0};
    int dragging_ = 0;
    KtkFloatingFrame* floatingFrame_ = nullptr;
    int redrawPending_ = 0;
    KgeoBox frameBox_;
};

class KtkMapAlignPanel : public KtkMapPanel {
public:
    using KtkMapPanel::KtkMapPanel;
    void Resize(const KgeoPoint& size) override;
    void SetGeometry(const KgeoBox& box) override;
    void OnResized() override;

private:
    int sizePosted_ = 0;
};

class KtkMapPanePanel : public KtkMapAlignPanel {
public:
    using KtkMapAlignPanel::KtkMapAlignPanel;

    // The splitter bars in client coordinates, each with the pane before it.
    struct Bar {
        QRect rect;
        KtkObjectBase* pane;
    };
    std::vector<Bar> SplitterBars() const;

    void OnPaint() override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    bool isRow() const;
    // Clamps a drag coordinate between the pane's near edge and 3 pixels before the client edge.
    int clampDrag(const QPoint& point) const;

    int overSplitter_ = 0;
    int splitDragging_ = 0;
    QPoint trackPoint_;
    QPoint startPoint_;
    KtkObjectBase* splitPane_ = nullptr;
};

// The panel whose window is dragged (one at a time), the dock site found under it and the look of the
// feedback rectangle: the drag's process-wide values.
KtkPanelBase* KtkMapGetDockTarget();
bool KtkMapIsFloatLook();
void KtkMapSetFloatLook(bool floatingLook);
