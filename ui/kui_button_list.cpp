// Button lists, check lists and radio lists: items, selection, realisation and the program's choices.
#include "ui/kui_button_list.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_message_stream.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_layout.h"
#include "ui/kui_macro.h"
#include "ui/kui_timer.h"

#include <ostream>

// Keeps the item records of a list and carries changes of items, selection and enabled state over
// to its realised toolkit widgets. The records are the source: Realize builds a check or radio
// widget for a reserved slot and replays them onto it, while later edits change the records and
// then walk ListWidgets, so an index names the same item on both sides. Choose sends a program's
// choice through the virtual SetSelected before it defers the action. Measured item sizes are
// cached and computed again by GetItemBox once itemBoxesValid_ has been cleared.
KuiButtonList::KuiButtonList(KuiAction* action, int vertical, int alignment, int sorted)
    : alignment_(alignment), vertical_(vertical), sorted_(sorted)
{
    SetAction(action);
}

// Deleting a record also releases its counted bitmap; the last line gives back the reference that
// SetAlignList took.
KuiButtonList::~KuiButtonList()
{
    for (int i = 0; i < items_.Count(); ++i)
        delete items_.At(i);
    KuiReleaseRef(aligned_);
}

void KuiButtonList::ReportIndex(const char* prefix, int index)
{
    KtkMessageStream << prefix << index << "\n" << std::flush;
}

// Slots without a widget are left out, so the result can be shorter than the table, or empty. The
// cast relies on the table holding only list widgets.
std::vector<KtkListBase*> KuiButtonList::ListWidgets() const
{
    std::vector<KtkListBase*> lists;
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            lists.push_back(static_cast<KtkListBase*>(widget));
    }
    return lists;
}

// ---- values ----

const char* KuiButtonList::SchemeValue()
{
    selection_.Assign("(");
    // The buffer already holds the bracket, so its length can't tell whether a key came before;
    // hence the flag. With nothing selected the result is "()".
    bool first = true;
    for (int i = 0; i < items_.Count(); ++i) {
        const KuiButtonVals* item = items_.At(i);
        if (!item->selected)
            continue;
        if (!first)
            selection_.AppendChar(' ');
        selection_.Append(item->key);
        first = false;
    }
    selection_.AppendChar(')');
    return selection_.Text();
}

KString KuiButtonList::SelectedKeys() const
{
    KString keys;
    for (int i = 0; i < items_.Count(); ++i) {
        const KuiButtonVals* item = items_.At(i);
        // Empty keys are skipped, so the length alone decides on the separator: selected keys a,
        // empty and c give "a c".
        if (!item->selected || item->key.Length() == 0)
            continue;
        if (keys.Length())
            keys.AppendChar(' ');
        keys.Append(item->key);
    }
    return keys;
}

int KuiButtonList::GetSelection(std::int32_t* states) const
{
    int last = -1;
    for (int i = 0; i < items_.Count(); ++i) {
        const std::int32_t selected = items_.At(i)->selected;
        if (states)
            states[i] = selected;
        if (selected)
            last = i;
    }
    return last;
}

KuiButtonVals* KuiButtonList::GetItem(int index) { return items_.At(index); }

// ---- realisation ----

void KuiButtonList::addToWidget(KtkListBase* widget, const KuiButtonVals* item, int position)
{
    // A bitmap wins over a label. CreateWidget runs once per list widget, so an item shown in two
    // lists gets two toolkit bitmaps.
    if (item->bitmap)
        widget->AddBitmapItem(item->bitmap->CreateWidget(), item->key.Text(), position);
    else
        widget->AddItem(item->label.Text(), item->key.Text(), position);
}

// Needs an empty widget: items are appended in order, so widget index i is item i and its states
// can be set right after it is added.
void KuiButtonList::ReplayItems(KtkListBase* widget) const
{
    for (int i = 0; i < items_.Count(); ++i) {
        const KuiButtonVals* item = items_.At(i);
        addToWidget(widget, item, -1);
        if (item->selected == 1)
            widget->SetSelected(i, 1);
        if (item->enabled == 0)
            widget->SetItemSelectable(i, 0);
    }
}

void KuiButtonList::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    // A column passes 0 and aligns its items horizontally; a row passes 1 and aligns them
    // vertically, so alignment_ is translated for the axis across the list.
    const int row = vertical_ ? 0 : 1;
    const int alignment = vertical_ ? KuiToolkitHorizontal(alignment_) : KuiToolkitVertical(alignment_);
    KtkCheckList* widget = IsA(KuiCheckList::kTypeName) ? KtkCreateCheckList(row, alignment, 0)
                                                        : KtkCreateRadioList(row, alignment, 0);
    if (!widget)
        return;
    widget->SetSpacing(1);
    widget->SetCallback(KuiControlCallback, this);
    widgets_.SetWidget(slot, widget);
    if (!IsEnabled())
        widget->Disable();
    ReplayItems(widget);
}

// ---- items ----

int KuiButtonList::insertItem(KuiButtonVals* item, const char* key, int position)
{
    // Boxes are stored by index, and an insertion shifts the items behind it, so the cache is
    // dropped.
    itemBoxesValid_ = 0;
    item->selected = 0;
    item->enabled = 1;
    item->key.Assign(key);
    if (position < 0 || position > items_.Count())
        position = -1;   // a place past the end appends, in the items and in the widgets alike
    // The list owns the record from here. With three items, position 1 moves items 1 and 2 to 2
    // and 3, while position 7 has become -1 and inserts at 3.
    items_.Insert(position == -1 ? items_.Count() : position, item);
    for (KtkListBase* widget : ListWidgets())
        addToWidget(widget, item, position);
    return widgets_.Count();
}

int KuiButtonList::AddBitmapItem(KuiBitmap* bitmap, const char* key, int position)
{
    auto* item = new KuiButtonVals;
    item->bitmap = KuiAddRef(bitmap);
    return insertItem(item, key ? key : "", position);
}

int KuiButtonList::AddTextItem(const char* label, const char* key, int position)
{
    auto* item = new KuiButtonVals;
    item->label.Assign(label);
    item->hasLabel = label != nullptr;
    return insertItem(item, key ? key : label, position);
}

int KuiButtonList::AddItem(const char* label, const char* key)
{
    // The search relies on the labels already being in order; AddTextItem places an item where it
    // is told, even in a sorted list.
    return AddTextItem(label, key, sorted_ ? FindInsertPosition(label) : -1);
}

int KuiButtonList::FindInsertPosition(const char* label) const
{
    const KString given(label);
    for (int i = 0; i < items_.Count(); ++i) {
        const KuiButtonVals* item = items_.At(i);
        // An equal label goes behind those already there: adding b to a, b, c first sorts before c
        // and gives 2. Items without a label are passed over.
        if (item->hasLabel && given.IsLess(item->label.Text()))
            return i;
    }
    return items_.Count();
}

int KuiButtonList::RemoveItem(int index)
{
    itemBoxesValid_ = 0;
    KuiButtonVals* item = items_.At(index);
    if (!item)
        return widgets_.Count();
    items_.RemoveAt(index);
    delete item;
    for (KtkListBase* widget : ListWidgets())
        widget->RemoveItem(index);
    return widgets_.Count();
}

int KuiButtonList::RemoveAllItems()
{
    itemBoxesValid_ = 0;
    for (int i = 0; i < items_.Count(); ++i)
        delete items_.At(i);
    items_.Clear();
    for (KtkListBase* widget : ListWidgets())
        widget->RemoveAllItems();
    return widgets_.Count();
}

int KuiButtonList::SetItemEnabled(int index, int state)
{
    if (index < 0 || index >= items_.Count()) {
        ReportIndex("Error: KuiButtonList: invalid index=", index);
        return widgets_.Count();
    }
    items_.At(index)->enabled = state;
    for (KtkListBase* widget : ListWidgets())
        widget->SetItemSelectable(index, state);
    return widgets_.Count();
}

int KuiButtonList::SetEnabled(int flag)
{
    // Overwrites each item's own state, so an item disabled separately is enabled again by
    // SetEnabled(1).
    for (int i = 0; i < items_.Count(); ++i)
        SetItemEnabled(i, flag);
    return KuiGO::SetEnabled(flag);
}

// ---- selection ----

void KuiButtonList::SetSelected(int index, int state)
{
    if (index >= items_.Count()) {
        ReportIndex("Error: KuiButtonList: invalid index=", index);
        return;
    }
    for (KtkListBase* widget : ListWidgets())
        widget->SetSelected(index, state);
    // With item 0 selected, SetSelected(2, 1) clears 0 and sets 2, while SetSelected(2, 0) touches
    // only item 2. For -1 no j matches, so the second branch clears them all.
    for (int j = 0; j < items_.Count(); ++j) {
        KuiButtonVals* item = items_.At(j);
        if (j == index)
            item->selected = state;
        else if ((state == 1 && item->selected == 1) || index == -1)
            item->selected = 0;
    }
}

void KuiButtonList::SelectOne(int index, int state)
{
    items_.At(index)->selected = state;
    for (KtkListBase* widget : ListWidgets())
        widget->SetSelected(index, state);
}

void KuiCheckList::SetSelected(int index, int state)
{
    // Here -1 is refused, though the base class takes it as "clear all". The check also guards
    // SelectOne, which uses the record without testing it.
    if (index < 0 || index >= ItemCount()) {
        ReportIndex("Error: KuiCheckList: invalid index=", index);
        return;
    }
    SelectOne(index, state);
}

int KuiButtonList::Choose(int index, int state)
{
    KtkObjectBase* first = widgets_.FirstWidget();
    SetSelected(index, ChoiceState(state));
    // Without a widget the records still change and the macro is still told, but no action is
    // deferred.
    if (first) {
        first->SetFocus();
        KuiDeferAction(GetAction());
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    // The macro receives the state passed in, not the one from ChoiceState: Choose(2, 0) on a
    // radio list selects item 2 but reports 0.
    return macro->Echoes() ? macro->OnButtonList(this, state, index) : 0;
}

// ---- uniform sizes ----

void KuiButtonList::SetUniform(int code)
{
    uniform_ = code;
    // Items added later start with their record's own default of 3, not with this code.
    if (!KuiEqualizeAll()) {
        for (int i = 0; i < items_.Count(); ++i)
            items_.At(i)->uniform = code;
    }
    itemBoxesValid_ = 0;
}

void KuiButtonList::AlignWith(KuiButtonList* list, int code)
{
    if (list == this) {
        KuiReport("Error:: Cannot align object against itself\n");
        return;
    }
    SetAlignList(list, code);
}

void KuiButtonList::SetAlignList(KuiButtonList* list, int code)
{
    itemBoxesValid_ = 0;
    KuiAssignRef(aligned_, list);
    // A null list ends the alignment and restores the initial 3, whatever code was passed.
    uniform_ = list ? code : 3;
}

void KuiButtonList::ComputeItemBoxes()
{
    itemBoxes_.assign(static_cast<std::size_t>(items_.Count()), KuiSizeRequest{});
    KtkObjectBase* first = widgets_.FirstWidget();
    // The kind is tested before the cast; for another kind of widget the boxes stay zero.
    if (first && first->IsKindOf(KtkKind::CheckList)) {
        auto* list = static_cast<KtkCheckList*>(first);
        for (int i = 0; i < items_.Count(); ++i) {
            if (KtkButton* button = list->ButtonAt(i)) {
                KgeoPoint size{0, 0};
                button->AdjustSize(size);
                itemBoxes_[static_cast<std::size_t>(i)] = {size.x, size.y, 0, 0};
            }
        }
    }
    itemBoxesValid_ = 1;
}

void KuiButtonList::GetItemBox(int index, int* width, int* height)
{
    if (!itemBoxesValid_)
        ComputeItemBoxes();
    const bool inside = index >= 0 && index < static_cast<int>(itemBoxes_.size());
    *width = inside ? itemBoxes_[static_cast<std::size_t>(index)].width : 0;
    *height = inside ? itemBoxes_[static_cast<std::size_t>(index)].height : 0;
}
