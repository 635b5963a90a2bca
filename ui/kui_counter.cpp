// The counter: its count, its texts and the progress bars that show it.
#include "ui/kui_counter.h"

#include "toolkit/ktk_bars.h"
#include "ui/kui_control.h"

namespace {

// Null and "" both give no colour object, which is what makes the colour getters fall back to the
// style's colour.
std::unique_ptr<KuiColor> namedColor(const char* name)
{
    return name && *name ? std::make_unique<KuiColor>(name) : nullptr;
}

}  // namespace

KuiCounter::KuiCounter(int progressStyle, int keptValue, const char* title, const char* foregroundName,
                       const char* backgroundName, const char* barColorName)
    : progressStyle_(progressStyle), keptValue_(keptValue), title_(title && *title ? title : ""),
      foreground_(namedColor(foregroundName)), background_(namedColor(backgroundName)),
      barColor_(namedColor(barColorName))
{
}

template <class F>
int KuiCounter::forEachBar(F f)
{
    // Slots without a widget are skipped, yet the result counts every slot: with three slots of
    // which one is realised, f runs once and the answer is 3.
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            f(static_cast<KtkProgressBar*>(widget));
    }
    return widgets_.Count();
}

const char* KuiCounter::SchemeValue() { return hasSchemeText_ ? schemeText_.Text() : "#f"; }

void KuiCounter::Realize(KtkObjectBase* /*parent*/, int slot)
{
    // A slot that already has its bar returns here, so a repeated call does not replace it.
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    KtkProgressBar* bar = KtkCreateProgressBar(progressStyle_);
    if (!bar)
        return;
    bar->SetCallback(KuiControlCallback, this);
    bar->SetCaption(StepText());
    // The total stays 0 until the first Start with a positive total, so a bar realised before that
    // is created but not started.
    if (total_ != 0)
        bar->Start(total_);
    widgets_.SetWidget(slot, bar);
    if (!IsEnabled())
        bar->Disable();
}

KuiColor* KuiCounter::GetForeground() { return foreground_ ? foreground_.get() : GetStyleColor("foreground"); }

KuiColor* KuiCounter::GetBackground() { return background_ ? background_.get() : GetStyleColor("background"); }

KuiColor* KuiCounter::GetBarColor() { return barColor_ ? barColor_.get() : GetStyleColor("foreground"); }

void KuiCounter::SetSchemeText(const char* text)
{
    schemeText_.Assign(text ? text : "");
    // The flag keeps null apart from an empty text: SchemeValue answers "#f" after null but ""
    // after "".
    hasSchemeText_ = text != nullptr;
    if (!counting_)
        forEachBar([](KtkProgressBar* bar) { bar->Repaint(); });
}

void KuiCounter::SetStyle(int progressStyle, int keptValue)
{
    progressStyle_ = progressStyle;
    keptValue_ = keptValue;
}

int KuiCounter::Start(int total)
{
    // A total of 0 or less changes none of the counter's own state, but the bars are still given
    // it below.
    if (total > 0) {
        counting_ = 1;
        total_ = total;
        count_ = 0;
        stepText_.Assign("");
        hasStepText_ = false;
    }
    return forEachBar([total](KtkProgressBar* bar) { bar->Start(total); });
}

int KuiCounter::Step(const char* text)
{
    // Outside a count nothing is added, though the text is still stored and the bars are still
    // stepped.
    if (counting_ && count_ < total_)
        ++count_;
    stepText_.Assign(text ? text : "");
    hasStepText_ = text != nullptr;
    return forEachBar([text](KtkProgressBar* bar) { bar->Step(text); });
}

int KuiCounter::Stop()
{
    // count_ and total_ are left alone, so the result stays readable until the next Start with a
    // positive total.
    counting_ = 0;
    return forEachBar([](KtkProgressBar* bar) { bar->Finish(); });
}

int KuiCounter::IsInterrupted() { return 0; }
