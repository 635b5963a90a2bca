// The peers of the bars. Slider and scroll bar turn the user's steps, pages, drags and jumps into calls on
// the portable bar and report ScrollTo (or ScrollTrack while the thumb is dragged). The tool bar is a bar
// of the application window's frame, dockable at each side and able to float, laying its widgets out in a
// row or a column; each tool bar gets an identifier from the control-bar table. The status bar shows the
// message area and the owner's panes; the progress bar paints its fill and text itself.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "toolkit/qt/ktk_map_object_base.h"

#include <vector>

class GdiSurface;
class KtkProgressBar;
class QStatusBar;
class QLabel;

// The identifier of a new tool bar window: 0xE89B + a free slot (0..99) for a bar with a docking name,
// 0xE825 upward for one without; 0 (and the message "Error : Too many Controlbars !") when the kind's
// identifiers are used up. FreeBarSlot gives a named bar's slot back.
int KtkMapAllocBarId(const char* dockName);
void KtkMapFreeBarSlot(int id);

// The base of the bar peers: the operations a bar family peer does not need do nothing.
class KtkMapBarBase : public KtkMapPeer<KtkBarPeer> {
public:
    using KtkMapPeer<KtkBarPeer>::KtkMapPeer;
    void SetLineStep(int) override {}
    void SetPageStep(int) override {}
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetTickFrequency(int) override {}
    void SetPageSize(int) override {}
    void Layout() override {}
    bool SetPane(int, const char*, bool) override { return false; }
    void SetPaneEnabled(int, bool) override {}
    void Repaint() override {}
};

// Slider and scroll bar.
class KtkMapScaleBar : public KtkMapBarBase {
public:
    explicit KtkMapScaleBar(KtkObjectBase* owner);
    ~KtkMapScaleBar() override;
    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;
    void SetTickFrequency(int frequency) override;
    void SetPageSize(int pageSize) override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // One of the control's actions (the window system's codes: 0/1 line back/forward, 2/3 page, 4 thumb
    // released at position, 5 thumb dragged to position, 6 top, 7 bottom).
    void OnScroll(int code, int position);

private:
    bool isSlider() const;
    int commandId_ = 0;
};

class KtkMapToolBar : public KtkMapBarBase {
public:
    explicit KtkMapToolBar(KtkObjectBase* owner);
    ~KtkMapToolBar() override;
    void Layout() override;
    void Show() override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;
    QWidget* GetClientWindow() const override { return client_; }
    int GetBarId() const { return barId_; }
    // The bar moved to another side (or floats): the owner's side follows and the widgets are placed again.
    void OnAreaChanged(int side);

private:
    int barId_ = 0;
    QWidget* client_ = nullptr;
};

class KtkMapStatusBar : public KtkMapBarBase {
public:
    explicit KtkMapStatusBar(KtkObjectBase* owner);
    bool SetText(const char* text) override;
    bool SetPane(int index, const char* text, bool enabled) override;
    void SetPaneEnabled(int index, bool enabled) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;
    int GetPaneWindowCount() const { return static_cast<int>(panes_.size()); }
    QLabel* GetPaneLabel(int index) const;

private:
    // The bar's panes made again from the owner's.
    void rebuild();
    QLabel* message_ = nullptr;
    std::vector<QLabel*> panes_;
};

class KtkMapProgressBar : public KtkMapBarBase {
public:
    explicit KtkMapProgressBar(KtkObjectBase* owner);
    void Repaint() override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;
    void PaintInto(GdiSurface& surface);
    // The colour of the fill: the bar's focus colour when a style file sets one, else the system highlight.
    GdiColor FillColor() const;
    // The width of the fill: width × current / total in 64 bits, within 0..width.
    static int FillWidth(int width, int current, int total);
};
