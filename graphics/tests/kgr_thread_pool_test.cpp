// The kept threads: every task once, a slot never on two threads at once, failures passed on, Runs inside
// a task or from two threads at once done without waiting on each other, the work shared among the
// threads there are when no more can be started, the calling thread always working in its own Run,
// every helper joining a Run whether it was still watching for one or asleep, and each thread of a Run
// held on a processor of its own while it works, allowed its processors again afterwards.
#include "graphics/kgr_thread_pool.h"

#include "graphics/kgr_run_trace.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Runs `tasks` tasks on `threads` threads: how often each task ran. Each slot's count is a plain integer
// (ThreadSanitizer reports two threads sharing a slot) and must stay below the thread count.
std::vector<int> RunCounted(int threads, int tasks)
{
    std::vector<std::atomic<int>> ran(static_cast<std::size_t>(tasks));
    std::vector<long> perSlot(16, 0);
    KgrThreadPool::Shared().Run(threads, tasks, [&](int task, int slot) {
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, std::max(threads, 1));
        ++perSlot[static_cast<std::size_t>(slot)];
        ++ran[static_cast<std::size_t>(task)];
    });
    long total = 0;
    for (long count : perSlot)
        total += count;
    EXPECT_EQ(total, tasks);
    std::vector<int> counts;
    for (const auto& count : ran)
        counts.push_back(count.load());
    return counts;
}

TEST(ThreadPool, RunsEveryTaskOnceWhateverTheThreads)
{
    struct Case {
        int threads;
        int tasks;
    };
    for (const Case c : {Case{1, 5}, Case{4, 1}, Case{4, 0}, Case{3, 200}, Case{8, 3}, Case{16, 64}, Case{4, 64}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.tasks << " tasks");
        EXPECT_EQ(RunCounted(c.threads, c.tasks), std::vector<int>(static_cast<std::size_t>(c.tasks), 1));
    }
}

TEST(ThreadPool, PassesOnTheFirstFailureAndRunsAgainAfterIt)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(KgrThreadPool::Shared().Run(4, 40,
                                             [&](int task, int) {
                                                 ++ran;
                                                 if (task == 7)
                                                     throw std::runtime_error("task 7");
                                             }),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 8);
    EXPECT_EQ(RunCounted(4, 40), std::vector<int>(40, 1));
}

TEST(ThreadPool, RunsInsideATaskAndFromTwoThreadsAtOnce)
{
    std::atomic<int> inner{0};
    KgrThreadPool::Shared().Run(4, 8, [&](int, int) {
        KgrThreadPool::Shared().Run(4, 10, [&](int, int slot) {
            EXPECT_EQ(slot, 0);   // alone on the task's thread
            ++inner;
        });
    });
    EXPECT_EQ(inner.load(), 80);
    // A Run on its calling thread alone is in progress too, whatever other Runs do meanwhile. Its tasks
    // take a while, so that helpers would have time to take some.
    KgrThreadPool::Shared().Run(1, 3, [&](int, int) {
        KgrThreadPool::Shared().Run(4, 10, [&](int, int slot) {
            EXPECT_EQ(slot, 0);
            ++inner;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    EXPECT_EQ(inner.load(), 110);

    std::vector<int> first, second;
    std::thread other([&] {
        for (int i = 0; i < 20; ++i)
            first = RunCounted(3, 30);
    });
    for (int i = 0; i < 20; ++i)
        second = RunCounted(3, 30);
    other.join();
    EXPECT_EQ(first, std::vector<int>(30, 1));
    EXPECT_EQ(second, std::vector<int>(30, 1));
}

// A machine that runs out of threads: the pool may start `startable` helpers, then starting one fails.
class ScarceThreads {
public:
    explicit ScarceThreads(int startable) : startable_(startable) {}
    KgrThreadPool::Starter Starter()
    {
        return [this](std::function<void()> help) {
            if (started_ == startable_)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            ++started_;
            return std::thread(std::move(help));
        };
    }

private:
    const int startable_;
    int started_ = 0;
};

// Runs one task per thread asked for, each waiting (a few seconds at most) until `meeting` threads have
// come: the threads that took tasks, and the slots they took them in.
struct Meeting {
    std::set<std::thread::id> threads;
    std::set<int> slots;
    int ran = 0;
    std::set<int> processors;   // those the threads ran on as they came
    int held = 0;               // threads allowed one processor alone as they came
    int awake = 0;              // the pool's helpers awake once all had come
};
Meeting MeetOnThreads(KgrThreadPool& pool, int threads, int meeting)
{
    Meeting met;
    std::mutex mutex;
    std::condition_variable came;
    bool counted = false;   // the calling thread has counted the helpers awake
    pool.Run(threads, threads, [&](int, int slot) {
        std::unique_lock<std::mutex> lock(mutex);
        met.threads.insert(std::this_thread::get_id());
        met.slots.insert(slot);
        ++met.ran;
        met.processors.insert(sched_getcpu());
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) == 1)
            ++met.held;
        came.notify_all();
        came.wait_for(lock, std::chrono::seconds(5), [&] { return static_cast<int>(met.threads.size()) >= meeting; });
        // The helpers stay in their tasks until the calling thread has counted them: once a task is over, its
        // helper would fall asleep after watching for a while.
        if (slot == 0) {
            met.awake = pool.HelpersAwake();
            counted = true;
            came.notify_all();
        } else {
            came.wait_for(lock, std::chrono::seconds(5), [&] { return counted; });
        }
    });
    return met;
}

TEST(ThreadPool, WorkIsSharedByTheThreadsThereAreWhenNoMoreStart)
{
    struct Case {
        int startable;   // helpers that start before starting fails
        int threads;     // asked for
    };
    for (const Case c : {Case{2, 8}, Case{0, 4}, Case{5, 16}}) {
        SCOPED_TRACE(testing::Message() << c.startable << " helpers can start, " << c.threads << " threads asked");
        ScarceThreads machine(c.startable);
        KgrThreadPool pool(machine.Starter());
        const int there = std::min(c.startable + 1, c.threads);   // the helpers and the calling thread
        // Twice: the second Run finds the helpers the first one started, and starting fails again.
        for (int run = 0; run < 2; ++run) {
            const Meeting met = MeetOnThreads(pool, c.threads, there);
            EXPECT_EQ(met.ran, c.threads);
            EXPECT_EQ(static_cast<int>(met.threads.size()), there) << "run " << run;
            EXPECT_EQ(met.threads.count(std::this_thread::get_id()), 1u);
            EXPECT_LT(*met.slots.rbegin(), there);
        }
        // More tasks than threads: every task once.
        std::vector<std::atomic<int>> ran(50);
        pool.Run(c.threads, 50, [&](int task, int) { ++ran[static_cast<std::size_t>(task)]; });
        for (const auto& count : ran)
            EXPECT_EQ(count.load(), 1);
    }
}

// Helpers that finished a Run watch for the next one for a while, then sleep: a Run right after the last,
// and one after the helpers have fallen asleep, both find every helper (a helper missed would leave the
// meeting short for seconds instead of at once).
TEST(ThreadPool, EveryHelperJoinsWhetherWatchingOrAsleep)
{
    for (const int pauseMs : {0, 1, 50}) {
        SCOPED_TRACE(testing::Message() << pauseMs << " ms between Runs");
        KgrThreadPool pool([](std::function<void()> help) { return std::thread(std::move(help)); });
        for (int run = 0; run < 3; ++run) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            const auto start = std::chrono::steady_clock::now();
            const Meeting met = MeetOnThreads(pool, 4, 4);
            EXPECT_EQ(static_cast<int>(met.threads.size()), 4) << "run " << run;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "run " << run;
            EXPECT_EQ(met.awake, 3) << "run " << run;
        }
        // Once they have watched long enough, every helper sleeps: none counts as awake.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pool.HelpersAwake() != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(pool.HelpersAwake(), 0);
    }
}

// The threads of a Run each work on a processor of their own, held there until they have no task left (a
// kernel that packs busy threads together may not move one beside another), and are allowed their
// processors again once the Run is over: the calling thread when Run returns, the helpers as they end.
TEST(ThreadPool, EachThreadOfARunHoldsAProcessorOfItsOwn)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    // The test's thread is allowed its processors again however the test ends (an ASSERT returns early).
    struct AllowedAgain {
        const cpu_set_t& mask;
        ~AllowedAgain() { sched_setaffinity(0, sizeof mask, &mask); }
    } allowedAgain{before};
    // Up to four processors, of those numbered below 64 (the pool holds no other): the helpers, started
    // from this thread, are allowed the same.
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int processor = 0; processor < 64 && CPU_COUNT(&some) < 4; ++processor) {
        if (CPU_ISSET(processor, &before))
            CPU_SET(processor, &some);
    }
    const int threads = CPU_COUNT(&some);
    if (threads < 2)
        GTEST_SKIP() << "fewer than two processors";
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    std::mutex mutex;
    std::vector<int> endedAllowed;   // how many processors each helper was allowed as it ended
    {
        KgrThreadPool pool([&](std::function<void()> help) {
            return std::thread([&, help] {
                help();
                cpu_set_t allowed;
                sched_getaffinity(0, sizeof allowed, &allowed);
                const std::lock_guard<std::mutex> lock(mutex);
                endedAllowed.push_back(CPU_COUNT(&allowed));
            });
        });
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(testing::Message() << "run " << run);
            const Meeting met = MeetOnThreads(pool, threads, threads);
            EXPECT_EQ(static_cast<int>(met.threads.size()), threads);
            EXPECT_EQ(static_cast<int>(met.processors.size()), threads);
            EXPECT_EQ(met.held, threads);
            cpu_set_t allowed;
            ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
            EXPECT_TRUE(CPU_EQUAL(&allowed, &some));
        }
    }
    EXPECT_EQ(endedAllowed, std::vector<int>(static_cast<std::size_t>(threads - 1), threads));
}

// The calling thread has the first task before any helper is woken, however the helpers are scheduled;
// a trace counts every task once, by the slot that took it, and times only the slots that took any. The
// first-task check documents the rule rather than enforcing it: a caller that claimed task 0 just after
// waking the helpers would almost always pass it too.
TEST(ThreadPool, TheCallerTakesTheFirstTask)
{
    for (const int tasks : {2, 9, 64}) {
        SCOPED_TRACE(testing::Message() << tasks << " tasks");
        std::atomic<int> firstSlot{-1};
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> firstOnCaller{false};
        KgrRunTrace::Start();
        KgrThreadPool::Shared().Run(8, tasks, [&](int task, int slot) {
            if (task == 0) {
                firstSlot = slot;
                firstOnCaller = std::this_thread::get_id() == caller;
            }
        });
        const std::vector<KgrRunRecord> runs = KgrRunTrace::Stop();
        EXPECT_EQ(firstSlot.load(), 0);
        EXPECT_TRUE(firstOnCaller.load());
        ASSERT_EQ(runs.size(), 1u);
        int taken = 0;
        for (const KgrRunRecord::Slot& slot : runs[0].slots) {
            taken += slot.taken;
            if (slot.taken == 0) {
                EXPECT_EQ(slot.begun, -1);
                EXPECT_EQ(slot.ended, -1);
            } else {
                EXPECT_GE(slot.begun, runs[0].called);
                EXPECT_LE(slot.begun, slot.ended);
                EXPECT_LE(slot.ended, runs[0].returned);
            }
        }
        EXPECT_EQ(taken, tasks);
        EXPECT_GE(runs[0].slots[0].taken, 1);
    }
}

// A Run of no tasks, shared or alone, calls nothing and leaves no record in a trace.
TEST(ThreadPool, ARunOfNoTasksIsNotTraced)
{
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        bool called = false;
        KgrRunTrace::Start();
        KgrThreadPool::Shared().Run(threads, 0, [&](int, int) { called = true; });
        EXPECT_TRUE(KgrRunTrace::Stop().empty());
        EXPECT_FALSE(called);
    }
}

}  // namespace
