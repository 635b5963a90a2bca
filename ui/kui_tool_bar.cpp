// The tool bar's records.
#include "ui/kui_tool_bar.h"

#include "ui/kui_action.h"

KuiToolVals::~KuiToolVals() { KuiReleaseRef(action); }

KuiToolBar::KuiToolBar(KuiAction* action) : action_(KuiAddRef(action)) {}

KuiToolBar::~KuiToolBar()
{
    KuiReleaseRef(action_);
    // The list does not delete its records, so they are deleted here; each record's destructor
    // releases its own action.
    for (int i = 0; i < tools_.Count(); ++i)
        delete tools_.At(i);
}

int KuiToolBar::GetToolState(int index) const
{
    return index >= 0 && index < tools_.Count() ? tools_.At(index)->state : 0;
}

void KuiToolBar::SetToolState(int index, int state)
{
    if (index >= 0 && index < tools_.Count())
        tools_.At(index)->state = state;
}

void KuiToolBar::SetTool(int index, int value, KuiAction* action, const char* label, const char* secondText, int state)
{
    // An index equal to the count appends: with two tools, index 2 adds a third, numbered 3. A
    // reused record is overwritten in place, and its previous action is replaced through
    // KuiHoldAction.
    const bool reused = index >= 0 && index < tools_.Count();
    KuiToolVals* tool = reused ? tools_.At(index) : new KuiToolVals;
    tool->number = index + 1;
    tool->state = state;
    KuiHoldAction(tool->action, action, this);
    tool->value = value;
    tool->label.Assign(label ? label : "");
    tool->secondText.Assign(secondText ? secondText : "");
    if (!reused)
        tools_.Append(tool);
}
