// Layout panels: containers that own an ordered list of children and place them inside their own box.
// KtkPanelBase is the common base (margin, docking flags, the cached preferred size, one size record per
// child); KtkPanel keeps its children where they were put and may carry a title and a border; KtkAlignPanel
// lines its children up in a row or a column with stretching, cross alignment and uniform sizes; and
// KtkPanePanel is a row or column of panes with six pixels of splitter room after each pane.
//
// Invariants: the size records stand in the same order as the element children, one per child (a floating
// frame stands in the child list in place of a torn-off panel whose record stays). The preferred size is
// cached while layoutDirty is 0; every change of the children marks it and every panel above it stale.
// All arithmetic is on 32-bit integers, each division rounds toward zero, and a box whose far edge falls
// before its near one comes out mirrored (KgeoBox keeps boxes ordered).
#pragma once

#include "toolkit/ktk_object.h"

class KtkPanelPeer;

// Record of one child of a panel: the child and its preferred size as last asked.
class KtkSizeElement : public KtkElement {
public:
    explicit KtkSizeElement(KtkObjectBase* child);
    KtkObjectBase* child;
    KgeoPoint size{0, 0};
};

// Span codes of the records of align and pane panels.
enum : int { KtkSpanBoth = 0, KtkSpanWidth = 1, KtkSpanHeight = 2, KtkSpanNone = 3 };

class KtkSpanElement : public KtkSizeElement {
public:
    KtkSpanElement(KtkObjectBase* c, int s) : KtkSizeElement(c), span(s) {}
    int span;
    int delta = 0;     // pane panels: pixels added to the pane by splitter drags
};

class KtkDockingIDElement : public KtkElement {
public:
    explicit KtkDockingIDElement(const char* n) : name(n) {}
    KString name;
};

// Border styles of KtkPanel.
enum : int { KtkBorderNone = 0, KtkBorderSunken = 1, KtkBorderRaised = 2, KtkBorderEtched = 3, KtkBorderTitled = 4 };

class KtkPanelBase : public KtkObjectBase {
public:
    explicit KtkPanelBase(const char* dockingName);
    ~KtkPanelBase() override;

    virtual void SetMargin(int margin);
    virtual int GetMargin() const;
    virtual void SetDockSite(int flag);
    virtual int IsDockSite() const { return dockSite_; }
    virtual void SetDockable(int flag);
    virtual int IsDockable() const { return dockable_; }
    virtual int IsFloating() const { return floating_; }
    virtual void GetLastPreferredSize(KgeoPoint& size) const { size = preferredSize_; }
    virtual void Relayout();
    void ForgetChild(KtkObjectBase* child) override;
    // Asks the child for its preferred size again and marks the layout stale.
    virtual void UpdateChildSize(KtkObjectBase* child);

    int IsKindOf(int kind) const override;

    const char* GetDockingName() const { return dockingName_.get(); }
    void AddDockingId(const char* name);
    void RemoveDockingId(const char* name);
    void AddDockTarget(KtkPanelBase* panel);
    void RemoveDockTarget(KtkPanelBase* panel);
    int AcceptsPanel(const KtkPanelBase* panel) const;
    void AddSizeRecord(KtkObjectBase* child);
    KtkSizeElement* FindSizeRecord(const KtkObjectBase* child) const;
    void RemoveSizeRecord(KtkObjectBase* child);
    void MarkLayoutDirty();
    int IsLayoutDirty() const { return layoutDirty_; }
    int GetChildSpan(const KtkObjectBase* child) const;
    KtkSizeElement* FirstSizeRecord() const { return static_cast<KtkSizeElement*>(sizeRecords_.GetFirstChild()); }
    // Written by the panel peer: the height of one text line in the panel's font (for border style 4).
    void SetTitleHeight(int height) { titleHeight_ = height; }
    int GetTitleHeight() const { return titleHeight_; }
    // The docking state the floating machinery keeps.
    void SetFloatingFlag(int flag) { floating_ = flag; }

protected:
    // Links a record before the record at the child's index (appends when the list is shorter).
    void linkRecord(KtkSizeElement* record, KtkObjectBase* child);
    KtkPanelPeer* panelPeer() const;

    int margin_ = 0;
    int dockSite_ = 0;
    int dockable_ = 0;
    int floating_ = 0;
    KgeoPoint preferredSize_{0, 0};
    int layoutDirty_ = 0;
    int titleHeight_ = 0;

private:
    struct FreeText {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, FreeText> dockingName_;
    KtkElement sizeRecords_;     // children: KtkSizeElement
    KtkElement dockingIds_;      // children: KtkDockingIDElement
};

class KtkPanel : public KtkPanelBase {
public:
    // A plain panel with its peer: no tab image (-1), not a dock site, the title set.
    KtkPanel(const char* title, const char* dockingName);
    ~KtkPanel() override;

    void SetMargin(int margin) override;
    int GetMargin() const override;
    void SetDockSite(int flag) override;

    // Appends a child; a dockable panel child makes this panel its dock site.
    virtual void AddDocking(KtkObjectBase* child);
    virtual void Add(KtkObjectBase* child);
    virtual void InsertFill(KtkObjectBase* child, int position);
    virtual void Insert(KtkObjectBase* child, int position);
    virtual int Remove(KtkObjectBase* child);
    virtual void SetBorderStyle(int style);
    virtual void SetFloating(int flag);

    void Show() override;
    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;
    int RemoveDescendant(KtkElement* e) override;

    const char* GetTitle() const { return title_.get(); }
    int SetTitle(const char* title);
    int GetBorderStyle() const { return borderStyle_; }
    int GetTabValue() const { return tabValue_; }
    void SetTabValue(int value) { tabValue_ = value; }

protected:
    KtkPanel(const char* dockingName, KtkDeferPeer);
    // The title height when the border style draws the title, else 0.
    int titleAllowance() const { return borderStyle_ == KtkBorderTitled ? titleHeight_ : 0; }

    int borderStyle_ = KtkBorderNone;
    int tabValue_ = 0;

private:
    struct FreeText {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, FreeText> title_;
};

class KtkAlignPanel : public KtkPanel {
public:
    // direction 1: a row, anything else: a column. alignment across it: 0 left, 1 right, 2 top, 3 bottom,
    // other values centre.
    KtkAlignPanel(int direction, int alignment, const char* dockingName);
    KtkAlignPanel(int direction, int alignment, const char* dockingName, KtkDeferPeer);

    void SetDockSite(int flag) override;
    void AddDocking(KtkObjectBase* child) override;
    void Add(KtkObjectBase* child) override;
    void InsertFill(KtkObjectBase* child, int position) override;
    void Insert(KtkObjectBase* child, int position) override;

    virtual void AddWithSpan(KtkObjectBase* child, int span);
    virtual void AddDockingWithSpan(KtkObjectBase* child, int span);
    virtual void InsertWithSpan(KtkObjectBase* child, int position, int span);
    virtual void InsertFillWithSpan(KtkObjectBase* child, int position, int span);
    virtual void Layout();
    virtual void SetAlignReference(KtkObjectBase* object, int mode);
    virtual void SetUniformMode(int mode);

    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;
    void Relayout() override;

    int GetDirection() const { return direction_; }
    int GetAlignment() const { return alignment_; }
    int GetUniformMode() const { return uniformMode_; }
    KtkObjectBase* GetReference() const { return reference_; }
    void AddSpanRecord(KtkObjectBase* child, int span);
    void SetChildSpan(KtkObjectBase* child, int span);

protected:
    bool isRow() const { return direction_ == 1; }
    // A child that the span stretches along the panel's direction.
    bool stretchesAlong(int span) const { return span == KtkSpanBoth || span == (isRow() ? KtkSpanWidth : KtkSpanHeight); }
    bool stretchesAcross(int span) const { return span == KtkSpanBoth || span == (isRow() ? KtkSpanHeight : KtkSpanWidth); }
    // The child that lends its size to the first child, when a reference is in force.
    KtkObjectBase* firstReferenceChild() const;
    // The position across the direction of a child of extent `extent` in a panel of cross extent `room`.
    int crossPosition(int room, int extent, int T) const;

    int direction_;
    int alignment_;
    KtkObjectBase* reference_ = nullptr;
    int uniformMode_ = 3;
    int uniformWidth_ = 0;
    int uniformHeight_ = 0;
};

class KtkPanePanel : public KtkAlignPanel {
public:
    KtkPanePanel(int direction, int alignment, const char* dockingName);

    void SetAlignReference(KtkObjectBase* object, int mode) override;
    void SetUniformMode(int mode) override;
    void AdjustSize(KgeoPoint& size) override;
    void Layout() override;
    int IsKindOf(int kind) const override;

    static constexpr int kSplitterRoom = 6;
};

// Adds value to both the width and the height.
KgeoPoint& KtkGrowSize(KgeoPoint& size, int value);

extern "C" {
KtkPanel* KtkCreatePanel(const char* title, const char* dockingName);
KtkPanel* KtkNewPanel(const char* title, const char* dockingName);
KtkAlignPanel* KtkCreateAlignPanel(int direction, int alignment, const char* dockingName);
KtkAlignPanel* KtkNewAlignPanel(int direction, int alignment, const char* dockingName);
KtkPanePanel* KtkCreatePanePanel(int direction, int alignment, const char* dockingName);
KtkPanePanel* KtkNewPanePanel(int direction, int alignment, const char* dockingName);
}
