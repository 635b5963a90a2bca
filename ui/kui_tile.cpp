// Tiles and tile lists: children, slot records, uniform sizes, docking and the realisation of children.
#include "ui/kui_tile.h"

#include "toolkit/ktk_panel.h"
#include "ui/kui_button_list.h"
#include "ui/kui_layout.h"
#include "ui/kui_menu.h"
#include "ui/kui_spacer.h"

#include <algorithm>

// ---- KuiTile ----

int KuiTile::SetEnabled(int flag)
{
    KuiObjectTile* children = Children();
    children->Reset();
    while (KuiObject* child = children->Next())
        child->SetEnabled(flag);
    return widgets_.Count();
}

KuiBox KuiTile::ShrunkByMargins(const KuiBox& box) const
{
    // With margins of 5 vertically and 10 horizontally, the box 0, 0, 100, 200 (top, left, bottom,
    // right) becomes 5, 10, 95, 190.
    return {box.top + VerticalMargin(), box.left + HorizontalMargin(), box.bottom - VerticalMargin(),
            box.right - HorizontalMargin()};
}

void KuiTile::PlaceOwnWidget(const KuiBox& box, int slot)
{
    if (KtkObjectBase* widget = widgets_.Widget(slot)) {
        // KuiBox is ordered top, left, bottom, right, while the geometry call below passes left
        // first, so the fields are handed over by name and not by position.
        const KuiBox inner = ShrunkByMargins(ShrunkByMargins(box));
        widget->SetGeometry(KgeoBox(inner.left, inner.top, inner.right, inner.bottom));
    }
}

int KuiTile::Rebuild()
{
    const int count = widgets_.Count();
    for (int slot = 0; slot < count; ++slot) {
        KtkObjectBase* widget = widgets_.Widget(slot);
        if (!widget)
            continue;
        Realize(widget->GetTopWindow(), slot);
        KtkObjectBase* parent = widget->GetParentObject();
        // A realisation whose parent has no window yet is not shown here.
        if (parent && parent->HasWindow())
            widget->Show();
    }
    // The relayout is a pass of its own, so it starts only when every slot has been realised
    // again. The widgets are read anew from the table, and those that are no panels are passed
    // over.
    for (int slot = 0; slot < count; ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot); widget && widget->IsKindOf(KtkKind::PanelBase))
            static_cast<KtkPanelBase*>(widget)->Relayout();
    }
    return 1;
}

// ---- KuiTileList ----

KuiTileList::~KuiTileList()
{
    KuiReleaseRef(aligned_);
    // Going from the end keeps the indexes of the children still to be removed unchanged.
    for (int i = children_.Count() - 1; i >= 0; --i)
        KuiTileList::Remove(i);
}

KtkPanelBase* KuiTileList::Panel(int slot) const
{
    KtkObjectBase* widget = widgets_.Widget(slot);
    return widget && widget->IsKindOf(KtkKind::PanelBase) ? static_cast<KtkPanelBase*>(widget) : nullptr;
}

template <class F>
void KuiTileList::forEachPanel(F f) const
{
    // Reaches realised panels only. The setters below therefore also store their values in the
    // list, from which a panel made later can be set up.
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkPanelBase* panel = Panel(slot))
            f(panel);
    }
}

int KuiTileList::NewSlot()
{
    auto* record = new KuiSlotList;
    // The child slots are appended in child order, because the other methods pair entry i of a
    // record with child i.
    for (int i = 0; i < children_.Count(); ++i)
        record->AppendChildSlot(children_.At(i)->NewSlot());
    slotRecords_.Add(record);
    return KuiObject::NewSlot();
}

int KuiTileList::FreeSlot(int slot, int release)
{
    if (KuiSlotList* record = Record(slot)) {
        // The record is read before it can be freed below, since it alone knows which slot each
        // child holds for this realisation. Without release the record stays, and with it the
        // child slot numbers.
        for (int i = 0; i < children_.Count() && i < record->Count(); ++i)
            children_.At(i)->FreeSlot(record->ChildSlot(i), release);
        if (release)
            slotRecords_.Free(slot);
    }
    return KuiObject::FreeSlot(slot, release);
}

int KuiTileList::HasControl(int slot)
{
    KuiSlotList* record = Record(slot);
    int any = 0;
    for (int i = 0; record && i < children_.Count() && i < record->Count(); ++i)
        any |= children_.At(i)->HasControl(record->ChildSlot(i)) ? 1 : 0;
    return any;
}

void KuiTileList::Append(KuiObject* object)
{
    if (object == this) {
        KuiReport("Error:: Cannot append object to itself\n");
        return;
    }
    // A null object passes through here and is dropped in InsertChecked.
    Insert(object, -1);
}

int KuiTileList::Insert(KuiObject* object, int index)
{
    if (object == this) {
        KuiReport("Error:: Cannot insert object to itself\n");
        // Refusals answer the same count as a successful insertion, so the result does not tell
        // the caller whether the object was taken.
        return slotRecords_.Count();
    }
    if (object && object->IsA(KuiMenuBar::kTypeName)) {
        KuiReport("Error: Cannot add MenuBar object to tilelist.\n       Use kui-window-set-menubar instead.\n");
        return slotRecords_.Count();
    }
    return InsertChecked(object, index);
}

int KuiTileList::InsertChecked(KuiObject* object, int index)
{
    if (!object)
        return slotRecords_.Count();
    InvalidateSizes();
    // The index is settled once, before its two uses, so that the child and its slot entries land
    // at the same place. With three children, both -1 and 7 become 3.
    if (index < 0 || index > children_.Count())
        index = children_.Count();
    children_.Insert(object, index);
    // Every live record must grow with the list; otherwise the children behind the new one would
    // be paired with their neighbours' slots.
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (KuiSlotList* record = Record(slot))
            record->InsertChildSlot(object->NewSlot(), index);
    }
    return slotRecords_.Count();
}

int KuiTileList::Remove(int index)
{
    KuiObject* child = children_.At(index);
    if (!child)
        return widgets_.Count();
    InvalidateSizes();
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        KuiSlotList* record = Record(slot);
        if (!record || index >= record->Count())
            continue;
        const int childSlot = record->ChildSlot(index);
        // The widget is looked up before FreeSlot gives up the slot through which it is found.
        KtkObjectBase* widget = child->GetWidget(childSlot);
        child->FreeSlot(childSlot, 1);
        KtkElement* holder = widget ? widget->GetParent() : nullptr;
        // The widget's parent is compared with the list's own panels; if it is none of them,
        // nothing is taken out here.
        for (int own = 0; holder && own < widgets_.Count(); ++own) {
            if (Panel(own) == holder) {
                Panel(own)->RemoveDescendant(widget);   // deletes the widget: look no further
                break;
            }
        }
        record->RemoveChildSlot(index);
    }
    // The child leaves the list last, because the loop above still calls it for each record.
    children_.Remove(index);
    return widgets_.Count();
}

int KuiTileList::SetUniform(int mode)
{
    uniform_ = mode;
    // While KuiEqualizeAll holds, ComputeChildSizes reads the list's mode for every child, so the
    // children's own codes are left as they were.
    if (!KuiEqualizeAll()) {
        for (int i = 0; i < children_.Count(); ++i)
            children_.SetUniformCode(i, mode);
    }
    InvalidateSizes();
    forEachPanel([mode](KtkPanelBase* panel) {
        if (panel->IsKindOf(KtkKind::AlignPanel))
            static_cast<KtkAlignPanel*>(panel)->SetUniformMode(KuiUniformCode(mode));
    });
    return widgets_.Count();
}

int KuiTileList::SetDockSite(int value, const char* name)
{
    dockSite_ = value;
    // A null name keeps the earlier one. SetDockable writes the same field, so whichever of the
    // two was last given a name decides it.
    if (name) {
        dockingName_.Assign(name);
        hasDockingName_ = true;
    }
    forEachPanel([value](KtkPanelBase* panel) { panel->SetDockSite(value); });
    return widgets_.Count();
}

int KuiTileList::SetDockable(int value, const char* name)
{
    dockable_ = value;
    if (name) {
        dockingName_.Assign(name);
        hasDockingName_ = true;
    }
    forEachPanel([value](KtkPanelBase* panel) { panel->SetDockable(value); });
    return widgets_.Count();
}

void KuiTileList::AcceptDock(KuiTileList* other)
{
    const char* name = other ? other->DockingName() : nullptr;
    // A list without a docking name is not even remembered, so its name must be set before it is
    // accepted.
    if (!name)
        return;
    accepted_.Append(other);
    forEachPanel([name](KtkPanelBase* panel) { panel->AddDockingId(name); });
}

void KuiTileList::RefuseDock(KuiTileList* other)
{
    // Only the first matching entry is removed. The name is taken from the panels below even when
    // the list was not among the accepted ones.
    for (int i = 0; i < accepted_.Count(); ++i) {
        if (accepted_.At(i) == other) {
            accepted_.RemoveAt(i);
            break;
        }
    }
    if (const char* name = other ? other->DockingName() : nullptr)
        forEachPanel([name](KtkPanelBase* panel) { panel->RemoveDockingId(name); });
}

void KuiTileList::AddAcceptedNames(KtkPanelBase* panel) const
{
    for (int i = 0; i < accepted_.Count(); ++i) {
        if (const char* name = accepted_.At(i)->DockingName())
            panel->AddDockingId(name);
    }
}

void KuiTileList::SetAlignedObject(KuiObject* object)
{
    InvalidateSizes();
    KuiAssignRef(aligned_, object);
}

// Starts from the natural sizes and then evens them out by mode: 0 sets widths, 1 heights, 2 both,
// and 3 leaves them alone. An aligned object takes precedence: sizes then come from its entries
// and not from the largest child, and the list's mode applies to all children instead of their own
// codes.
KuiTileList* KuiTileList::ComputeChildSizes()
{
    const int count = children_.Count();
    childSizes_.assign(static_cast<std::size_t>(count), KuiSizeRequest{});
    for (int i = 0; i < count; ++i)
        children_.At(i)->GetNaturalSize(&ChildSizeRef(i));
    const bool takesWidth = uniform_ == 0 || uniform_ == 2;
    const bool takesHeight = uniform_ == 1 || uniform_ == 2;
    if (aligned_) {
        auto* list = aligned_->IsA(KuiButtonList::kTypeName) ? static_cast<KuiButtonList*>(aligned_) : nullptr;
        auto* tiles = aligned_->IsA(KuiTileList::kTypeName) ? static_cast<KuiTileList*>(aligned_) : nullptr;
        // Children beyond the aligned object's entries keep their natural size: with five children
        // and three items, only children 0 to 2 are changed.
        int m = count;
        if (list)
            m = std::min(count, list->ItemCount());
        else if (tiles)
            m = std::min(count, tiles->Count());
        for (int i = 0; i < m; ++i) {
            int width = 0, height = 0;
            if (list)
                list->GetItemBox(i, &width, &height);
            else if (tiles)
                tiles->GetChildSize(i, &width, &height);
            if (takesWidth)
                ChildSizeRef(i).width = width;
            if (takesHeight)
                ChildSizeRef(i).height = height;
        }
    } else if (uniform_ != 3) {
        const bool everyChildByList = KuiEqualizeAll() != 0;
        auto code = [&](int i) { return everyChildByList ? uniform_ : children_.UniformCode(i); };
        // The maxima must be complete before any size is written. In mode 0, widths of 40, 70 and
        // 55 all become 70 while the heights stay.
        int maxWidth = 0, maxHeight = 0;
        for (int i = 0; i < count; ++i) {
            const int c = code(i);
            if (c == 0 || c == 2)
                maxWidth = std::max(maxWidth, ChildSize(i).width);
            if (c == 1 || c == 2)
                maxHeight = std::max(maxHeight, ChildSize(i).height);
        }
        for (int i = 0; i < count; ++i) {
            // A spacer keeps its natural size, though that size did count towards the maxima
            // above.
            if (children_.At(i)->IsA(KuiSpacer::kTypeName))
                continue;
            const int c = code(i);
            if (c == 0 || c == 2)
                ChildSizeRef(i).width = maxWidth;
            if (c == 1 || c == 2)
                ChildSizeRef(i).height = maxHeight;
        }
    }
    sizesValid_ = 1;
    return this;
}

int KuiTileList::GetChildSize(int index, int* width, int* height)
{
    if (!sizesValid_)
        ComputeChildSizes();
    // A bad index leaves width and height unwritten. The answer 0 can also be a real height, so it
    // does not prove an error.
    if (index < 0 || index >= children_.Count()) {
        KuiListIndexError(index);
        return 0;
    }
    *width = ChildSize(index).width;
    *height = ChildSize(index).height;
    return *height;
}

int KuiTileList::RealizeChildren(KtkObjectBase* parent, int slot)
{
    KtkObjectBase* own = widgets_.Widget(slot);
    // Stays null when the slot's own widget is no align panel; the children are realised all the
    // same.
    auto* panel = own && own->IsKindOf(KtkKind::AlignPanel) ? static_cast<KtkAlignPanel*>(own) : nullptr;
    KuiSlotList* record = Record(slot);
    if (!record)
        return children_.Count();
    for (int i = 0; i < children_.Count() && i < record->Count(); ++i) {
        KuiObject* child = children_.At(i);
        const int childSlot = record->ChildSlot(i);
        // Whether the widget already had a parent must be noted before Realize. Only a newly
        // placed widget is inserted into the panel, so realising a slot again, as Rebuild does,
        // does not insert its children a second time.
        KtkObjectBase* before = child->GetWidget(childSlot);
        const bool placed = before && before->GetParent();
        child->Realize(parent, childSlot);
        KtkObjectBase* widget = child->GetWidget(childSlot);
        if (!placed && widget)
            KuiAlignInsert(panel, widget, i, KuiFillCode(child), child->IsA(KuiTile::kTypeName) != 0);
    }
    return children_.Count();
}

KuiSizeRequest* KuiTileList::PanelNaturalSize(KuiSizeRequest* size)
{
    // The base fills the cached size itself, and the margins are then added in place: with a
    // horizontal margin of 5, a width of 100 becomes 110. The caller gets a copy.
    KuiObject::GetNaturalSize(&natural_);
    natural_.width += 2 * HorizontalMargin();
    natural_.height += 2 * VerticalMargin();
    natural_.horizontalWeight = natural_.verticalWeight = 0;
    *size = natural_;
    return size;
}

void KuiTileList::ShowChildrenAndSelf(int slot, int flag)
{
    if (KuiSlotList* record = Record(slot)) {
        for (int i = 0; i < children_.Count() && i < record->Count(); ++i)
            children_.At(i)->Show(record->ChildSlot(i), flag);
    }
    // The own widget follows the flag even when the slot has no record.
    KuiObject::Show(slot, flag);
}

KtkObjectBase* KuiTileList::ChildKeyTarget(int slot, const char* key)
{
    KuiSlotList* record = Record(slot);
    // Children are asked in order and the first one with a target ends the search, so an earlier
    // child wins when two answer to the same key.
    for (int i = 0; record && i < children_.Count() && i < record->Count(); ++i) {
        if (KtkObjectBase* target = children_.At(i)->FindKeyTarget(record->ChildSlot(i), key))
            return target;
    }
    return nullptr;
}
