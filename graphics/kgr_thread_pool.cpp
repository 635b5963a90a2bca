// The kept threads: see kgr_thread_pool.h.
#include "graphics/kgr_thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/k_error_stack.h"

namespace {

// Set on the helpers, and on a calling thread while its Run is in progress: a Run from there runs alone.
thread_local bool inRun = false;

}  // namespace

struct KgrThreadPool::State {
    explicit State(Starter starter) : start(std::move(starter)) { helpers.reserve(kMostHelpers); }

    const Starter start;
    std::mutex running;   // held by the Run in progress
    std::mutex mutex;     // guards what follows
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::thread> helpers;
    bool stopping = false;
    // The Run in progress.
    const Work* work = nullptr;
    KErrorLog* errors = nullptr;   // one log per task
    int tasks = 0;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    unsigned generation = 0;
    int wanted = 0;   // helpers the Run may take
    int joined = 0;   // helpers that took a slot
    int active = 0;   // helpers still at work

    void TakeTasks(int slot)
    {
        for (int task = next++; task < tasks; task = next++) {
            if (failed)
                continue;
            try {
                const KErrorCapture capture(errors[task]);
                (*work)(task, slot);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
        }
    }

    void Help()
    {
        inRun = true;
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || (generation != seen && joined < wanted); });
            if (stopping)
                return;
            seen = generation;
            const int slot = ++joined;
            ++active;
            lock.unlock();
            TakeTasks(slot);
            lock.lock();
            if (--active == 0)
                finished.notify_all();
        }
    }
};

KgrThreadPool& KgrThreadPool::Shared()
{
    static KgrThreadPool pool([](std::function<void()> help) { return std::thread(std::move(help)); });
    return pool;
}

KgrThreadPool::KgrThreadPool(Starter start) : state_(new State(std::move(start))) {}

KgrThreadPool::~KgrThreadPool()
{
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (std::thread& helper : state_->helpers)
        helper.join();
    delete state_;
}

void KgrThreadPool::Run(int threads, int tasks, const Work& work)
{
    State& s = *state_;
    std::unique_lock<std::mutex> running(s.running, std::defer_lock);
    int helpers = std::min({threads - 1, tasks - 1, kMostHelpers});
    if (helpers < 1 || inRun || !running.try_lock()) {
        for (int task = 0; task < tasks; ++task)
            work(task, 0);
        return;
    }
    std::vector<KErrorLog> errors(static_cast<std::size_t>(tasks));
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        try {
            while (static_cast<int>(s.helpers.size()) < helpers)
                s.helpers.push_back(s.start([&s] { s.Help(); }));
        } catch (const std::system_error&) {
            // No more threads to be had: the helpers there are (or the caller alone) take every task.
            helpers = static_cast<int>(s.helpers.size());
        }
        s.work = &work;
        s.errors = errors.data();
        s.tasks = tasks;
        s.next = 0;
        s.failed = false;
        s.failure = nullptr;
        s.wanted = helpers;
        s.joined = 0;
        ++s.generation;
    }
    s.wake.notify_all();
    inRun = true;
    s.TakeTasks(0);
    inRun = false;
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.wanted = s.joined;   // every task is taken: helpers not yet awake stay out
        s.finished.wait(lock, [&] { return s.active == 0; });
        s.work = nullptr;
        s.errors = nullptr;
        failure = s.failure;
        s.failure = nullptr;
    }
    for (const KErrorLog& log : errors)
        log.Post();
    if (failure)
        std::rethrow_exception(failure);
}
