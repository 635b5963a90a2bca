// The kept threads: every task once, a slot never on two threads at once, failures passed on, and Runs
// inside a task or from two threads at once done without waiting on each other.
#include "graphics/kgr_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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

}  // namespace
