// The peers of the one-of panel (a plain window showing the current page inside the margin), the tag box
// (a tab bar with one tab per page over the page area; choosing a tab selects the page and sends
// TabChange) and the floating frame (a small top-level frame holding a torn-off panel: closing it, or
// double-clicking its caption area, docks the panel back at its home place).
#pragma once

#include "toolkit/qt/ktk_map_panel.h"

#include <memory>

class KtkFloatingFrame;
class KtkOneOfPanel;
class KtkTagBox;
class QImage;
class QTabBar;

class KtkMapOneOfPanel : public KtkMapPanel {
public:
    explicit KtkMapOneOfPanel(KtkPanelBase* panel);
    void ShowPage(KtkObjectBase* page) override;
    void AdjustSize(KgeoPoint&) override {}
    void CreatePeerWindow(KtkObjectBase* parent) override;
    void OnPaint() override;
    void OnResized() override;
    void OnMousePress(QMouseEvent*) override {}
    void OnMouseRelease(QMouseEvent*) override {}
};

class KtkMapTagBox : public KtkMapPanel {
public:
    explicit KtkMapTagBox(KtkPanelBase* panel);
    ~KtkMapTagBox() override;
    void InsertTab(KtkObjectBase* page, int index) override;
    void ShowPage(KtkObjectBase* page) override;
    void RemoveTab(KtkObjectBase* page) override;
    void AddImage(KtkObjectBase* image) override;
    void UpdateTab(int index, const char* text, int image) override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;
    void OnPaint() override;
    void OnResized() override;
    void OnMousePress(QMouseEvent*) override {}
    void OnMouseRelease(QMouseEvent*) override {}

    int GetTabHeight() const { return tabHeight_; }
    QTabBar* GetTabBar() const { return tabs_; }
    // A tab was chosen: its page is selected and TabChange sent.
    void OnTabChosen(int index);

private:
    KtkOneOfPanel* oneOf() const;
    int tabOfPage(KtkObjectBase* page) const;
    int tabStripWidth() const;
    static const char* titleOf(KtkObjectBase* page);

    int tabHeight_;
    QTabBar* tabs_ = nullptr;
    std::vector<QImage> images_;
    bool placing_ = false;
};

class KtkMapFloatingFrame : public KtkMapPeer<KtkPanelPeer> {
public:
    explicit KtkMapFloatingFrame(KtkFloatingFrame* frame);
    ~KtkMapFloatingFrame() override;

    // false closes the frame: the content docks back at its home place.
    void SetFloating(bool floating) override;
    void ShowPage(KtkObjectBase*) override {}
    void InsertTab(KtkObjectBase*, int) override {}
    void RemoveTab(KtkObjectBase*) override {}
    void AddImage(KtkObjectBase*) override {}
    void UpdateTab(int, const char*, int) override {}
    void RecordPlacement() override {}

    void Resize(const KgeoPoint& size) override;
    void MoveTo(const KgeoPoint& position) override;
    void SetGeometry(const KgeoBox& box) override;
    void Show() override;
    // Puts the content back under its home's window and takes the frame out of the tree.
    void Hide() override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // The frame window's own changes (client size, client position) and the close request.
    void OnClientResized(int width, int height);
    void OnClientMoved(int x, int y);
    void OnClose();

private:
    KtkFloatingFrame* frame() const;
    // Tells the content's peer where the frame stands.
    void noteBox();
};
