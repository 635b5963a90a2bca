// GO boxes: realisation into an align panel, the placement of the children, and aligned sizes.
#include "ui/kui_go_box.h"

#include "toolkit/ktk_color.h"
#include "toolkit/ktk_panel.h"
#include "ui/kui_layout.h"
#include "ui/kui_spacer.h"

#include <algorithm>

void KuiGOBox::Realize(KtkObjectBase* parent, int slot)
{
    if (SlotState(slot) == KuiSlotState::Reserved) {
        // The toolkit numbers the orientations the other way round: the row, 0 here, is 1 there.
        KtkAlignPanel* panel =
            KtkCreateAlignPanel(orientation_ == 0 ? 1 : 0, KuiToolkitAlignment(alignment_), DockingName());
        if (!panel)
            return;
        panel->SetDockSite(DockSiteValue());
        panel->SetDockable(DockableValue());
        AddAcceptedNames(panel);
        // The other container is realised first because its widget for this same slot serves as
        // the panel's size reference.
        if (KuiObject* aligned = AlignedObject()) {
            aligned->Realize(parent, slot);
            panel->SetAlignReference(aligned->GetWidget(slot), KuiUniformCode(UniformMode()));
        } else {
            panel->SetUniformMode(KuiUniformCode(UniformMode()));
        }
        widgets_.SetWidget(slot, panel);
    }
    // The children are realised on every call, also when the panel already exists.
    RealizeChildren(parent, slot);
}

void KuiGOBox::SetGeometry(const KuiBox* box, int slot)
{
    const KuiBox S = ShrunkByMargins(*box);
    PlaceOwnWidget(*box, slot);
    if (!SizesValid())
        ComputeChildSizes();
    const int width = S.right - S.left;
    const int height = S.bottom - S.top;
    const bool row = orientation_ == 0;
    const int alongWeight = row ? natural_.horizontalWeight : natural_.verticalWeight;
    int extra = 0;
    float ratio = 0;
    // The ratio is the extra space per weight unit in hundredths, cut to a whole number. With 50
    // to spare and weights 1 and 2 it is 5000 / 3 = 1666, so the shares round to 17 and 33.
    // Without any weight it stays 0, which also avoids a division by zero.
    if (alongWeight > 0) {
        extra = std::max(0, row ? width - natural_.width : height - natural_.height);
        ratio = static_cast<float>(extra * 100 / alongWeight);
    }
    KuiSlotList* record = Record(slot);
    int x = S.left, y = S.top, used = 0;
    for (int i = 0; record && i < Count() && i < record->Count(); ++i) {
        KuiObject* child = Child(i);
        KuiSizeRequest& R = ChildSizeRef(i);
        // A separator gets no extra length along the box and fills it across. R is a reference, so
        // the weights stay changed in the stored child size.
        if (child->IsA(KuiSeparator::kTypeName)) {
            R.horizontalWeight = row ? 0 : 1;
            R.verticalWeight = row ? 1 : 0;
        }
        const bool spacer = child->IsA(KuiSpacer::kTypeName) != 0;
        int share = KtkRoundHalfAway(static_cast<float>(row ? R.horizontalWeight : R.verticalWeight) * ratio / 100);
        const int usedBefore = used;
        used += share;
        // Rounding up can hand out too much. With 5 to spare and three children of weight 1 each
        // share rounds to 2, so the third is cut to 5 - 4 = 1.
        if (used > extra) {
            share = extra - usedBefore;
            used = extra;
        }
        // Across the box, a child with weight or a spacer takes the full extent; others keep their
        // natural size.
        const int w = row ? R.width + share : (R.horizontalWeight != 0 || spacer ? width : R.width);
        const int h = row ? (R.verticalWeight != 0 || spacer ? height : R.height) : R.height + share;
        KuiBox childBox{y, x, y + h, x + w};
        // A child larger than the box has no free space, so alignment never shifts it to a
        // negative offset.
        const int freeWidth = std::max(0, width - w);
        const int freeHeight = std::max(0, height - h);
        int dx = 0, dy = 0;
        // Code 2 centres in both orientations, while 4 counts only in a row and 3 only in a
        // column; other codes leave the child at the top or left edge.
        if (row)
            dy = alignment_ == 2 ? freeHeight / 2 : alignment_ == 4 ? freeHeight : 0;
        else
            dx = alignment_ == 2 ? freeWidth / 2 : alignment_ == 3 ? freeWidth : 0;
        childBox = {childBox.top + dy, childBox.left + dx, childBox.bottom + dy, childBox.right + dx};
        child->SetGeometry(&childBox, record->ChildSlot(i));
        if (row)
            x += w;
        else
            y += h;
    }
}

void KuiGOBox::AlignSizes(KuiObject* box, int mode)
{
    SetAlignedObject(box);
    SetListUniformMode(box ? mode : 3);
    KtkObjectBase* reference = box ? box->FindWidget(nullptr) : nullptr;
    // Panels that already exist are switched here; those realised later pick up the stored object
    // and mode in Realize.
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot); widget && widget->IsKindOf(KtkKind::AlignPanel))
            static_cast<KtkAlignPanel*>(widget)->SetAlignReference(reference, KuiUniformCode(box ? mode : 3));
    }
}

void KuiGOBox::AlignWith(KuiGOBox* box, int mode)
{
    if (box == this) {
        KuiReport("Error: Cannot align object against itself\n");
        return;
    }
    AlignSizes(box, mode);
    // The fill mode is copied once, so later changes in the other box do not follow, and a null
    // box leaves it as it is.
    if (mode == 2 && box)
        fillMode_ = box->FillMode();
}
