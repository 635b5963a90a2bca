// The containers that complete the panel family: the one-of panel shows exactly one of its pages (the
// current page) inside its margin; the tag box is a one-of panel with a tab per page, each tab showing the
// page's title and an optional image; the floating frame is the small top-level frame into which a dockable
// panel is torn off: in the object tree it stands in the panel's place and holds the panel as its only child.
// KtkDockPanel moves a panel into a dock site.
//
// Current page: the first page added, until SelectPage chooses another; removing the current page moves to
// the next page (wrapping to the first), removing the only page leaves none. Other pages stay hidden.
#pragma once

#include "toolkit/ktk_panel.h"

class KString;

class KtkOneOfPanel : public KtkPanelBase {
public:
    explicit KtkOneOfPanel(const char* dockingName);

    virtual void Add(KtkPanelBase* child);
    virtual void Insert(KtkPanelBase* child, int position);
    virtual int Remove(KtkObjectBase* child);
    virtual KtkObjectBase* GetCurrentPage() const { return currentPage_; }
    virtual void SelectPageByIndex(int index);
    // Null selects the first page.
    virtual void SelectPage(KtkObjectBase* page);
    virtual void SelectPrevious();
    virtual void SelectNext();
    virtual int IndexOf(const KtkObjectBase* child) const;

    void SetDockable(int) override {}      // a one-of panel never floats
    void Relayout() override;
    void Show() override;
    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;
    int RemoveDescendant(KtkElement* e) override;
    void ForgetChild(KtkObjectBase* child) override { forgetPage(child); }

protected:
    KtkOneOfPanel(const char* dockingName, KtkDeferPeer);
    // The direct child that is or contains e, or null.
    KtkObjectBase* pageContaining(const KtkElement* e) const;
    // Moves the current page on when page is current (next, wrapping; none when it is the only page).
    void leavePage(KtkObjectBase* page);
    // The page leaves the panel's bookkeeping: the current page moves on, its record goes, sizes are stale.
    void forgetPage(KtkObjectBase* page);
    // The docking step of Add: a dockable page makes this panel its dock site.
    void takeDockable(KtkPanelBase* child);
    // Selects the next (or previous) page, wrapping around and passing floating frames.
    void selectNeighbour(bool forward);
    // The one-of preferred size: the largest page plus the margin on each side.
    KgeoPoint largestPage();

    KtkObjectBase* currentPage_ = nullptr;
};

class KtkTagBox : public KtkOneOfPanel {
public:
    explicit KtkTagBox(const char* dockingName);
    ~KtkTagBox() override;

    void Add(KtkPanelBase* child) override { AddWithImage(child, -1); }
    void Insert(KtkPanelBase* child, int position) override { InsertWithImage(child, position, -1); }
    int Remove(KtkObjectBase* child) override;
    void SelectPage(KtkObjectBase* page) override;
    // The page's tab shows image (an index into the images; one at or past the count means none).
    virtual void AddWithImage(KtkPanelBase* child, int image);
    virtual void InsertWithImage(KtkPanelBase* child, int position, int image);
    // The image's index (the old one when it is already in the list); -1 for null. The tag box owns it.
    virtual int AddImage(KtkObjectBase* image);
    virtual void SetPageTab(int index, const char* text, int image);
    virtual void GetPageTab(int index, KString& text, int& image) const;

    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;
    int RemoveDescendant(KtkElement* e) override;
    int GetImageCount() const { return imageCount_; }

private:
    KtkElement images_;      // children: the images, in the order added
    int imageCount_ = 0;
};

class KtkFloatingFrame : public KtkObjectBase {
public:
    explicit KtkFloatingFrame(KtkPanelBase* panel);
    // The frame takes the panel's place in its parent's children and holds the panel.
    virtual void Float(KtkPanelBase* panel);
    // The held panel takes the frame's place again; the frame is left with no links.
    virtual void Unfloat();
    void Show() override;
    int IsKindOf(int kind) const override;
    KtkPanelBase* GetContent() const { return content_; }

private:
    KtkPanelBase* content_ = nullptr;
};

extern "C" {
KtkOneOfPanel* KtkCreateOneOfPanel(const char* dockingName);
KtkOneOfPanel* KtkNewOneOfPanel(const char* dockingName);
KtkTagBox* KtkCreateTagBox(const char* dockingName);
KtkTagBox* KtkNewTagBox(const char* dockingName);
// Docks the panel into the site at position (out of its floating frame or its old panel, keeping its span
// between align panels) and sends the Dock event. Answers 1 when the panel moved, 0 when nothing was done.
int KtkDockPanel(KtkPanelBase* panel, KtkPanelBase* site, int position);
}
