// List boxes, option lists, check lists and radio lists: item records, sorting, selection rules and the
// button layout of check and radio lists.
#include "toolkit/ktk_list.h"

#include "geometry/kgeo_text.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Keeps the items of the list widgets as owned records and mirrors each change to what the user
// sees. List boxes and option lists pass it to their peer under the record's index. Check and
// radio lists instead keep one child button per record, so record i and child i must stay in step
// through every insertion and removal. The base class holds the sorting, lookup and
// single-selection rules, and a radio list adds the index of its current item. Texts are copied
// into the records with strdup, null staying null, and released with free.
char* copyText(const char* text) { return text ? strdup(text) : nullptr; }

}  // namespace

// Text and key are copied, so the caller keeps its own strings; the bitmap is stored as passed and
// belongs to the record from then on.
KtkListItem::KtkListItem(const char* t, KtkBitmap* b, const char* k) : text(copyText(t)), bitmap(b), key(copyText(k)) {}

KtkListItem::~KtkListItem()
{
    if (bitmap)
        bitmap->DeleteSelf();
    std::free(text);
    std::free(key);
}

// Answers 1 while the new text sorts after the item and 0 once it does not; FindInsertPosition
// stops at the first 0.
int KtkListDefaultCompare(const char* newText, const char* itemText) { return KgeoStrCompare(newText, itemText) > 0; }

// ---- KtkListBase ----

KtkListBase::KtkListBase(int alignment, int columns, int rows, int sorted)
    : sorted_(sorted), alignment_(alignment), visibleRows_(rows), visibleColumns_(columns)
{
    SetKind(KtkKind::ListBase);
}

KtkListBase::~KtkListBase() = default;

int KtkListBase::IsKindOf(int kind) const { return kind == KtkKind::ListBase || KtkWidgetBase::IsKindOf(kind); }

KtkListPeer* KtkListBase::listPeer() const { return static_cast<KtkListPeer*>(GetPeer()); }

// Takes ownership of the record and answers the index it really got. A negative position or one
// past the end appends: with 3 items, -1 and 7 both give 3.
int KtkListBase::insertRecord(KtkListItem* record, int position)
{
    const int count = GetItemCount();
    const int index = (position < 0 || position >= count) ? count : position;
    items_.insert(items_.begin() + index, std::unique_ptr<KtkListItem>(record));
    return index;
}

// Does no range check of its own; both RemoveItem callers reject a bad index first.
void KtkListBase::destroyRecord(int index) { items_.erase(items_.begin() + index); }

// The list box and option list forms: the record, then the peer at the same index.
void KtkListBase::AddBitmapItem(KtkBitmap* bitmap, const char* key, int position)
{
    const int index = insertRecord(new KtkListItem(nullptr, bitmap, key), position);
    if (listPeer())
        listPeer()->InsertItem(GetItem(index), index);
}

void KtkListBase::AddItem(const char* text, const char* key, int position)
{
    // In a sorted list the caller's position is ignored. Bitmap items are not sorted:
    // AddBitmapItem keeps the given position.
    if (sorted_)
        position = FindInsertPosition(text);
    // The peer must get the index answered here, not the requested position, or the two would
    // number their items differently.
    const int index = insertRecord(new KtkListItem(text, nullptr, key), position);
    if (listPeer())
        listPeer()->InsertItem(GetItem(index), index);
}

void KtkListBase::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    // The record and its texts are already destroyed when the peer is told, so the peer gets just
    // the index.
    destroyRecord(index);
    if (listPeer())
        listPeer()->RemoveItem(index);
}

void KtkListBase::RemoveAllItems()
{
    items_.clear();
    if (listPeer())
        listPeer()->RemoveAllItems();
}

// Flag 1 selects the item and clears all others; flag 0 clears only the item itself. An index past
// the end changes nothing, but with flag 1 a negative index or an unselectable item matches no
// branch that selects, so the whole list ends up unselected.
void KtkListBase::selectSingle(int index, int flag)
{
    if (index >= GetItemCount())
        return;
    for (int i = 0; i < GetItemCount(); ++i) {
        KtkListItem& item = *items_[i];
        if (i == index && item.selectable)
            item.selected = flag;
        else if (flag == 1)
            item.selected = 0;
    }
}

void KtkListBase::SetSelected(int index, int flag) { selectSingle(index, flag); }

KtkListItem* KtkListBase::SetItemSelectable(int index, int flag)
{
    KtkListItem* item = GetItem(index);
    if (item)
        item->selectable = flag;
    return item;
}

// Answers the highest selected index, or -1 for none. A non-null states array needs room for
// GetItemCount() entries: with items 1 and 3 of 4 selected it receives 0, 1, 0, 1 and the answer
// is 3.
int KtkListBase::GetSelection(int* states) const
{
    int last = -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (states)
            states[i] = items_[i]->selected;
        if (items_[i]->selected)
            last = i;
    }
    return last;
}

void KtkListBase::tellParentPanel()
{
    // The kind test guards the static_cast: a parent that is no panel is left alone.
    KtkObjectBase* parent = GetParentObject();
    if (parent && parent->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(parent)->UpdateChildSize(this);
}

void KtkListBase::SetVisibleSize(int columns, int rows)
{
    visibleColumns_ = columns;
    visibleRows_ = rows;
    tellParentPanel();
}

// The range check for the getters below: any bad index, -1 included, gives null, which they turn
// into null or 0.
KtkListItem* KtkListBase::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? items_[index].get() : nullptr;
}

const char* KtkListBase::GetItemText(int index) const
{
    KtkListItem* item = GetItem(index);
    return item ? item->text : nullptr;
}

const char* KtkListBase::GetItemKey(int index) const
{
    KtkListItem* item = GetItem(index);
    return item ? item->key : nullptr;
}

int KtkListBase::IsItemSelected(int index) const
{
    KtkListItem* item = GetItem(index);
    return item ? item->selected : 0;
}

int KtkListBase::IsItemSelectable(int index) const
{
    KtkListItem* item = GetItem(index);
    return item ? item->selectable : 0;
}

// Searches from the front, so among duplicate keys the lowest index wins.
int KtkListBase::FindItem(const char* key) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (KgeoStrCompare(items_[i]->key, key) == 0)
            return i;
    }
    return -1;
}

// Null restores the default order. Items already in the list are not sorted again; the new
// function counts from the next insertion on.
void KtkListBase::SetCompare(KtkListCompare compare) { compare_ = compare ? compare : KtkListDefaultCompare; }

// Linear search for the first item the new text does not sort after. Inserting "b" into a, b, c:
// against "a" the compare gives 1, against "b" 0, so the answer is 1 and the new item goes before
// its equal. If no compare gives 0, the text goes to the end.
int KtkListBase::FindInsertPosition(const char* text) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (compare_(text, items_[i]->text) == 0)
            return i;
    }
    return GetItemCount();
}

// ---- KtkListBox ----

KtkListBox::KtkListBox(int alignment, int columns, int rows, int multiple, int sorted, int verticalBar,
                       int horizontalBar)
    : KtkListBase(alignment, columns, rows, sorted), multiple_(multiple), horizontalBar_(horizontalBar),
      verticalBar_(verticalBar)
{
    SetKind(KtkKind::ListBox);
    // Made here and not in the base constructor, so the kind is already ListBox when the factory
    // receives the object.
    AttachPeer(KtkGetPeerFactory()->MakeListPeer(this));
}

int KtkListBox::IsKindOf(int kind) const { return kind == KtkKind::ListBox || KtkListBase::IsKindOf(kind); }

void KtkListBox::SetSelected(int index, int flag)
{
    // With multiple selection the other items keep their state, and an unselectable item is forced
    // to 0 whatever the flag.
    if (multiple_ == 1) {
        if (KtkListItem* item = GetItem(index))
            item->selected = item->selectable ? flag : 0;
    } else {
        selectSingle(index, flag);
    }
    if (listPeer())
        listPeer()->SetSelected(index, flag);
}

// ---- KtkOptionList ----

KtkOptionList::KtkOptionList(int alignment, int columns, int rows, int sorted, int editable, int verticalBar,
                             int horizontalBar)
    : KtkListBase(alignment, columns, rows, sorted), editable_(editable), horizontalBar_(horizontalBar),
      verticalBar_(verticalBar)
{
    SetKind(KtkKind::OptionList);
    AttachPeer(KtkGetPeerFactory()->MakeListPeer(this));
}

KtkOptionList::~KtkOptionList() = default;

int KtkOptionList::IsKindOf(int kind) const { return kind == KtkKind::OptionList || KtkListBase::IsKindOf(kind); }

void KtkOptionList::SetSelected(int index, int flag)
{
    // Only an index past the end stops here. A negative one goes on, and with flag 1 clears every
    // record before the peer is told.
    if (index >= GetItemCount())
        return;
    selectSingle(index, flag);
    if (listPeer())
        listPeer()->SetSelected(index, flag);
}

void KtkOptionList::ShowDropDown(int flag)
{
    if (listPeer())
        listPeer()->ShowDropDown(flag);
}

// The peer, not the records, knows the current entry; without a peer the answer is -1.
int KtkOptionList::GetCurrentIndex() { return listPeer() ? listPeer()->GetCurrentIndex() : -1; }

const char* KtkOptionList::GetText() { return listPeer() ? listPeer()->GetText() : nullptr; }

void KtkOptionList::SetText(const char* text)
{
    if (listPeer())
        listPeer()->SetDisplayText(text);
}

void KtkOptionList::SetDisplayBitmap(KtkBitmap* bitmap)
{
    if (!editable_ && bitmap && listPeer())
        listPeer()->SetDisplayBitmap(bitmap);
}

// Keeps a private copy of the colour. Null drops it, and GetBackground then falls back to the
// inherited colour.
void KtkOptionList::SetBackgroundColor(const KtkColor* color)
{
    if (!color)
        background_.reset();
    else if (background_)
        background_->Assign(*color);
    else
        background_ = std::make_unique<KtkColor>(*color);
}

KtkColor* KtkOptionList::GetBackground() { return background_ ? background_.get() : KtkListBase::GetBackground(); }

// ---- KtkCheckList ----

KtkCheckList::KtkCheckList(int horizontal, int alignment, int sorted, KtkDeferPeer)
    : KtkListBase(alignment, 0, 0, sorted), horizontal_(horizontal)
{
    SetKind(KtkKind::CheckList);
}

KtkCheckList::KtkCheckList(int horizontal, int alignment, int sorted)
    : KtkCheckList(horizontal, alignment, sorted, KtkDeferPeer{})
{
    AttachPeer(KtkGetPeerFactory()->MakeListPeer(this));
}

int KtkCheckList::IsKindOf(int kind) const { return kind == KtkKind::CheckList || KtkListBase::IsKindOf(kind); }

KtkButton* KtkCheckList::makeButton(const char* text, KtkBitmap* bitmap)
{
    return bitmap ? static_cast<KtkButton*>(KtkCreateBitmapCheckBox(bitmap, 4))
                  : static_cast<KtkButton*>(KtkCreateCheckBox(text, 4));
}

// Child index equals item index, and the cast holds only while every child is a button put in by
// insertWithButton.
KtkButton* KtkCheckList::ButtonAt(int index) const
{
    KtkElement* e = ChildAt(index);
    return e ? static_cast<KtkButton*>(e->AsObject()) : nullptr;
}

void KtkCheckList::afterButtonsChanged()
{
    LayoutItems();
    Redraw();
    tellParentPanel();
}

void KtkCheckList::insertWithButton(KtkListItem* record, KtkButton* button, int position)
{
    // The child goes in before the record so that GetItemCount() is still the old count, the same
    // one insertRecord will test. With 3 items, position 1 is 1 for both, while position 3 becomes
    // -1 here and index 3 there.
    if (button)
        InsertChild(button, position >= 0 && position < GetItemCount() ? position : -1);
    insertRecord(record, position);
    // In a hidden list the button waits for Show, which shows every child.
    if (button && IsVisible())
        button->Show();
    afterButtonsChanged();
}

void KtkCheckList::AddItem(const char* text, const char* key, int position)
{
    if (IsSorted())
        position = FindInsertPosition(text);
    KtkButton* button = makeButton(text, nullptr);
    insertWithButton(new KtkListItem(text, nullptr, key), button, position);
}

void KtkCheckList::AddBitmapItem(KtkBitmap* bitmap, const char* key, int position)
{
    // The button owns the picture; the record only says what the item is.
    KtkButton* button = makeButton(nullptr, bitmap);
    // The text "bitmap" is what GetItemText answers for this item and what later sorted insertions
    // compare against.
    insertWithButton(new KtkListItem("bitmap", nullptr, key), button, position);
}

void KtkCheckList::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    destroyRecord(index);
    // Removing the record did not move the children, so the same index still finds the matching
    // button.
    if (KtkButton* button = ButtonAt(index))
        button->DeleteSelf();
    afterButtonsChanged();
}

void KtkCheckList::RemoveAllItems()
{
    items_.clear();
    // The loop advances only because a deleted button leaves the child chain, which makes the next
    // one first.
    while (KtkElement* button = GetFirstChild())
        button->DeleteSelf();
}

void KtkCheckList::SetSelected(int index, int flag)
{
    KtkListItem* item = GetItem(index);
    if (!item)
        return;
    // Items are independent here: no other item is cleared, and the selectable flag is not
    // consulted.
    item->selected = flag;
    if (KtkButton* button = ButtonAt(index))
        button->SetState(flag);
}

KtkListItem* KtkCheckList::SetItemSelectable(int index, int flag)
{
    KtkListItem* item = KtkListBase::SetItemSelectable(index, flag);
    // A bad index gives a null item, which skips the button lookup. Only a flag of exactly 1
    // enables the button.
    if (KtkButton* button = item ? ButtonAt(index) : nullptr)
        button->SetEnabled(flag == 1);
    return item;
}

void KtkCheckList::Show()
{
    KtkListBase::Show();
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext())
        e->AsObject()->Show();
}

// Overwrites the incoming size with the preferred one: along the list a spacing before, after each
// button and once more at the end, across it the largest button plus two spacings. With spacing 4,
// horizontal buttons of 30x10 and 20x12 give x = 4 + 34 + 24 + 4 = 66 and y = 12 + 8 = 20.
void KtkCheckList::AdjustSize(KgeoPoint& size)
{
    const int s = spacing_;
    KgeoPoint total{s, s};
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext()) {
        KgeoPoint b{0, 0};
        e->AsObject()->AdjustSize(b);
        if (horizontal_) {
            total.x += b.x + s;
            total.y = std::max(total.y, b.y + 2 * s);
        } else {
            total.y += b.y + s;
            total.x = std::max(total.x, b.x + 2 * s);
        }
    }
    (horizontal_ ? total.x : total.y) += s;
    size = total;
}

void KtkCheckList::LayoutItems()
{
    const int s = spacing_;
    KgeoPoint own;
    GetSize(own);
    KgeoPoint preferred{0, 0};
    AdjustSize(preferred);
    // Never lay out in less than the preferred size, or the halved surplus below would be negative
    // and push buttons off the start.
    own.x = std::max(own.x, preferred.x);
    own.y = std::max(own.y, preferred.y);
    // Surplus length is split evenly. With spacing 4, an own width of 106 and a preferred one of
    // 66, a horizontal list starts at 20 + 4 = 24, and a 30 wide button puts the next at 58.
    int x = (own.x - preferred.x) / 2 + s;
    int y = (own.y - preferred.y) / 2 + s;
    const int alignment = GetAlignment();
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* button = e->AsObject();
        KgeoPoint b{0, 0};
        button->AdjustSize(b);
        if (horizontal_) {
            // Across a horizontal list, 2 aligns to the top, 3 to the bottom, and other values
            // centre.
            y = alignment == 2 ? s : alignment == 3 ? own.y - s - b.y : (own.y - b.y) / 2;
            button->MoveTo({x, y});
            x += s + b.x;
        } else {
            // Across a vertical list, 0 aligns left, 1 right, and other values centre.
            x = alignment == 0 ? s : alignment == 1 ? own.x - s - b.x : (own.x - b.x) / 2;
            button->MoveTo({x, y});
            y += s + b.y;
        }
    }
}

// ---- KtkRadioList ----

KtkRadioList::KtkRadioList(int horizontal, int alignment, int sorted)
    : KtkCheckList(horizontal, alignment, sorted, KtkDeferPeer{})
{
    SetKind(KtkKind::RadioList);
    AttachPeer(KtkGetPeerFactory()->MakeListPeer(this));
}

// A radio list also answers to the CheckList, ListBase and widget kinds.
int KtkRadioList::IsKindOf(int kind) const { return kind == KtkKind::RadioList || KtkCheckList::IsKindOf(kind); }

KtkButton* KtkRadioList::makeButton(const char* text, KtkBitmap* bitmap)
{
    return bitmap ? static_cast<KtkButton*>(KtkCreateBitmapRadioButton(bitmap))
                  : static_cast<KtkButton*>(KtkCreateRadioButton(text));
}

void KtkRadioList::RemoveItem(int index)
{
    // Tested again although the base does it, because a rejected index must not shift current_
    // below.
    if (index < 0 || index >= GetItemCount())
        return;
    KtkCheckList::RemoveItem(index);
    // Items behind the removed one move down: with current_ 3, removing item 1 makes it 2.
    if (current_ > index)
        --current_;
    else if (current_ == index)
        current_ = -1;     // the current item is gone: none is current
}

void KtkRadioList::RemoveAllItems()
{
    KtkCheckList::RemoveAllItems();
    current_ = -1;
}

void KtkRadioList::SetSelected(int index, int flag)
{
    KtkListItem* item = GetItem(index);
    if (!item)
        return;
    // Clears the old choice before setting the new one. GetItem(-1) is null, so nothing is cleared
    // when no item is current.
    if (flag == 1 && current_ != index && GetItem(current_)) {
        GetItem(current_)->selected = 0;
        if (KtkButton* previous = ButtonAt(current_))
            previous->SetState(0);
    }
    item->selected = flag;
    if (KtkButton* button = ButtonAt(index))
        button->SetState(flag);
    // Switching off the current item leaves the list with no choice; switching off another one
    // keeps current_.
    if (flag == 1)
        current_ = index;
    else if (current_ == index)
        current_ = -1;
}

void KtkRadioList::Show()
{
    KtkCheckList::Show();
    // Sets the state of the current button again once the buttons are shown; as the index is
    // unchanged, no other item is cleared.
    if (current_ >= 0)
        SetSelected(current_, 1);
}

extern "C" {

// Answers null when the memory for the object itself cannot be had; an exception thrown inside the
// constructor still reaches the caller.
KtkListBox* KtkNewListBox(int alignment, int columns, int rows, int multiple, int sorted, int verticalBar,
                          int horizontalBar)
{
    return new (std::nothrow) KtkListBox(alignment, columns, rows, multiple, sorted, verticalBar, horizontalBar);
}

KtkListBox* KtkCreateListBox(int alignment, int columns, int rows, int multiple, int sorted, int verticalBar,
                             int horizontalBar)
{
    return KtkNewListBox(alignment, columns, rows, multiple, sorted, verticalBar, horizontalBar);
}

// Here sorted comes before editable, while the list box takes multiple before sorted; all are
// ints, so a swap compiles silently.
KtkOptionList* KtkNewOptionList(int alignment, int columns, int rows, int sorted, int editable, int verticalBar,
                                int horizontalBar)
{
    return new (std::nothrow) KtkOptionList(alignment, columns, rows, sorted, editable, verticalBar, horizontalBar);
}

KtkOptionList* KtkCreateOptionList(int alignment, int columns, int rows, int sorted, int editable, int verticalBar,
                                   int horizontalBar)
{
    return KtkNewOptionList(alignment, columns, rows, sorted, editable, verticalBar, horizontalBar);
}

// The direction comes first here and alignment second, unlike the two lists above.
KtkCheckList* KtkNewCheckList(int horizontal, int alignment, int sorted)
{
    return new (std::nothrow) KtkCheckList(horizontal, alignment, sorted);
}

KtkCheckList* KtkCreateCheckList(int horizontal, int alignment, int sorted)
{
    return KtkNewCheckList(horizontal, alignment, sorted);
}

KtkRadioList* KtkNewRadioList(int horizontal, int alignment, int sorted)
{
    return new (std::nothrow) KtkRadioList(horizontal, alignment, sorted);
}

KtkRadioList* KtkCreateRadioList(int horizontal, int alignment, int sorted)
{
    return KtkNewRadioList(horizontal, alignment, sorted);
}
}
