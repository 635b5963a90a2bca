// List boxes and option lists.
#include "ui/kui_list_box.h"

#include "toolkit/ktk_list.h"
#include "ui/kui_action.h"
#include "ui/kui_layout.h"
#include "ui/kui_macro.h"
#include "ui/kui_timer.h"

// List boxes and option lists keep selection, visible size and scroll settings in the object and
// build toolkit widgets from them slot by slot. Realize makes the widget that fits the class, then
// TakeWidget connects it and brings it up to the object's state. Later changes reach existing
// widgets only through methods that loop over them, such as Select and SetVisibleSize.
KuiListBox::KuiListBox(KuiAction* action, int alignment, int multiple, int horizontalScroll, int verticalScroll,
                       int sorted)
    : KuiButtonList(action, 1, alignment, sorted), horizontalScroll_(horizontalScroll),
      verticalScroll_(verticalScroll), multiple_(multiple)
{
}

KuiListBox::~KuiListBox() { KuiReleaseRef(doubleClick_); }

// Shared by both Realize methods, so either kind of widget gets the same callback, slot entry,
// enabled state and items.
void KuiListBox::TakeWidget(KtkListBase* widget, int slot)
{
    widget->SetCallback(KuiControlCallback, this);
    widgets_.SetWidget(slot, widget);
    if (!IsEnabled())
        widget->Disable();
    ReplayItems(widget);
}

void KuiListBox::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    if (KtkListBox* widget = KtkCreateListBox(KuiToolkitHorizontal(Alignment()), visibleColumns_, visibleRows_,
                                              multiple_, IsSorted(), verticalScroll_, horizontalScroll_))
        TakeWidget(widget, slot);
}

void KuiListBox::SetSelected(int index, int state)
{
    if (!multiple_) {
        KuiButtonList::SetSelected(index, state);
        return;
    }
    if (index < 0 || index >= ItemCount()) {
        ReportIndex("Error: KuiListBox: invalid index=", index);
        return;
    }
    // Multiple selection leaves the other items alone, so the exclusive base method is not used
    // here.
    SelectOne(index, state);
}

void KuiListBox::SetVisibleSize(int rows, int columns, int rowExtra, int columnExtra)
{
    SetVisibleRows(rows, rowExtra);
    SetVisibleColumns(columns, columnExtra);
    for (KtkListBase* widget : ListWidgets())
        widget->SetVisibleSize(columns, rows);
}

void KuiListBox::SetVisibleColumns(int columns, int extra)
{
    sizeSet_ = 1;
    visibleColumns_ = columns;
    columnExtra_ = extra;
}

// With a horizontal scroll bar, 2 rows become 3 and -1 becomes 0, since the negative test comes
// first. Only the stored value changes; widgets already made keep their size.
void KuiListBox::SetVisibleRows(int rows, int extra)
{
    sizeSet_ = 1;
    visibleRows_ = rows < 0 ? 0 : horizontalScroll_ && rows < 3 ? 3 : rows;
    rowExtra_ = extra;
}

// SetSelected updates the stored state, and the loop then shows it in the widgets. The answer is
// the number of items, not the index.
int KuiListBox::Select(int index)
{
    SetSelected(index, 1);
    for (KtkListBase* widget : ListWidgets())
        widget->SetSelected(index, 1);
    return ItemCount();
}

void KuiListBox::SetDoubleClickAction(KuiAction* action)
{
    KuiHoldAction(doubleClick_, action, this);
}

// Selection and focus come before the action is deferred, so the action later finds the item
// already selected. Without a widget those steps are skipped, but the macro recorder is still
// told.
int KuiListBox::DoubleClickItem(int index)
{
    if (KtkObjectBase* first = widgets_.FirstWidget()) {
        SetSelected(index, 1);
        first->SetFocus();
        KuiDeferAction(doubleClick_);
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    return macro->Echoes() ? macro->OnListBox(this, index) : 0;
}

// The conditional picks which field is assigned. Turning on the horizontal bar does not raise a
// row count already stored; the minimum of 3 applies at the next SetVisibleRows.
void KuiListBox::EnableScrollBar(int vertical) { (vertical ? verticalScroll_ : horizontalScroll_) = 1; }

void KuiListBox::DisableScrollBar(int vertical) { (vertical ? verticalScroll_ : horizontalScroll_) = 0; }

// ---- KuiOptionList ----

KuiOptionList::KuiOptionList(KuiAction* action, int alignment, int mode, int verticalScroll, int sorted)
    : KuiListBox(action, alignment, 1, verticalScroll, sorted, true), mode_(mode)
{
}

void KuiOptionList::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    // Unlike KuiToolkitHorizontal, this mapping makes only code 2 centred; codes other than 2 and
    // 3 become left.
    const int alignment = Alignment() == 2 ? 4 : Alignment() == 3 ? 1 : 0;
    // A row count of 0, the initial value, gives a list 3 rows high.
    const int rows = VisibleRows() ? VisibleRows() : 3;
    if (KtkOptionList* widget = KtkCreateOptionList(alignment, VisibleColumns(), rows, IsSorted(), editable_,
                                                    HasVerticalScroll(), HasHorizontalScroll()))
        TakeWidget(widget, slot);
}

// The current option list may belong to another object, so it is used only when found among this
// list's own widgets.
KtkOptionList* KuiOptionList::currentWidget() const
{
    KtkObjectBase* current = KuiCurrentOptionList();
    for (int slot = 0; current && slot < widgets_.Count(); ++slot) {
        if (widgets_.Widget(slot) == current)
            return static_cast<KtkOptionList*>(current);
    }
    return static_cast<KtkOptionList*>(widgets_.FirstWidget());
}

const char* KuiOptionList::GetText()
{
    KtkOptionList* widget = currentWidget();
    return widget ? widget->GetText() : nullptr;
}

int KuiOptionList::SetText(const char* text)
{
    for (KtkListBase* widget : ListWidgets())
        static_cast<KtkOptionList*>(widget)->SetText(text);
    // Counts the slots, including those without a widget.
    return widgets_.Count();
}

// An unrealised list has no widget to ask and answers 0.
int KuiOptionList::HasNoSelection()
{
    KtkOptionList* widget = currentWidget();
    return widget && widget->GetCurrentIndex() == -1 ? 1 : 0;
}
