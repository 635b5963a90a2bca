// KuiListBox and KuiOptionList: button lists (kui_button_list.h) that realise as a toolkit list box (a
// scrollable column of items with single or multiple selection) and as a toolkit option list (a drop-down
// list). The visible size and the scroll bars are fixed when a widget is made; SetVisibleSize also resizes
// the widgets already made. A double click runs the list box's double-click action, not its activation.
#pragma once

#include "ui/kui_button_list.h"

class KtkOptionList;

class KuiListBox : public KuiButtonList {
public:
    static constexpr char kTypeName[] = "kui-listbox";

    KuiListBox(KuiAction* action, int alignment, int multiple, int horizontalScroll, int verticalScroll, int sorted);
    ~KuiListBox() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiButtonList::IsA(name); }
    void Realize(KtkObjectBase* parent, int slot) override;
    // Single selection: exclusive, as the button list. Multiple selection: only that item changes; an index
    // outside the list is reported.
    void SetSelected(int index, int state) override;
    void GetItemBox(int, int* width, int* height) override { *width = *height = 0; }
    KuiAction* GetDoubleClickAction() override { return doubleClick_; }

    // Stores the rows and columns and gives every widget the given size.
    virtual void SetVisibleSize(int rows, int columns, int rowExtra, int columnExtra);
    virtual void SetVisibleColumns(int columns, int extra);
    // A negative count gives 0; with a horizontal scroll bar at least 3 rows.
    virtual void SetVisibleRows(int rows, int extra);
    virtual int Select(int index);
    virtual void SetDoubleClickAction(KuiAction* action);
    // The program's double click: with a realised widget the item is selected, the first widget focused
    // and the double-click action run once from the message loop. Answers the macro recorder's hook.
    virtual int DoubleClickItem(int index);
    // Non-zero for the vertical bar, zero for the horizontal one; for widgets made afterwards.
    virtual void EnableScrollBar(int vertical);
    virtual void DisableScrollBar(int vertical);

    int VisibleRows() const { return visibleRows_; }
    int VisibleColumns() const { return visibleColumns_; }
    int IsMultiple() const { return multiple_; }
    int HasHorizontalScroll() const { return horizontalScroll_; }
    int HasVerticalScroll() const { return verticalScroll_; }

protected:
    // The base part of option lists: single selection.
    KuiListBox(KuiAction* action, int alignment, int horizontalScroll, int verticalScroll, int sorted, bool)
        : KuiListBox(action, alignment, 0, horizontalScroll, verticalScroll, sorted)
    {
    }
    // Registers the widget, disables it when the list is disabled and adds the items.
    void TakeWidget(KtkListBase* widget, int slot);

private:
    std::int32_t horizontalScroll_;
    std::int32_t verticalScroll_;
    std::int32_t visibleRows_ = 0;
    std::int32_t visibleColumns_ = 0;
    std::int32_t rowExtra_ = 0;
    std::int32_t columnExtra_ = 0;
    std::int32_t multiple_;
    KuiAction* doubleClick_ = nullptr;   // counted
    std::int32_t sizeSet_ = 0;
};

class KuiOptionList : public KuiListBox {
public:
    static constexpr char kTypeName[] = "kui-optionlist";

    // mode: the fill behaviour the layout reads (1 or 2 none, 3 vertical, other horizontal).
    KuiOptionList(KuiAction* action, int alignment, int mode, int verticalScroll, int sorted);
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiListBox::IsA(name); }
    void Realize(KtkObjectBase* parent, int slot) override;

    // The shown text of the option list being acted on (else the first widget); null unrealised.
    virtual const char* GetText();
    virtual int SetText(const char* text);
    // 1 when the shown text is no item.
    virtual int HasNoSelection();

    int Mode() const { return mode_; }

protected:
    int ChoiceState(int) const override { return 1; }

private:
    // The option list being acted on when it is one of this list's, else the first realised one.
    KtkOptionList* currentWidget() const;

    std::int32_t mode_;
    std::int32_t editable_ = 0;
};
