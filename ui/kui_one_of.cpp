// One-ofs and named one-ofs: pages, the shown child, tabs and their names.
#include "ui/kui_one_of.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_oneof.h"
#include "ui/kui_layout.h"
#include "ui/kui_tab_control.h"

#include <algorithm>

// ---- KuiOneOf ----

KtkOneOfPanel* KuiOneOf::OneOfPanel(int slot) const
{
    // Answers null for a slot without a widget or with a widget of another kind, so callers can
    // walk the slots and skip those not realised. The tag box of a named one-of is reached through
    // here too.
    KtkObjectBase* widget = widgets_.Widget(slot);
    return widget && widget->IsKindOf(KtkKind::OneOfPanel) ? static_cast<KtkOneOfPanel*>(widget) : nullptr;
}

// The index is stored without a range check; the methods that later use the current child test it
// against Count() themselves. Storing it also lets a panel created afterwards start on the right
// page.
void KuiOneOf::Select(int index)
{
    if (Count() == 0)
        return;
    current_ = index;
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkOneOfPanel* panel = OneOfPanel(slot))
            panel->SelectPageByIndex(index);
    }
}

void KuiOneOf::SelectRelative(int delta)
{
    // Stepping past an end lands on the opposite end, however large the step: with 5 children and
    // current 3, a delta of 4 gives 7 and so index 0, not 2. Without children Select returns
    // before storing anything.
    int i = current_ + delta;
    if (i < 0)
        i = Count() - 1;
    else if (i >= Count())
        i = 0;
    Select(i);
}

int KuiOneOf::Selected()
{
    // Returns at the first slot that has a panel, so the toolkit's own idea of the shown page wins
    // over current_ once anything is realised.
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkOneOfPanel* panel = OneOfPanel(slot))
            return panel->IndexOf(panel->GetCurrentPage());
    }
    return current_;
}

void KuiOneOf::Realize(KtkObjectBase* parent, int slot)
{
    // Only a reserved slot gets a new panel. On a slot that already has one, the call just goes on
    // to the children, which picks up those added since.
    if (SlotState(slot) == KuiSlotState::Reserved) {
        KtkOneOfPanel* panel = KtkCreateOneOfPanel(nullptr);
        if (!panel)
            return;
        panel->SetMargin(1);
        AddAcceptedNames(panel);
        widgets_.SetWidget(slot, panel);
    }
    RealizeChildren(parent, slot);
    // This has to follow RealizeChildren, because the page to select is inserted there.
    if (KtkOneOfPanel* panel = OneOfPanel(slot))
        panel->SelectPageByIndex(current_);
}

int KuiOneOf::RealizeChildren(KtkObjectBase* parent, int slot) { return RealizePages(parent, slot, false); }

// Folds one more child's fill code into the mode, which starts at 1. Code 1 turns 1 into 4 and
// code 2 turns 1 into 3; repeating the same code keeps the mode, while mixing them or meeting code
// 0 gives 0, which no later child can undo. Codes 1, 1 end at 4; codes 1, 2 go through 4 to 0.
void KuiOneOf::combineFill(int fill)
{
    switch (fill) {
    case 0:
        fillMode_ = 0;
        break;
    case 1:
        fillMode_ = fillMode_ == 1 || fillMode_ == 4 ? 4 : 0;
        break;
    case 2:
        fillMode_ = fillMode_ == 1 || fillMode_ == 3 ? 3 : 0;
        break;
    default:
        break;
    }
}

int KuiOneOf::RealizePages(KtkObjectBase* parent, int slot, bool named)
{
    KtkOneOfPanel* panel = OneOfPanel(slot);
    KuiSlotList* record = Record(slot);
    // The cast holds only because KuiNamedOneOf alone passes true for named.
    auto* tabs = named ? static_cast<KuiNamedOneOf*>(this)->TabControl() : nullptr;
    for (int i = 0; panel && record && i < Count() && i < record->Count(); ++i) {
        KuiObject* child = Child(i);
        const int childSlot = record->ChildSlot(i);
        // Looked up before the child is realised: a widget that already has a parent sits in a
        // page from an earlier call. Such a child is still realised again, but gets no second page
        // and does not count again in the fill mode.
        KtkObjectBase* before = child->GetWidget(childSlot);
        const bool placed = before && before->GetParent();
        child->Realize(parent, childSlot);
        if (placed)
            continue;
        KtkAlignPanel* page = KtkCreateAlignPanel(0, KuiToolkitHorizontal(horizontal_), nullptr);
        if (!page)
            continue;
        KtkAlignPanel* holder = page;
        // The outer page handles only the horizontal alignment. Top and bottom need a second align
        // panel inside it; if that cannot be created, the child goes straight into the outer page.
        if (vertical_ == 1 || vertical_ == 4) {
            if (KtkAlignPanel* inner = KtkCreateAlignPanel(1, vertical_ == 1 ? 2 : 3, nullptr)) {
                page->AddWithSpan(inner, KtkSpanBoth);
                holder = inner;
            }
        }
        if (tabs && i < tabs->TabCount())
            page->SetTitle(tabs->TabName(i));
        if (KtkObjectBase* widget = child->GetWidget(childSlot)) {
            const int fill = KuiFillCode(child);
            const bool asPanel = named ? !child->IsA(KuiGO::kTypeName) : child->IsA(KuiTile::kTypeName) != 0;
            KuiAlignAdd(holder, widget, fill, asPanel);
            combineFill(fill);
        }
        // Inserting at i keeps page and child indexes equal, which SelectPageByIndex depends on.
        panel->Insert(page, i);
    }
    return Count();
}

void KuiOneOf::LargestChild()
{
    ComputeChildSizes();
    // Starting from zero matters because GetNaturalSize adds margins to this same field; otherwise
    // they would pile up with each call. Width and height may come from different children: 100x20
    // and 30x80 give 100x80.
    natural_ = KuiSizeRequest{};
    for (int i = 0; i < Count(); ++i) {
        const KuiSizeRequest& s = ChildSize(i);
        natural_.width = std::max(natural_.width, s.width);
        natural_.height = std::max(natural_.height, s.height);
        natural_.horizontalWeight = std::max(natural_.horizontalWeight, s.horizontalWeight);
        natural_.verticalWeight = std::max(natural_.verticalWeight, s.verticalWeight);
    }
}

KuiSizeRequest* KuiOneOf::GetNaturalSize(KuiSizeRequest* size)
{
    LargestChild();
    natural_.width += 2 * HorizontalMargin();
    natural_.height += 2 * VerticalMargin();
    *size = natural_;
    return size;
}

void KuiOneOf::PlaceCurrent(const KuiBox& area, int slot)
{
    KuiSlotList* record = Record(slot);
    if (Count() == 0 || current_ < 0 || current_ >= Count() || !record || current_ >= record->Count())
        return;
    if (!SizesValid())
        ComputeChildSizes();
    const KuiSizeRequest& S = ChildSize(current_);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    // A child with a weight takes the whole area in that direction, which leaves no free space, so
    // its alignment has no effect there.
    const int width = S.horizontalWeight != 0 ? areaWidth : S.width;
    const int height = S.verticalWeight != 0 ? areaHeight : S.height;
    const int freeWidth = areaWidth - width;
    const int freeHeight = areaHeight - height;
    // In a 200x100 area, a 50x20 child without weights leaves 150 and 80 free: bottom alignment
    // gives dy 80, centring gives dy 40 and dx 75. For a child larger than the area the free space
    // is negative, and centring lets it overhang on both sides.
    const int dy = vertical_ == 1 ? 0 : vertical_ == 4 ? freeHeight : freeHeight / 2;
    const int dx = horizontal_ == 0 ? 0 : horizontal_ == 3 ? freeWidth : freeWidth / 2;
    const KuiBox child{area.top + dy, area.left + dx, area.top + dy + height, area.left + dx + width};
    const int childSlot = record->ChildSlot(current_);
    Child(current_)->SetGeometry(&child, childSlot);
    Child(current_)->Show(childSlot, 1);
}

void KuiOneOf::SetGeometry(const KuiBox* box, int slot)
{
    PlaceOwnWidget(*box, slot);
    PlaceCurrent(ShrunkByMargins(*box), slot);
}

void KuiOneOf::Show(int slot, int flag)
{
    KuiSlotList* record = Record(slot);
    // Without a valid current child the one-of's own widget is left as it is too.
    if (current_ < 0 || current_ >= Count() || !record || current_ >= record->Count())
        return;
    Child(current_)->Show(record->ChildSlot(current_), flag);
    KuiObject::Show(slot, flag);
}

KtkObjectBase* KuiOneOf::FindKeyTarget(int slot, const char* key)
{
    KuiSlotList* record = Record(slot);
    // Keys are looked up in the shown child only, so a hidden page cannot take them.
    if (current_ < 0 || current_ >= Count() || !record || current_ >= record->Count())
        return nullptr;
    return Child(current_)->FindKeyTarget(record->ChildSlot(current_), key);
}

// ---- KuiNamedOneOf ----

void KuiTabControlAction::Perform()
{
    if (oneOf_)
        oneOf_->SyncSelection();
}

KuiNamedOneOf::KuiNamedOneOf(int horizontalAlignment, int verticalAlignment)
    : KuiOneOf(horizontalAlignment, verticalAlignment),
      tabs_(KuiAddRef(new KuiTabControl(new KuiTabControlAction(this), 0, 0)))
{
}

KuiNamedOneOf::~KuiNamedOneOf()
{
    KuiReleaseRef(tabs_);
    KuiReleaseRef(change_);
}

void KuiNamedOneOf::AppendNamed(KuiObject* object, const char* name) { InsertNamed(object, name, Count()); }

void KuiNamedOneOf::InsertNamed(KuiObject* object, const char* name, int index)
{
    const int before = Count();
    Insert(object, index);
    if (Count() == before)
        return;   // refused: no tab either
    // The tab must get the child's index, since the two are matched by position. Out-of-range
    // indexes mean the end: with 3 children before the call, both -1 and 7 put the tab at 3.
    tabs_->InsertTab(name, index < 0 || index > before ? before : index);
}

const char* KuiNamedOneOf::ChildName(int index) const
{
    return index >= 0 && index < tabs_->TabCount() ? tabs_->TabName(index) : nullptr;
}

void KuiNamedOneOf::RenameChild(int index, const char* name)
{
    tabs_->RenameTab(index, name);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        KtkOneOfPanel* panel = OneOfPanel(slot);
        if (!panel || !panel->IsKindOf(KtkKind::TagBox))
            continue;
        auto* tagBox = static_cast<KtkTagBox*>(panel);
        KString text;
        int value = -1;
        // Reads the tab's value first so that SetPageTab can write it back unchanged along with
        // the new name.
        tagBox->GetPageTab(index, text, value);
        tagBox->SetPageTab(index, name, value);
    }
}

int KuiNamedOneOf::SyncSelection()
{
    const int i = tabs_->GetSelected();
    // Select also sets the tab control's selection. The comparison ends the exchange if the action
    // runs again for the tab that is already current.
    if (i != Current())
        Select(i);
    return i;
}

void KuiNamedOneOf::SetChangeAction(KuiAction* action)
{
    KuiHoldAction(change_, action, this);
}

int KuiNamedOneOf::Remove(int index)
{
    // Child and tab go together; removing only one would shift every later name onto the wrong
    // child.
    const int result = KuiTileList::Remove(index);
    if (index >= 0 && index < tabs_->TabCount())
        tabs_->RemoveTab(index);
    return result;
}

void KuiNamedOneOf::Select(int index)
{
    KuiOneOf::Select(index);
    if (Count() > 0)
        tabs_->SetSelected(index);
}

void KuiNamedOneOf::Realize(KtkObjectBase* parent, int slot)
{
    if (SlotState(slot) == KuiSlotState::Reserved) {
        KtkTagBox* tagBox = KtkCreateTagBox(nullptr);
        if (!tagBox)
            return;
        tagBox->SetMargin(1);
        // The callback receives this as a plain pointer and casts it back to KuiNamedOneOf, so
        // nothing else may be passed as its data.
        tagBox->SetCallback(KuiNamedOneOfCallback, this);
        AddAcceptedNames(tagBox);
        widgets_.SetWidget(slot, tagBox);
    }
    // The tab control is realised under the same slot number, which is why NewSlot and FreeSlot
    // are passed on to it as well.
    tabs_->Realize(parent, slot);
    RealizeChildren(parent, slot);
    if (KtkOneOfPanel* panel = OneOfPanel(slot))
        panel->SelectPageByIndex(Current());
}

KuiSizeRequest* KuiNamedOneOf::GetNaturalSize(KuiSizeRequest* size)
{
    LargestChild();
    KuiSizeRequest tabs;
    tabs_->GetNaturalSize(&tabs);
    // With tabs of 120x25, a largest child of 200x100 and no margins, the result is 340x145.
    natural_.width += tabs.width + 2 * kPageInset + 2 * HorizontalMargin();
    natural_.height += tabs.height + 2 * kPageInset + 2 * VerticalMargin();
    *size = natural_;
    return size;
}

void KuiNamedOneOf::SetGeometry(const KuiBox* box, int slot)
{
    const KuiBox R = ShrunkByMargins(*box);
    PlaceOwnWidget(*box, slot);
    KuiSizeRequest tabs;
    tabs_->GetNaturalSize(&tabs);
    const KuiBox tabBox{0, 0, tabs.height, box->right - box->left};
    tabs_->SetGeometry(&tabBox, slot);
    // The page area starts from 0, 0 and takes only its size from the shrunken box. For a 300x200
    // inner box and tabs 25 high it runs from top 35, left 10 to bottom 190, right 290.
    const KuiBox pages{tabs.height + kPageInset, kPageInset, (R.bottom - R.top) - kPageInset,
                       (R.right - R.left) - kPageInset};
    PlaceCurrent(pages, slot);
}

void KuiNamedOneOf::Show(int slot, int flag)
{
    tabs_->Show(slot, flag);
    KuiOneOf::Show(slot, flag);
}

int KuiNamedOneOf::NewSlot()
{
    tabs_->NewSlot();
    return KuiOneOf::NewSlot();
}

int KuiNamedOneOf::FreeSlot(int slot, int release)
{
    const int result = KuiOneOf::FreeSlot(slot, release);
    tabs_->FreeSlot(slot, release);
    return result;
}

int KuiNamedOneOf::HasControl(int slot)
{
    tabs_->HasControl(slot);
    return KuiOneOf::HasControl(slot);
}

void KuiNamedOneOfCallback(void* data, KtkEvent* event)
{
    auto* oneOf = static_cast<KuiNamedOneOf*>(data);
    // Other events, and tab changes without a change action, leave the event's result untouched.
    if (oneOf && event->kind == KtkEv::TabChange) {
        if (KuiAction* change = oneOf->ChangeAction())
            event->result = change->Run();
    }
}
