// Spacers and separators.
#include "ui/kui_spacer.h"

#include "toolkit/ktk_spacer.h"

KuiSpacer::KuiSpacer(int size, int fillMode) : fillMode_(fillMode), size_(size > 0 ? size : 0) {}

// With a source set, size_ stays 0 and has no effect: GetNaturalSize asks the source afresh on
// each call, so a source that changes its size is followed.
KuiSpacer::KuiSpacer(KuiObject* widthSource, int fillMode) : fillMode_(fillMode), widthSource_(KuiAddRef(widthSource))
{
}

KuiSpacer::KuiSpacer(KuiObject* widthSource, KuiObject* heightSource, int fillMode)
    : fillMode_(fillMode), widthSource_(KuiAddRef(widthSource)), heightSource_(KuiAddRef(heightSource))
{
}

KuiSpacer::~KuiSpacer()
{
    KuiReleaseRef(widthSource_);
    KuiReleaseRef(heightSource_);
}

KuiSizeRequest* KuiSpacer::GetNaturalSize(KuiSizeRequest* size)
{
    KuiSizeRequest result{size_, size_, 0, 0};
    if (widthSource_) {
        KuiSizeRequest width;
        widthSource_->GetNaturalSize(&width);
        result = {width.width, width.height, width.horizontalWeight, width.verticalWeight};
        // With two sources, neither one's weights are kept: natural sizes of 80x20 and 30x12 give
        // 80x12 with weights 0, and only fill mode 0 can still make it stretch.
        if (heightSource_) {
            KuiSizeRequest height;
            heightSource_->GetNaturalSize(&height);
            result = {width.width, height.height, 0, 0};
        }
    }
    // A single source with weights 1 and 0 comes out as 1 and 1 in mode 0, as 0 and 0 in mode 1,
    // and unchanged in mode 2.
    if (fillMode_ == 0)
        result.horizontalWeight = result.verticalWeight = 1;
    else if (fillMode_ == 1)
        result.horizontalWeight = result.verticalWeight = 0;
    *size = result;
    return size;
}

void KuiSpacer::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    // The toolkit spacer takes one number: the height source's height goes before the width
    // source's width, and size_ serves when there is no source.
    int n = size_;
    KuiSizeRequest natural;
    if (heightSource_)
        n = heightSource_->GetNaturalSize(&natural)->height;
    else if (widthSource_)
        n = widthSource_->GetNaturalSize(&natural)->width;
    widgets_.SetWidget(slot, KtkCreateSpacer(n));
}

KuiSizeRequest* KuiSeparator::GetNaturalSize(KuiSizeRequest* size)
{
    // The base answers 3x3 with weights 0 (size 3, fill mode 1); margins of 2 across and 4 down
    // then make it 7x11.
    KuiSpacer::GetNaturalSize(size);
    size->width += 2 * HorizontalMargin();
    size->height += 2 * VerticalMargin();
    return size;
}

void KuiSeparator::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) == KuiSlotState::Reserved)
        widgets_.SetWidget(slot, KtkCreateSeparator(orientation_, 0));
}
