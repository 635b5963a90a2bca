// Margins: one child in a framed or plain align panel.
#include "ui/kui_margin.h"

#include "toolkit/ktk_panel.h"
#include "ui/kui_layout.h"
#include "ui/kui_menu.h"

// A non-zero style adds the 2 pixels of the frame to the stored width: style 2 with width 5 stores
// 7, and Realize takes the 2 off again, so the panel gets a margin of 5. hasTitle_ keeps a null
// title apart from an empty one, so Title() can still answer null.
KuiMargin::KuiMargin(KuiObject* child, int style, int width, const char* title)
    : title_(title), hasTitle_(title != nullptr), width_(style != 0 ? width + 2 : width), style_(style),
      holder_(std::make_unique<KuiObjectSingle>(child))
{
}

int KuiMargin::childSlot(int slot) const
{
    // A slot without a record makes the cast yield null, so this answers -1. dropChild also stores
    // -1 in the record itself.
    auto* record = dynamic_cast<KuiSlotSingle*>(slotRecords_.Get(slot));
    return record && Child() ? record->ChildSlot() : -1;
}

int KuiMargin::SetEnabled(int flag)
{
    // Only style 4 passes the flag to the panels; with other styles just the child changes. The
    // answer counts the slots of the widget table, with or without a panel.
    if (style_ == 4) {
        for (int slot = 0; slot < widgets_.Count(); ++slot) {
            if (KtkObjectBase* panel = widgets_.Widget(slot))
                panel->SetEnabled(flag);
        }
    }
    if (KuiObject* child = Child())
        child->SetEnabled(flag);
    return widgets_.Count();
}

int KuiMargin::NewSlot()
{
    // The record and the base class's slot are added in the same call, so that one slot number
    // indexes slotRecords_ and widgets_ alike.
    auto* record = new KuiSlotSingle;
    if (KuiObject* child = Child())
        record->SetChildSlot(child->NewSlot());
    slotRecords_.Add(record);
    return KuiObject::NewSlot();
}

int KuiMargin::FreeSlot(int slot, int release)
{
    if (slotRecords_.Get(slot)) {
        // The child's slot number is read from the record, so the child must be told before the
        // record is freed; afterwards childSlot would answer -1.
        if (KuiObject* child = Child())
            child->FreeSlot(childSlot(slot), release);
        if (release)
            slotRecords_.Free(slot);
    }
    return KuiObject::FreeSlot(slot, release);
}

int KuiMargin::HasControl(int slot)
{
    KuiObject* child = Child();
    return child && childSlot(slot) >= 0 ? child->HasControl(childSlot(slot)) : 0;
}

KtkObjectBase* KuiMargin::FindKeyTarget(int slot, const char* key)
{
    KuiObject* child = Child();
    return child && childSlot(slot) >= 0 ? child->FindKeyTarget(childSlot(slot), key) : nullptr;
}

KuiSizeRequest* KuiMargin::GetNaturalSize(KuiSizeRequest* size)
{
    if (KuiObject* child = Child())
        return child->GetNaturalSize(size);
    *size = KuiSizeRequest{};
    return size;
}

void KuiMargin::Realize(KtkObjectBase* parent, int slot)
{
    // Only a reserved slot gets a new panel. A later call finds the stored one and applies style,
    // margin and title to it again, which is also how a child set after realisation gets into the
    // panel.
    if (SlotState(slot) == KuiSlotState::Reserved) {
        if (KtkAlignPanel* panel = KtkCreateAlignPanel(0, 4, nullptr))
            widgets_.SetWidget(slot, panel);
    }
    auto* panel = static_cast<KtkAlignPanel*>(widgets_.Widget(slot));
    if (!panel)
        return;
    const bool framed = style_ >= 1 && style_ <= 4;
    panel->SetBorderStyle(framed ? style_ : 0);
    panel->SetMargin(framed ? width_ - 2 : width_);
    if (style_ == 4)
        panel->SetTitle(Title());
    KuiObject* child = Child();
    const int s = childSlot(slot);
    if (!child || s < 0)
        return;
    child->Realize(parent, s);
    KtkObjectBase* widget = child->GetWidget(s);
    // A widget that already has a parent is left where it is, so realising again does not add it
    // twice.
    if (widget && !widget->GetParent())
        KuiAlignAdd(panel, widget, KuiFillCode(child), child->IsA(KuiTileList::kTypeName) != 0);
}

void KuiMargin::Show(int slot, int flag)
{
    if (KuiObject* child = Child(); child && childSlot(slot) >= 0)
        child->Show(childSlot(slot), flag);
    KuiObject::Show(slot, flag);
}

void KuiMargin::dropChild()
{
    KuiObject* child = Child();
    if (!child)
        return;
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        auto* record = dynamic_cast<KuiSlotSingle*>(slotRecords_.Get(slot));
        if (!record)
            continue;
        // The widget is fetched while the child's slot is still reserved, because the panel needs
        // it after the slot has been freed.
        KtkObjectBase* widget = child->GetWidget(record->ChildSlot());
        child->FreeSlot(record->ChildSlot(), 1);
        record->SetChildSlot(-1);
        KtkObjectBase* panel = widgets_.Widget(slot);
        if (widget && panel && widget->GetParent() == panel)
            panel->RemoveDescendant(widget);
    }
    // The holder is replaced last, since the loop still calls the child it holds.
    holder_ = std::make_unique<KuiObjectSingle>(nullptr);
}

void KuiMargin::SetChild(KuiObject* object)
{
    // This test stands before dropChild so that a refused self-insertion keeps the present child;
    // a refused menu bar leaves the margin empty.
    if (object == this) {
        KuiReport("Error:: Cannot new object of itself\n");
        return;
    }
    dropChild();
    if (object && object->IsA(KuiMenuBar::kTypeName)) {
        KuiReport("Error: Cannot add MenuBar object to margin.\n       Use kui-window-set-menubar instead.\n");
        return;
    }
    holder_ = std::make_unique<KuiObjectSingle>(object);
    if (!object)
        return;
    // Every live record gets a slot in the new child, but nothing is realised here; the child
    // appears with the next Realize of each slot.
    for (int slot = 0; slot < slotRecords_.Count(); ++slot) {
        if (auto* record = dynamic_cast<KuiSlotSingle*>(slotRecords_.Get(slot)))
            record->SetChildSlot(object->NewSlot());
    }
}
