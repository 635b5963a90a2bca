// The status bar: its text, its panes and the toolkit status bars that show them.
#include "ui/kui_status_bar.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_window.h"

KuiStatusBar::~KuiStatusBar()
{
    for (int i = 0; i < panes_.Count(); ++i)
        delete panes_.At(i);
}

// Calls f for the realised bars but returns the number of slots, empty ones included: with three
// slots and one bar, f runs once and the answer is 3. SetText and SetPane pass that number on. The
// cast is unchecked and relies on the slots holding only the status bars that Realize puts there.
template <class F>
int KuiStatusBar::forEachBar(F f)
{
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            f(static_cast<KtkStatusBar*>(widget));
    }
    return widgets_.Count();
}

void KuiStatusBar::Realize(KtkObjectBase* parent, int slot)
{
    if (SlotState(slot) == KuiSlotState::Reserved) {
        if (KtkStatusBar* bar = KtkCreateStatusBar()) {
            if (parent && parent->IsKindOf(KtkKind::WindowBase)) {
                // The window owns the bar from now on; a bar it held before goes.
                if (KtkStatusBar* previous = static_cast<KtkWindowBase*>(parent)->SetStatusBar(bar))
                    previous->DeleteSelf();
            }
            widgets_.SetWidget(slot, bar);
        }
    }
    // Runs for a slot realised earlier too, so a disabled object also disables an existing bar; an
    // enabled one changes nothing here.
    if (KtkObjectBase* bar = widgets_.Widget(slot); bar && !IsEnabled())
        bar->Disable();
}

int KuiStatusBar::SetText(const char* text)
{
    text_.Assign(text);
    return forEachBar([this](KtkStatusBar* bar) { bar->SetText(text_.Text()); });
}

int KuiStatusBar::SetPane(int index, const char* text, int width)
{
    const bool reused = index >= 0 && index < panes_.Count();
    KuiStatusPane* pane = reused ? panes_.At(index) : new KuiStatusPane;
    pane->text.Assign(text);
    pane->width = width;
    if (!reused)
        panes_.Append(pane);
    // The bars learn only whether the pane is shown: width 120 gives 1 and width 0 gives 0, while
    // the number itself stays in the pane.
    const int shown = width != 0 ? 1 : 0;
    return forEachBar([&](KtkStatusBar* bar) { bar->SetPane(index, text, shown); });
}

int KuiStatusBar::GetPaneWidth(int index) const
{
    return index >= 0 && index < panes_.Count() ? panes_.At(index)->width : 0;
}

void KuiStatusBar::SetPaneWidth(int index, int width)
{
    // Unlike SetPane, an index outside the panes adds nothing and reaches no bar.
    if (index < 0 || index >= panes_.Count())
        return;
    panes_.At(index)->width = width;
    forEachBar([&](KtkStatusBar* bar) { bar->SetPaneEnabled(index, width != 0 ? 1 : 0); });
}
