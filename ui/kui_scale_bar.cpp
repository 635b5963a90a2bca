// The scale bar: its value model and the scroll bars that show it.
#include "ui/kui_scale_bar.h"

#include "toolkit/ktk_bars.h"
#include "ui/kui_macro.h"
#include "ui/kui_timer.h"

#include <cstdio>

KuiScaleBar::KuiScaleBar(int direction, int minimum, int maximum, KuiAction* action)
    : direction_(direction), maximum_(maximum), minimum_(minimum)
{
    // value_ starts at 0 and is moved into the range here: a bar from 5 to 10 starts at 5, one
    // from -10 to -3 starts at -3.
    ClampValue();
    SetAction(action);
}

// Empty slots are skipped but still counted in the answer, which the setters pass on.
template <class F>
int KuiScaleBar::forEachBar(F f)
{
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            f(static_cast<KtkScrollBar*>(widget));
    }
    return widgets_.Count();
}

// With a minimum of 8, a maximum of 3 and a value of 5, the first test gives 3 and the second 8.
// Swapping the tests would end at 3 instead.
void KuiScaleBar::ClampValue()
{
    if (value_ > maximum_)
        value_ = maximum_;
    if (value_ < minimum_)
        value_ = minimum_;
}

// The text lives in the object and is overwritten by the next call. Its 12 characters just hold
// the longest 32-bit value, "-2147483648", and the NUL.
const char* KuiScaleBar::SchemeValue()
{
    std::snprintf(valueText_, sizeof valueText_, "%d", static_cast<int>(value_));
    return valueText_;
}

KuiSizeRequest* KuiScaleBar::GetNaturalSize(KuiSizeRequest* size)
{
    KuiObject::GetNaturalSize(size);
    if (direction_ == 0)
        size->horizontalWeight = 1;
    else if (direction_ == 1)
        size->verticalWeight = 1;
    return size;
}

void KuiScaleBar::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    // The toolkit's flag runs the other way from direction_: 1 asks for a horizontal bar, which is
    // every direction but 1. The range goes in at creation, so it is in place before SetValue
    // below.
    KtkScrollBar* bar = KtkCreateScrollBar(direction_ != 1 ? 1 : 0, minimum_, maximum_, 0);
    if (!bar)
        return;
    bar->SetCallback(KuiControlCallback, this);
    bar->SetPageSize(thumbSize_);
    bar->SetLineStep(lineStep_);
    bar->SetPageStep(pageStep_);
    bar->SetValue(value_);
    widgets_.SetWidget(slot, bar);
    if (!IsEnabled())
        bar->Disable();
}

int KuiScaleBar::SetLineStep(int step)
{
    lineStep_ = step > 0 ? step : 1;
    return forEachBar([this](KtkScrollBar* bar) { bar->SetLineStep(lineStep_); });
}

int KuiScaleBar::SetPageStep(int step)
{
    pageStep_ = step > 0 ? step : 1;
    return forEachBar([this](KtkScrollBar* bar) { bar->SetPageStep(pageStep_); });
}

int KuiScaleBar::SetMinimum(int minimum)
{
    minimum_ = minimum;
    ClampValue();
    return forEachBar([this](KtkScrollBar* bar) { bar->SetRange(minimum_, maximum_); });
}

int KuiScaleBar::SetMaximum(int maximum)
{
    maximum_ = maximum;
    ClampValue();
    return forEachBar([this](KtkScrollBar* bar) { bar->SetRange(minimum_, maximum_); });
}

// Equal limits are accepted. A refused range changes nothing, but the answer is the same slot
// count as on success, so it does not tell the two apart.
int KuiScaleBar::SetRange(int minimum, int maximum)
{
    if (maximum < minimum)
        return widgets_.Count();
    minimum_ = minimum;
    maximum_ = maximum;
    ClampValue();
    return forEachBar([this](KtkScrollBar* bar) { bar->SetRange(minimum_, maximum_); });
}

int KuiScaleBar::SetThumbSize(int size)
{
    thumbSize_ = size > 0 ? size : 1;
    return forEachBar([this](KtkScrollBar* bar) { bar->SetPageSize(thumbSize_); });
}

// The shared path of the program's moves: every widget follows, but no action runs and no focus
// changes. With a value of 8, a page step of 5 and a maximum of 10, PageForward asks for 13 and
// ends at 10.
int KuiScaleBar::moveTo(int value, bool limit)
{
    value_ = value;
    if (limit)
        ClampValue();
    return forEachBar([this](KtkScrollBar* bar) { bar->SetValue(value_); });
}

// The two ends go in unlimited, as they are the limits themselves.
int KuiScaleBar::ToMinimum() { return moveTo(minimum_, false); }
int KuiScaleBar::ToMaximum() { return moveTo(maximum_, false); }
int KuiScaleBar::StepForward() { return moveTo(value_ + lineStep_, true); }
int KuiScaleBar::StepBack() { return moveTo(value_ - lineStep_, true); }
int KuiScaleBar::SetPosition(int value) { return moveTo(value, true); }
int KuiScaleBar::PageForward() { return moveTo(value_ + pageStep_, true); }
int KuiScaleBar::PageBack() { return moveTo(value_ - pageStep_, true); }

int KuiScaleBar::SetValueAndNotify(int value)
{
    // The old value must be read before it is overwritten, since only a real change takes the
    // focus and queues the action. The recorder is told either way, also when no widget exists.
    const int old = value_;
    value_ = value;
    if (KtkObjectBase* first = widgets_.FirstWidget()) {
        static_cast<KtkScrollBar*>(first)->SetValue(value);
        if (value != old) {
            first->SetFocus();
            KuiDeferAction(GetAction());
        }
    }
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    return macro->Echoes() ? macro->OnScaleBar(this, value) : 0;
}
