// KgrThreadPool: threads kept for the work that one drawing splits among the processors (building display
// lists, drawing bands), so that each phase does not start and end threads of its own.
//
// Run(threads, tasks, work) calls work(task, slot) once for every task 0..tasks-1 and returns when all are
// done. Tasks are taken in their order by up to `threads` threads, the calling thread among them (slot 0),
// which always takes the first task, before any other thread is woken; each other thread has a slot of its
// own (1..threads-1), so that state kept per slot is used by one thread at a time. A Run called while
// another is in progress (from a task, or from a second thread) runs its tasks on the calling thread alone:
// the result never depends on the threads.
//
// Failures. On the calling thread alone, Run stops at the first task that throws and lets its exception
// through. Shared, it ends the same way: the exception thrown again is that of the lowest task that threw,
// every task below it has run, and the tasks above it not yet started are left (those already running when
// it threw finish, their errors dropped). Run returns or throws once no task is running.
//
// Errors. The process-wide error stack (KErrorStack) belongs to the calling thread. On a Run shared among
// threads, each task posts into an error log of its own (KErrorCapture), and reads that log (what the task
// posted itself) when it reads the stack. Once no task is running, the calling thread posts the logs in
// task order, up to the failing task when one threw: the stack is left as running the tasks in order on
// the calling thread would have left it, whichever threads ran them.
//
// The helpers are started as a Run first needs them (at most kMostHelpers) and end with the pool (the
// shared one: with the process). A helper that has finished its tasks watches for the next Run for two
// milliseconds (offering its processor to other threads as it does) before it sleeps: the Runs of one
// drawing follow each other closely, and a Run finds helpers still watching at work at once, without
// waking them through the system. When a helper cannot be started (std::system_error), the Run's tasks are
// taken by the helpers already there and the calling thread.
//
// Processors. While a thread works on a Run's tasks it is held on one processor (its affinity), a
// different one for each thread of the Run where the process is allowed enough of them: the one it runs
// on as it starts, unless another thread of the Run works there, then another. Once it has no task left it
// is allowed the processors it was allowed before. Only processors numbered below 64 are held, and a Run
// on the calling thread alone holds none. A thread that a task starts inherits its one processor for good:
// tasks start no threads.
#pragma once

#include <functional>
#include <thread>

class KgrThreadPool {
public:
    using Work = std::function<void(int task, int slot)>;
    // Starts a helper running `help`; may throw std::system_error when no thread can be had.
    using Starter = std::function<std::thread(std::function<void()> help)>;

    static KgrThreadPool& Shared();

    static constexpr int kMostHelpers = 15;

    // A pool whose helpers `start` starts (the shared pool's: a plain std::thread).
    explicit KgrThreadPool(Starter start);
    ~KgrThreadPool();
    KgrThreadPool(const KgrThreadPool&) = delete;
    KgrThreadPool& operator=(const KgrThreadPool&) = delete;

    void Run(int threads, int tasks, const Work& work);

    // The helpers started and not asleep now: at work in a Run or watching for the next one (runnable).
    int HelpersAwake() const;

private:
    struct State;
    State* state_;
};

// Work of a caller's done in the same pool run as other work (one wait for the slowest thread instead of
// two): `tasks` calls of `work` (KgrThreadPool::Run's task and slot).
struct KgrBesideWork {
    int tasks = 0;
    KgrThreadPool::Work work;

    // The tasks in a run of their own on up to `threads` threads of the shared pool.
    void Run(int threads) const { KgrThreadPool::Shared().Run(threads, tasks, work); }
};
