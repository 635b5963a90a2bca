// KuiOneOf: the layout container that shows exactly one of its children (the current one); the others stay
// realised as hidden pages of a toolkit one-of panel. KuiNamedOneOf adds a name to each child and a tab
// control through which the user chooses the shown child; it realises as a toolkit tag box and keeps 10
// pixels between its edge and the shown page on every side and below the tabs.
//
// The constructor takes the horizontal alignment first (0 left, 3 right, others centre) and the vertical
// one second (1 top, 4 bottom, others centre); the pages and the placement of the shown child read them
// alike. The current index survives re-realisation: a new panel starts on the current page.
#pragma once

#include "ui/kui_action.h"
#include "ui/kui_tile.h"

class KtkEvent;
class KtkOneOfPanel;
class KuiNamedOneOf;
class KuiTabControl;

class KuiOneOf : public KuiTileList {
public:
    static constexpr char kTypeName[] = "kui-oneof";

    KuiOneOf(int horizontalAlignment, int verticalAlignment)
        : horizontal_(horizontalAlignment), vertical_(verticalAlignment)
    {
    }

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTileList::IsA(name); }
    // The largest of the children's sizes and weights, plus twice the margins.
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    // Places and shows the current child inside the box.
    void SetGeometry(const KuiBox* box, int slot) override;
    void Show(int slot, int flag) override;
    KtkObjectBase* FindKeyTarget(int slot, const char* key) override;
    // Wraps every new child widget in a page of the one-of panel.
    int RealizeChildren(KtkObjectBase* parent, int slot) override;

    // Shows child index in every realisation (nothing without children).
    virtual void Select(int index);
    // Moves by delta, wrapping around.
    virtual void SelectRelative(int delta);
    // The shown page of the first realisation, else the current index.
    virtual int Selected();
    // The fill mode combined from the realised children's fill codes.
    virtual int FillMode() const { return fillMode_; }

    int Current() const { return current_; }
    int HorizontalAlignment() const { return horizontal_; }
    int VerticalAlignment() const { return vertical_; }

protected:
    // Realises the children into pages; named one-ofs title the pages and add non-graphic children as
    // panels.
    int RealizePages(KtkObjectBase* parent, int slot, bool named);
    // Sizes, aligns, places and shows the current child inside the area.
    void PlaceCurrent(const KuiBox& area, int slot);
    KtkOneOfPanel* OneOfPanel(int slot) const;
    void SetCurrent(int index) { current_ = index; }
    // Computes the children's sizes and keeps their element-wise maximum as the cached natural size.
    void LargestChild();

private:
    void combineFill(int fill);

    std::int32_t horizontal_;
    std::int32_t vertical_;
    std::int32_t current_ = 0;
    std::int32_t fillMode_ = 1;
};

// The action of a named one-of's tab control: shows the tab control's selected tab.
class KuiTabControlAction : public KuiAction {
public:
    explicit KuiTabControlAction(KuiNamedOneOf* oneOf) : oneOf_(oneOf) {}
    void Perform() override;

private:
    KuiNamedOneOf* oneOf_;   // not counted: the one-of owns the tab control that holds this action
};

class KuiNamedOneOf : public KuiOneOf {
public:
    static constexpr char kTypeName[] = "kui-named-oneof";
    static constexpr int kPageInset = 10;

    KuiNamedOneOf(int horizontalAlignment, int verticalAlignment);
    ~KuiNamedOneOf() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiOneOf::IsA(name); }
    int Remove(int index) override;
    void Select(int index) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    // The one-of's size plus the tabs and the page inset on every side.
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void SetGeometry(const KuiBox* box, int slot) override;
    void Show(int slot, int flag) override;
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    int HasControl(int slot) override;
    int RealizeChildren(KtkObjectBase* parent, int slot) override { return RealizePages(parent, slot, true); }

    virtual void AppendNamed(KuiObject* object, const char* name);
    virtual void InsertNamed(KuiObject* object, const char* name, int index);
    virtual const char* ChildName(int index) const;
    virtual void RenameChild(int index, const char* name);
    // Shows the tab control's selected tab unless it already is the current one; answers that tab.
    virtual int SyncSelection();
    virtual void SetChangeAction(KuiAction* action);

    KuiTabControl* TabControl() const { return tabs_; }
    KuiAction* ChangeAction() const { return change_; }

private:
    KuiTabControl* tabs_;          // counted
    KuiAction* change_ = nullptr;  // counted
};

// The callback of a named one-of's tag box: a tab change query (kind 43) is answered by the change action.
void KuiNamedOneOfCallback(void* oneOf, KtkEvent* event);
