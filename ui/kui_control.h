// KuiControl: the UI object that the user acts on (buttons, check boxes, lists, scale bars, tabs, the
// canvas, text fields and pads). It holds three actions (counted; the control is their target): one run
// when a widget of the control gains the focus, one when it loses it, and the activation action, run when
// the user pushes, checks, chooses or moves the control.
//
// Two roads lead to an action:
//   - the user acts on a widget: the toolkit calls KuiControlCallback after its own handling; the callback
//     brings the widget's new state (check state, chosen items, scroll value) into the control, reports
//     the action to the macro recorder when it records input, and runs the action at once. An event for
//     which the control has no action has its handled flag (the toolkit event's result word) cleared, so
//     the toolkit may treat it as not consumed;
//   - the program changes the control: the control updates itself and its widgets, focuses its first
//     widget and has its action run once from the message loop (KuiDeferAction), after the current
//     message.
// The concrete controls answer the value hooks below (SetChecked, SetSelected, GetItem,
// GetDoubleClickAction, and KuiBase::SetValue for scale bars); a control without them ignores them.
#pragma once

#include "ui/kui_object.h"

class KtkEvent;
class KtkWidgetBase;
class KuiAction;
class KuiButtonVals;

class KuiControl : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-control";

    KuiControl() = default;
    // Releases the focus-in, focus-out and activation actions.
    ~KuiControl() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    int HasControl(int /*slot*/) override { return 1; }

    virtual void SetFocusInAction(KuiAction* action);
    virtual void SetFocusOutAction(KuiAction* action);
    // Answers what the action's SetTarget answers, or the control for null.
    virtual KuiBase* SetAction(KuiAction* action);
    // Focuses the first widget when flag is 1, defers the focus-out action, and reports the step to the
    // macro recorder.
    virtual int Focus(int flag);
    virtual KuiAction* GetFocusInAction() const { return focusIn_; }
    virtual KuiAction* GetFocusOutAction() const { return focusOut_; }
    virtual KuiAction* GetAction() const { return action_; }

    // Value hooks of the concrete controls.
    virtual void SetChecked(int /*state*/) {}
    virtual void SetSelected(int /*index*/, int /*state*/) {}
    virtual KuiButtonVals* GetItem(int /*index*/) { return nullptr; }
    virtual KuiAction* GetDoubleClickAction() { return nullptr; }

private:
    KuiAction* focusIn_ = nullptr;    // counted
    KuiAction* focusOut_ = nullptr;   // counted
    KuiAction* action_ = nullptr;     // counted
};

// The toolkit callback of every control widget (data: the control).
void KuiControlCallback(void* control, KtkEvent* event);
// The option-list widget whose control is running an action for a focus-out or a choice, else null.
KtkWidgetBase* KuiCurrentOptionList();
// Handles the toolkit's pending paint messages at once.
void KuiFlushPaint();
