// KuiAction: the unit of behaviour that the UI layer attaches to what happens: a menu item chosen, a
// window closed, a key binding, a control activated or focused, a timer expired, an idle procedure, a
// deferred call. An action knows the object on whose behalf it runs (its target, a plain pointer: the
// holder that made itself the target outlives the action or replaces it first) and has one body, Perform.
//
// Run and RunAndPass make the target the current action target while the body runs (KuiCurrentActionTarget)
// and put the previous one back afterwards, so an action run from inside another's body leaves the outer
// body its own target. They answer 1 and 0 respectively. Perform called directly (key bindings) leaves
// the current action target as it was.
#pragma once

#include "ui/kui_base.h"

class KuiAction : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-action";

    explicit KuiAction(KuiBase* target = nullptr) : target_(target) {}

    const char* TypeName() const override { return kTypeName; }
    // 1 for the "kui-action" and the "kui-base" constants only.
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    virtual void Perform() = 0;
    virtual int Run();
    virtual int RunAndPass();
    virtual KuiAction* SetTarget(KuiBase* target)
    {
        target_ = target;
        return this;
    }

    KuiBase* Target() const { return target_; }

private:
    KuiBase* target_;   // not counted
};

// Stores action in slot for a holder: the action (when not null) runs on behalf of target and gets a
// reference; the action held before is released.
void KuiHoldAction(KuiAction*& slot, KuiAction* action, KuiBase* target);

// The target of the action whose body runs through Run or RunAndPass; null outside them.
KuiBase* KuiCurrentActionTarget();
