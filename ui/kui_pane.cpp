// Panes: children in a toolkit pane panel.
#include "ui/kui_pane.h"

#include "toolkit/ktk_panel.h"
#include "ui/kui_go_box.h"
#include "ui/kui_layout.h"
#include "ui/kui_one_of.h"
#include "ui/kui_spacer.h"

// Adds children to the pane and realises them in a toolkit pane panel. Append hands over to Insert
// with index -1, so the refusals there cover both ways of adding a child.
void KuiPane::Append(KuiObject* object)
{
    if (object == this) {
        KuiReport("Error:: Cannot append object to itself\n");
        return;
    }
    Insert(object, -1);
}

int KuiPane::Insert(KuiObject* object, int index)
{
    struct Refusal {
        const char* kind;
        const char* message;
    };
    // IsA also accepts base kinds, so the one-of entry refuses named one-ofs too. It compares name
    // pointers, not text, so an entry must be the class's own kTypeName.
    static const Refusal refused[] = {
        {KuiSeparator::kTypeName, "Error: Cannot add Separator object to pane.\n"},
        {KuiSpacer::kTypeName, "Error: Cannot add Spacer object to pane.\n"},
        {KuiOneOf::kTypeName, "Error: Cannot add OneOf object to pane.\n"},
        {KuiGOBox::kTypeName, "Error: Cannot add GOBox object to pane.\n"},
    };
    if (object == this) {
        KuiReport("Error:: Cannot insert object to itself\n");
        // A refusal answers the unchanged child count.
        return slotRecords_.Count();
    }
    for (const Refusal& r : refused) {
        if (object && object->IsA(r.kind)) {
            KuiReport(r.message);
            return slotRecords_.Count();
        }
    }
    return KuiTileList::Insert(object, index);
}

void KuiPane::Realize(KtkObjectBase* parent, int slot)
{
    if (SlotState(slot) == KuiSlotState::Reserved) {
        // Direction 1 becomes 0 for the toolkit, and any other value becomes 1.
        KtkPanePanel* panel = KtkCreatePanePanel(direction_ == 1 ? 0 : 1, 4, nullptr);
        if (!panel)
            return;
        AddAcceptedNames(panel);
        widgets_.SetWidget(slot, panel);
    }
    RealizeChildren(parent, slot);
}
