// Code run later from the host's message loop: one-shot timers (KuiTimer), idle procedures, input sources
// (sockets watched for reading, writing or exceptions) and deferred actions. All end in an action being
// run; all are carried by the toolkit session: its timers, idle events (kind 38), input events (kind 200)
// and event hooks.
//
// Life of a timer: KuiSession::AddTimer makes it running (count 1, held by the session and entered in the
// process-wide timer table) until it expires or KuiSession::RemoveTimer removes it. At expiry the timer
// holds itself (count 2), is removed (count 1: gone from the table), runs its action's body and lets go
// (count 0: deleted unless someone else holds it).
//
// Idle procedures run newest first, one per idle event; the session's idle hook and the toolkit's idle
// events are on exactly while at least one is registered. Input records exist per source; the input hook
// is installed while there is one.
//
// A deferred action runs once from the message loop, after the current message: a zero-delay toolkit
// timer per action, so deferring an action that is already waiting starts nothing more. The action is
// held (a reference) until it has run, so an owner destroyed meanwhile cannot leave it dangling.
#pragma once

#include "ui/kui_base.h"

#include <cstdint>

class KtkEvent;
class KtkTimer;
class KuiAction;

class KuiTimer : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-timer";

    // Makes itself the action's target and holds the action; installs its expiry callback on the toolkit
    // timer.
    KuiTimer(KtkTimer* toolkitTimer, KuiAction* action);
    ~KuiTimer() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    // Stops the toolkit timer and forgets it.
    virtual void Detach();

    // The timer expired: removal from the session, then the action's body.
    void Expire();
    KtkTimer* ToolkitTimer() const { return toolkitTimer_; }
    void ForgetToolkitTimer() { toolkitTimer_ = nullptr; }
    int ToolkitId() const { return toolkitId_; }
    KuiAction* Action() const { return action_; }

private:
    KtkTimer* toolkitTimer_;   // null once stopped or removed
    KuiAction* action_;        // counted
    std::int32_t toolkitId_;
};

// The record of an idle procedure or an input source.
class KuiAppEvent {
public:
    explicit KuiAppEvent(int id) : id_(id) {}
    virtual ~KuiAppEvent() = default;
    KuiAppEvent(const KuiAppEvent&) = delete;
    KuiAppEvent& operator=(const KuiAppEvent&) = delete;
    int Id() const { return id_; }

private:
    std::int32_t id_;
};

class KuiAppIdleEvent : public KuiAppEvent {
public:
    KuiAppIdleEvent(int id, KuiAction* action);
    ~KuiAppIdleEvent() override;
    KuiAction* Action() const { return action_; }

private:
    KuiAction* action_;   // counted
};

// The handlers of one input source, one per condition: 0 read, 1 write, 2 exception.
class KuiAppFileEvent : public KuiAppEvent {
public:
    explicit KuiAppFileEvent(int source) : KuiAppEvent(source) {}
    ~KuiAppFileEvent() override;
    // A handler for another condition is ignored.
    void SetHandler(int condition, KuiAction* handler);
    KuiAction* GetHandler(int condition) const;

private:
    KuiAction* handlers_[3] = {};   // counted
};

// The UI timer whose toolkit identifier is id, or null.
KuiTimer* KuiFindTimer(int id);
// The number of timers in the timer table.
int KuiTimerCount();
// Detaches and releases every timer of the table (the end of the layer).
void KuiRemoveAllTimers();

// Toolkit callbacks and hooks of this machinery.
void KuiTimerCallback(void* timer, KtkEvent* event);
void KuiIdleHook(void* session, KtkEvent* event);
void KuiInputHook(void* data, KtkEvent* event);

// Has the action run once from the message loop (nothing for a null action or without a toolkit session).
void KuiDeferAction(KuiAction* action);
void KuiDeferredActionProc(void* action, KtkEvent* event);
// Drops every deferred action that has not run yet (the end of the layer).
void KuiCancelDeferredActions();
void KuiSuspendInputs();
void KuiResumeInputs();
