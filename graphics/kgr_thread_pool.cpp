// The kept threads: see kgr_thread_pool.h.
#include "graphics/kgr_thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/k_error_stack.h"
#include "graphics/kgr_run_trace.h"

namespace {

// Set on the helpers, and on a calling thread while its Run is in progress: a Run from there runs alone.
thread_local bool inRun = false;

// Marks the calling thread as in a Run for its lifetime, as it was marked before when it ends (also when a
// task throws).
class InRun {
public:
    InRun() : was_(std::exchange(inRun, true)) {}
    ~InRun() { inRun = was_; }
    InRun(const InRun&) = delete;
    InRun& operator=(const InRun&) = delete;

private:
    const bool was_;
};

// How long a helper that has finished its tasks watches for the next Run before it sleeps. The phases of
// one drawing (building the lists, indexing them, costing the rows, drawing the bands) follow each other
// within a millisecond; a helper asleep is woken through the system, which on a busy machine took 1 to 6
// ms to schedule it, and the woken helpers took the calling thread's processor as often as not.
constexpr auto kWatchForRun = std::chrono::microseconds(2000);

// The bit of a processor in a set of processors 0..63 (none for a processor past them, or none known).
std::uint64_t ProcessorBit(int processor)
{
    return processor >= 0 && processor < 64 ? std::uint64_t{1} << processor : 0;
}

// The processors this thread may run on, of 0..63.
std::uint64_t AllowedProcessors(const cpu_set_t& allowed)
{
    std::uint64_t bits = 0;
    for (int processor = 0; processor < 64; ++processor) {
        if (CPU_ISSET(processor, &allowed))
            bits |= ProcessorBit(processor);
    }
    return bits;
}

// Holds the calling thread on one processor until it ends, and then gives it back the processors it was
// allowed before. The kernel of a virtual machine whose processors share no cache was seen packing busy
// threads onto fewer processors: a band whose thread was moved beside another's in the middle of a drawing
// took twice as long while a processor stood idle, and the drawing waited for it.
class HeldOnProcessor {
public:
    HeldOnProcessor() { known_ = sched_getaffinity(0, sizeof before_, &before_) == 0; }
    ~HeldOnProcessor()
    {
        if (held_)
            sched_setaffinity(0, sizeof before_, &before_);
    }
    HeldOnProcessor(const HeldOnProcessor&) = delete;
    HeldOnProcessor& operator=(const HeldOnProcessor&) = delete;

    // The processors the thread was allowed, of 0..63 (none when not known).
    std::uint64_t Allowed() const { return known_ ? AllowedProcessors(before_) : 0; }

    // Holds the thread on `processor`, one of those allowed (another: nothing held).
    void Hold(int processor)
    {
        if (held_ || (Allowed() & ProcessorBit(processor)) == 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        held_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }

private:
    cpu_set_t before_;
    bool known_ = false;
    bool held_ = false;
};

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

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
    // The lowest task that threw so far (tasks while none has) and its exception: the tasks above it not
    // yet started are left, those below it still run, as on one thread running the tasks in order.
    std::atomic<int> failedTask{0};
    std::exception_ptr failure;
    unsigned generation = 0;
    std::atomic<unsigned> announced{0};   // generation, read without the mutex by helpers watching for a Run
    int sleeping = 0;                     // helpers waiting on `wake`
    int wanted = 0;   // helpers the Run may take
    int joined = 0;   // helpers that took a slot
    int active = 0;   // helpers still at work
    KgrRunRecord::Slot* traced = nullptr;   // the Run's slots while a trace is on (KgrRunTrace)
    // The processors taken by the threads of the Run in progress (ProcessorBit): the calling thread's when
    // it announces the Run, then each helper's as it joins; a thread that has ended keeps its own, since no
    // task is left for a thread joining after it. Set again by each Run.
    std::atomic<std::uint64_t> processorsAtWork{0};

    // The processor for a thread joining the Run: the one it runs on, unless another thread of the Run works
    // there already, then the first of `allowed` after it where none does (none: -1, it stays where the
    // kernel puts it). Marks the one chosen taken.
    int ProcessorToHold(std::uint64_t allowed)
    {
        const int here = sched_getcpu();
        const std::uint64_t bit = ProcessorBit(here);
        if (bit == 0)
            return -1;
        if ((processorsAtWork.fetch_or(bit) & bit) == 0)
            return here;
        for (;;) {
            const std::uint64_t free = allowed & ~processorsAtWork.load();
            if (free == 0)
                return -1;
            // The first free one after this processor, round the set: helpers moving at once spread out.
            const std::uint64_t after = free & ~((bit << 1) - 1);
            const int target = __builtin_ctzll(after != 0 ? after : free);
            const std::uint64_t targetBit = ProcessorBit(target);
            if ((processorsAtWork.fetch_or(targetBit) & targetBit) == 0)
                return target;
        }
    }

    // Runs `task`, already claimed, and every task it claims after it, until none is left.
    void TakeTasks(int slot, int task)
    {
        // Called once a slot and Run: the slot begins at its first task, if it has one.
        KgrRunRecord::Slot* own = traced != nullptr && task < tasks ? &traced[slot] : nullptr;
        if (own != nullptr)
            own->begun = KgrRunTrace::Now();
        for (; task < tasks; task = next++) {
            if (own != nullptr)
                ++own->taken;
            if (task > failedTask)
                continue;
            try {
                const KErrorCapture capture(errors[task]);
                (*work)(task, slot);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (task < failedTask) {
                    failedTask = task;
                    failure = std::current_exception();
                }
            }
        }
        if (own != nullptr)
            own->ended = KgrRunTrace::Now();
    }

    // Whether a Run other than the one seen wants another helper, or the pool stops (the mutex held).
    bool Called(unsigned seen) const { return stopping || (generation != seen && joined < wanted); }

    // Watches for a Run after `seen` for a while without the mutex, then sleeps until one calls (the lock
    // held on return, Called true).
    void AwaitRun(std::unique_lock<std::mutex>& lock, unsigned seen)
    {
        if (Called(seen))
            return;
        const unsigned last = announced.load(std::memory_order_relaxed);
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kWatchForRun;
        // Every so often the processor is offered to any other thread that waits for it (the calling
        // thread among them, busy between its Runs): watching must not delay the work it waits for.
        for (unsigned spins = 1; announced.load(std::memory_order_acquire) == last; ++spins) {
            Pause();
            if (spins % 64 != 0)
                continue;
            std::this_thread::yield();
            if (std::chrono::steady_clock::now() > until)
                break;
        }
        lock.lock();
        ++sleeping;
        wake.wait(lock, [&] { return Called(seen); });
        --sleeping;
    }

    void Help()
    {
        inRun = true;
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            AwaitRun(lock, seen);
            if (stopping)
                return;
            seen = generation;
            const int slot = ++joined;
            ++active;
            lock.unlock();
            {
                HeldOnProcessor held;
                if (next.load(std::memory_order_relaxed) < tasks)
                    held.Hold(ProcessorToHold(held.Allowed()));
                TakeTasks(slot, next++);
            }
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
        state_->announced.fetch_add(1, std::memory_order_release);   // ends the helpers' watching
    }
    state_->wake.notify_all();
    for (std::thread& helper : state_->helpers)
        helper.join();
    delete state_;
}

int KgrThreadPool::HelpersAwake() const
{
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return static_cast<int>(state_->helpers.size()) - state_->sleeping;
}

void KgrThreadPool::Run(int threads, int tasks, const Work& work)
{
    if (tasks <= 0)
        return;   // nothing to do, nor to trace
    State& s = *state_;
    std::unique_lock<std::mutex> running(s.running, std::defer_lock);
    int helpers = std::min({threads - 1, tasks - 1, kMostHelpers});
    if (helpers < 1 || inRun || !running.try_lock()) {
        const double called = KgrRunTrace::On() ? KgrRunTrace::Now() : -1;   // -1: not traced
        // A Run from one of these tasks is in this Run too: it runs alone, even once another thread's Run
        // has ended.
        const InRun alone;
        for (int task = 0; task < tasks; ++task)
            work(task, 0);
        if (called >= 0) {
            const double returned = KgrRunTrace::Now();
            KgrRunTrace::Keep({called, returned, tasks, {{called, returned, tasks}}});
        }
        return;
    }
    KgrRunRecord record;
    if (KgrRunTrace::On())
        record = {KgrRunTrace::Now(), 0, tasks, std::vector<KgrRunRecord::Slot>(static_cast<std::size_t>(helpers) + 1)};
    std::vector<KErrorLog> errors(static_cast<std::size_t>(tasks));
    bool wakeSleepers = false;
    int callerProcessor = -1;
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
        s.next = 1;   // task 0 is the caller's: it works from the start instead of waiting to be scheduled
        s.failedTask = tasks;
        s.failure = nullptr;
        s.wanted = helpers;
        s.joined = 0;
        s.traced = record.slots.empty() ? nullptr : record.slots.data();
        callerProcessor = sched_getcpu();
        s.processorsAtWork.store(ProcessorBit(callerProcessor), std::memory_order_relaxed);
        ++s.generation;
        s.announced.store(s.generation, std::memory_order_release);
        // Helpers still watching need no call through the system, which would cost the calling thread its
        // processor to one of them as often as not.
        wakeSleepers = s.sleeping > 0;
    }
    if (wakeSleepers)
        s.wake.notify_all();
    inRun = true;
    {
        HeldOnProcessor held;
        held.Hold(callerProcessor);
        s.TakeTasks(0, 0);
    }
    inRun = false;
    std::exception_ptr failure;
    int posted = tasks;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.wanted = s.joined;   // every task is taken: helpers not yet awake stay out
        s.finished.wait(lock, [&] { return s.active == 0; });
        s.work = nullptr;
        s.errors = nullptr;
        s.traced = nullptr;
        failure = s.failure;
        s.failure = nullptr;
        if (failure)
            posted = s.failedTask + 1;   // one thread would have stopped at the failing task
    }
    for (int task = 0; task < posted; ++task)
        errors[static_cast<std::size_t>(task)].Post();
    if (!record.slots.empty()) {
        record.returned = KgrRunTrace::Now();
        KgrRunTrace::Keep(std::move(record));
    }
    if (failure)
        std::rethrow_exception(failure);
}
