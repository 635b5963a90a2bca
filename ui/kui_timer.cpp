// Timers, idle procedures, input sources and deferred actions of the UI session.
#include "ui/kui_timer.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"
#include "ui/kui_action.h"
#include "ui/kui_hash_map.h"
#include "ui/kui_session.h"

#include <algorithm>
#include <vector>

namespace {

// Entries are keyed by the timer's own address and carry the reference taken in AddTimer, so code
// that takes an entry out must also release that reference.
KuiHashMap<KuiAddressKey, KuiTimer*>& timerTable()
{
    static KuiHashMap<KuiAddressKey, KuiTimer*> table(8);
    return table;
}

// Shared by the whole process and only counted up, so removing a record does not free its id for
// the next one. RunIdle relies on this when it removes a record by id after its action has run.
int idleCounter = 0;

// Deferred actions waiting for their zero-delay timer, each held by a reference.
struct Deferred {
    KuiAction* action;
    int timerId;
};
std::vector<Deferred>& deferredActions()
{
    static std::vector<Deferred> pending;
    return pending;
}

}  // namespace

// ---- timers ----

KuiTimer::KuiTimer(KtkTimer* toolkitTimer, KuiAction* action)
    : toolkitTimer_(toolkitTimer), action_(action), toolkitId_(toolkitTimer ? toolkitTimer->GetId() : 0)
{
    if (action_) {
        action_->SetTarget(this);
        action_->AddRef();
    }
    // The toolkit keeps a bare pointer to this timer and takes no reference. Detach clears the
    // callback, and RemoveTimer removes the toolkit timer, before the table's reference is
    // dropped.
    if (toolkitTimer_)
        toolkitTimer_->SetCallback(KuiTimerCallback, this);
}

KuiTimer::~KuiTimer() { KuiReleaseRef(action_); }

// Leaves the table entry and its reference alone; KuiRemoveAllTimers deals with both. Afterwards
// ToolkitTimer() is null, so a later RemoveTimer on a timer that someone still holds returns at
// once and releases nothing twice.
void KuiTimer::Detach()
{
    if (toolkitTimer_) {
        toolkitTimer_->Stop();
        toolkitTimer_->SetCallback(nullptr, nullptr);
    }
    toolkitTimer_ = nullptr;
}

void KuiTimer::Expire()
{
    // RemoveTimer releases the session's reference, which may be the last one. Without this extra
    // reference the timer could be deleted there, and action_ would be read from freed memory.
    AddRef();
    // Removal comes before the action, so while the action runs KuiFindTimer no longer finds this
    // timer and KuiTimerCount no longer counts it.
    if (KuiSession* session = KuiGetSession())
        session->RemoveTimer(this);
    if (action_)
        action_->Perform();
    Release();
}

void KuiTimerCallback(void* timer, KtkEvent* event)
{
    if (event->kind == KtkEv::Timer)
        static_cast<KuiTimer*>(timer)->Expire();
}

// The returned pointer is borrowed: the only reference belongs to the table and goes at expiry or
// removal, so a caller that needs the timer longer must add its own. Null comes back for a null
// action or without a toolkit session.
KuiTimer* KuiSession::AddTimer(int seconds, int microseconds, KuiAction* action)
{
    KtkSession* toolkit = KtkGetSession();
    if (!action || !toolkit)
        return nullptr;
    const int id = toolkit->AddTimer(seconds, microseconds);
    KtkTimer* toolkitTimer = toolkit->FindTimer(id);
    if (!toolkitTimer)
        return nullptr;     // refused by the platform: it would never fire
    auto* timer = new KuiTimer(toolkitTimer, action);
    timer->AddRef();
    timerTable().Insert(KuiAddressKey(timer), timer);
    return timer;
}

void KuiSession::RemoveTimer(KuiTimer* timer)
{
    // A null toolkit timer means the timer was already removed or detached. Returning here keeps
    // the table's reference from being released a second time.
    if (!timer || !timer->ToolkitTimer() || timer->ToolkitTimer()->IsStopped())
        return;
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->RemoveTimer(timer->ToolkitId());
    // The toolkit timer has been given up by id, so the pointer to it must not be used again.
    // Release comes last because it may delete the timer, whose address is still needed as the
    // table key.
    timer->ForgetToolkitTimer();
    timerTable().Remove(KuiAddressKey(timer));
    timer->Release();
}

KuiTimer* KuiFindTimer(int id)
{
    KuiTimer* found = nullptr;
    // ForEach visits the whole table, so the test on found keeps the first match.
    timerTable().ForEach([&](const KuiAddressKey&, KuiTimer* t) {
        if (!found && t->ToolkitId() == id)
            found = t;
    });
    return found;
}

int KuiTimerCount()
{
    int count = 0;
    timerTable().ForEach([&](const KuiAddressKey&, KuiTimer*) { ++count; });
    return count;
}

void KuiRemoveAllTimers()
{
    // The timers are copied out and the table emptied first, because releasing a timer can delete
    // it and release its action, and the code this sets off may use the table while it is being
    // walked.
    std::vector<KuiTimer*> timers;
    timerTable().ForEach([&](const KuiAddressKey&, KuiTimer* t) { timers.push_back(t); });
    timerTable().Clear();
    for (KuiTimer* t : timers) {
        t->Detach();
        t->Release();
    }
}

// ---- idle procedures ----

KuiAppIdleEvent::KuiAppIdleEvent(int id, KuiAction* action) : KuiAppEvent(id), action_(KuiAddRef(action)) {}

KuiAppIdleEvent::~KuiAppIdleEvent() { KuiReleaseRef(action_); }

int KuiSession::AddIdleProc(KuiAction* action)
{
    if (!idle_)
        idle_ = std::make_unique<KuiPtrList<KuiAppIdleEvent>>();
    // Only the first record switches the hook and the idle events on; RemoveIdleProc switches them
    // off with the last one. The count must therefore be tested before the insertion.
    if (idle_->Count() == 0) {
        if (KtkSession* toolkit = KtkGetSession()) {
            toolkit->AddHook(KuiIdleHook, this);
            toolkit->SetIdleEnabled(1);
        }
    }
    auto* record = new KuiAppIdleEvent(idleCounter++, action);
    // Inserting at the front is what makes RunIdle pick the newest. With ids 0 and 1 registered
    // the list reads 1, 0: procedure 1 runs at each idle event until its action returns nonzero,
    // and only then does 0 get its turn.
    idle_->Insert(0, record);
    return record->Id();
}

void KuiSession::RemoveIdleProc(int id)
{
    if (!idle_)
        return;
    for (int i = 0; i < idle_->Count(); ++i) {
        if (idle_->At(i)->Id() != id)
            continue;
        delete idle_->At(i);
        idle_->RemoveAt(i);
        if (idle_->Count() == 0) {
            if (KtkSession* toolkit = KtkGetSession()) {
                toolkit->RemoveHook(KuiIdleHook, this);
                toolkit->SetIdleEnabled(0);
            }
        }
        return;
    }
}

// Returns 1 when nothing is registered, otherwise 0; KuiIdleHook passes this on as the event's
// result. A nonzero result from the action means it is finished and its record is removed.
int KuiSession::RunIdle()
{
    if (!idle_ || idle_->Count() == 0)
        return 1;
    KuiAppIdleEvent* newest = idle_->At(0);
    // The id is read before the action runs, since the action may add or remove idle procedures
    // itself. By then newest may be deleted or no longer first, while an id that is already gone
    // is simply not found.
    const int id = newest->Id();
    KuiAction* action = newest->Action();
    if (action && action->Run())
        RemoveIdleProc(id);
    return 0;
}

void KuiSession::DeleteIdleRecords()
{
    if (!idle_)
        return;
    // Going through RemoveIdleProc lets the last removal also take the hook off and turn idle
    // events off.
    while (idle_->Count() > 0)
        RemoveIdleProc(idle_->At(0)->Id());
}

void KuiIdleHook(void* session, KtkEvent* event)
{
    if (event->kind == KtkEv::Idle)
        event->result = static_cast<KuiSession*>(session)->RunIdle();
}

// ---- input sources ----

KuiAppFileEvent::~KuiAppFileEvent()
{
    for (KuiAction*& handler : handlers_)
        KuiReleaseRef(handler);
}

void KuiAppFileEvent::SetHandler(int condition, KuiAction* handler)
{
    if (condition >= 0 && condition <= 2)
        KuiAssignRef(handlers_[condition], handler);
}

KuiAction* KuiAppFileEvent::GetHandler(int condition) const
{
    return condition >= 0 && condition <= 2 ? handlers_[condition] : nullptr;
}

int KuiSession::AddFileEvent(int source, int condition, KuiAction* handler, int flags)
{
    if (!inputs_)
        inputs_ = std::make_unique<KuiPtrList<KuiAppFileEvent>>();
    KtkSession* toolkit = KtkGetSession();
    // The hook is installed with null data and finds the session itself through KuiGetSession. One
    // hook serves all sources, so it is added only with the first record.
    if (inputs_->Count() == 0 && toolkit)
        toolkit->AddHook(KuiInputHook, nullptr);
    auto* record = new KuiAppFileEvent(source);
    record->SetHandler(condition, handler);
    inputs_->Append(record);
    if (toolkit)
        toolkit->AddInputSource(source, condition == 1 || condition == 2 ? condition : 0, flags);
    return 0;
}

void KuiSession::RemoveFileEvent(int source)
{
    if (!inputs_)
        return;
    for (int i = 0; i < inputs_->Count(); ++i) {
        if (inputs_->At(i)->Id() == source) {
            delete inputs_->At(i);
            inputs_->RemoveAt(i);
            break;
        }
    }
    KtkSession* toolkit = KtkGetSession();
    if (inputs_->Count() == 0 && toolkit)
        toolkit->RemoveFirstHookOf(KuiInputHook);
    if (toolkit)
        toolkit->RemoveInputSource(source);
}

void KuiSession::DeleteInputRecords()
{
    if (!inputs_)
        return;
    // Each pass deletes at least the first record, so the loop ends, and the hook and the
    // toolkit's input sources are taken down along the way.
    while (inputs_->Count() > 0)
        RemoveFileEvent(inputs_->At(0)->Id());
}

// An input event (its item is the source and the condition) runs the handler of the first record of that
// source: the write handler for condition 1, the exception handler for 2, else the read handler.
void KuiInputHook(void* /*data*/, KtkEvent* event)
{
    KuiSession* session = KuiGetSession();
    if (event->kind != KtkEv::Input || !event->item || !session)
        return;
    const auto* input = static_cast<const KtkInputRecord*>(event->item);
    KuiAppFileEvent* record = session->FindFileEvent(static_cast<int>(input->source));
    if (!record)
        return;
    const int condition = input->condition == 1 || input->condition == 2 ? input->condition : 0;
    if (KuiAction* handler = record->GetHandler(condition))
        handler->Perform();
}

KuiAppFileEvent* KuiSession::FindFileEvent(int source) const
{
    // The test of inputs_ in the loop condition covers a session that has never had an input
    // source.
    for (int i = 0; inputs_ && i < inputs_->Count(); ++i) {
        if (inputs_->At(i)->Id() == source)
            return inputs_->At(i);
    }
    return nullptr;
}

void KuiSuspendInputs()
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->SuspendInputs();
}

void KuiResumeInputs()
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->ResumeInputs();
}

// ---- deferred actions ----

void KuiDeferAction(KuiAction* action)
{
    KtkSession* toolkit = KtkGetSession();
    if (!action || !toolkit)
        return;
    auto& pending = deferredActions();
    if (std::any_of(pending.begin(), pending.end(), [&](const Deferred& d) { return d.action == action; }))
        return;
    const int id = toolkit->AddTimer(0, 0);
    // The reference is taken and the entry stored only once the timer is known to exist; a refused
    // timer leaves nothing to undo.
    KtkTimer* timer = toolkit->FindTimer(id);
    if (!timer)
        return;
    timer->SetCallback(KuiDeferredActionProc, action);
    action->AddRef();
    pending.push_back({action, id});
}

void KuiDeferredActionProc(void* data, KtkEvent* event)
{
    if (event->kind != KtkEv::Timer || !data)
        return;
    auto* action = static_cast<KuiAction*>(data);
    auto& pending = deferredActions();
    // The entry goes before the action runs, so that the action can defer itself again from its
    // own body. If it were still listed, KuiDeferAction would take it for waiting and ignore the
    // call.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const Deferred& d) { return d.action == action; }),
                  pending.end());
    action->Run();
    // Gives back the reference taken in KuiDeferAction. It must follow Run, as it may be the last
    // one.
    action->Release();
}

void KuiCancelDeferredActions()
{
    std::vector<Deferred> pending;
    // The list is swapped out first, so a release that destroys an action and leads to another
    // deferral changes the new list and not the one being walked.
    pending.swap(deferredActions());
    KtkSession* toolkit = KtkGetSession();
    for (const Deferred& d : pending) {
        // The timer's callback data is the bare action pointer, so the timer is removed before the
        // reference that keeps the action alive is released.
        if (toolkit)
            toolkit->RemoveTimer(d.timerId);
        d.action->Release();
    }
}
