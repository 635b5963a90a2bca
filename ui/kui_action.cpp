// Running actions with their target made current.
#include "ui/kui_action.h"

namespace {

KuiBase* currentTarget = nullptr;

// Makes target current for one run and puts the previous target back afterwards.
class CurrentTargetScope {
public:
    explicit CurrentTargetScope(KuiBase* target) : previous_(currentTarget) { currentTarget = target; }
    ~CurrentTargetScope() { currentTarget = previous_; }
    CurrentTargetScope(const CurrentTargetScope&) = delete;
    CurrentTargetScope& operator=(const CurrentTargetScope&) = delete;

private:
    KuiBase* previous_;
};

}  // namespace

int KuiAction::Run()
{
    CurrentTargetScope scope(target_);
    Perform();
    return 1;
}

int KuiAction::RunAndPass()
{
    CurrentTargetScope scope(target_);
    Perform();
    return 0;
}

KuiBase* KuiCurrentActionTarget() { return currentTarget; }

void KuiHoldAction(KuiAction*& slot, KuiAction* action, KuiBase* target)
{
    if (action)
        action->SetTarget(target);
    KuiAssignRef(slot, action);
}
