// The control base: its actions, programmatic focus, and the toolkit callback of every control widget.
#include "ui/kui_control.h"

#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_spacer.h"
#include "ui/kui_action.h"
#include "ui/kui_button_vals.h"
#include "ui/kui_macro.h"
#include "ui/kui_timer.h"

namespace {

KtkWidgetBase* currentOptionList = nullptr;

// Makes the option list current while an action of its control runs; nothing for other widgets.
class OptionListScope {
public:
    explicit OptionListScope(KtkObjectBase* target)
    {
        if (target && target->IsKindOf(KtkKind::OptionList)) {
            active_ = true;
            currentOptionList = static_cast<KtkWidgetBase*>(target);
        }
    }
    ~OptionListScope()
    {
        if (active_)
            currentOptionList = nullptr;
    }
    OptionListScope(const OptionListScope&) = delete;
    OptionListScope& operator=(const OptionListScope&) = delete;

private:
    bool active_ = false;
};

// Runs the action, or clears the event's handled flag when there is none.
void runOrPass(KuiAction* action, KtkEvent* event)
{
    if (action)
        action->Run();
    else
        event->result = 0;
}

// Brings the widget's choice of item index into the control: one item for option lists (and list boxes
// with an index), else every item whose state differs from the control's record, in index order.
void takeChoice(KuiControl* control, KtkObjectBase* target, int index)
{
    auto* list = dynamic_cast<KtkListBase*>(target);
    if (!list)
        return;
    if (target->IsKindOf(KtkKind::OptionList) || (target->IsKindOf(KtkKind::ListBox) && index != -1)) {
        control->SetSelected(index, list->IsItemSelected(index));
        return;
    }
    for (int j = 0; j < list->GetItemCount(); ++j) {
        const int state = list->IsItemSelected(j);
        KuiButtonVals* item = control->GetItem(j);
        if (item && item->selected != state) {
            item->selected = state;
            control->SetSelected(j, state);
        }
    }
}

}  // namespace

KuiControl::~KuiControl()
{
    KuiReleaseRef(focusIn_);
    KuiReleaseRef(focusOut_);
    KuiReleaseRef(action_);
}

void KuiControl::SetFocusInAction(KuiAction* action)
{
    KuiHoldAction(focusIn_, action, this);
}

void KuiControl::SetFocusOutAction(KuiAction* action)
{
    KuiHoldAction(focusOut_, action, this);
}

KuiBase* KuiControl::SetAction(KuiAction* action)
{
    KuiAssignRef(action_, action);
    return action ? static_cast<KuiBase*>(action->SetTarget(this)) : this;
}

int KuiControl::Focus(int flag)
{
    if (KtkObjectBase* widget = widgets_.FirstWidget(); widget && flag == 1)
        widget->SetFocus();
    KuiDeferAction(focusOut_);
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    if (!macro->Echoes())
        return 0;
    return flag ? macro->OnActivate(this) : macro->OnDeactivate(this);
}

KtkWidgetBase* KuiCurrentOptionList() { return currentOptionList; }

void KuiFlushPaint() { KtkFlushPaintMessages(); }

void KuiControlCallback(void* data, KtkEvent* event)
{
    auto* base = static_cast<KuiBase*>(data);
    if (!base || !base->IsA(KuiControl::kTypeName))
        return;
    auto* control = static_cast<KuiControl*>(base);
    KuiAction* activation = control->GetAction();
    KuiMacro* macro = KuiGetMacro();
    auto* target = dynamic_cast<KtkObjectBase*>(event->target);

    switch (event->kind) {
    case KtkEv::FocusIn:
        if (KuiAction* focusIn = control->GetFocusInAction()) {
            focusIn->Run();
            if (macro->IsRecording())
                macro->OnActivate(control);
        } else {
            event->result = 0;
        }
        break;
    case KtkEv::FocusOut: {
        OptionListScope scope(target);
        if (KuiAction* focusOut = control->GetFocusOutAction()) {
            focusOut->Run();
            if (macro->IsRecording())
                macro->OnDeactivate(control);
        } else {
            event->result = 0;
        }
        break;
    }
    case KtkEv::Click:
        if (target && target->GetKind() == KtkKind::CheckBox) {
            auto* button = static_cast<KtkButton*>(target);
            control->SetChecked(button->GetState());
            if (macro->IsRecording())
                macro->OnCheckBox(control, button->GetState());
        } else if (target && target->GetKind() == KtkKind::Button && macro->IsRecording()) {
            macro->OnPushButton(control);
        }
        runOrPass(activation, event);
        break;
    case KtkEv::DoubleClick:
        if (!target || target->GetKind() != KtkKind::ListBox || event->button != 1)
            return;
        if (macro->IsRecording())
            macro->OnListBox(control, static_cast<KtkListBase*>(target)->GetSelection(nullptr));
        runOrPass(control->GetDoubleClickAction(), event);
        break;
    case KtkEv::Activate: {
        const int index = event->value;
        auto* list = dynamic_cast<KtkListBase*>(target);
        if (macro->IsRecording())
            macro->OnButtonList(control, list ? list->IsItemSelected(index) : 0, index);
        takeChoice(control, target, index);
        OptionListScope scope(target);
        runOrPass(activation, event);
        break;
    }
    case KtkEv::ScrollTo:
    case KtkEv::ScrollTrack:
        control->SetValue(event->value);
        if (macro->IsRecording())
            macro->OnScaleBar(control, event->value);
        runOrPass(activation, event);
        break;
    default:
        break;
    }
}
