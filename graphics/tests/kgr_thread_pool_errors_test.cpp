// Errors posted by the tasks of a Run shared among threads: each task's own, posted by the calling thread
// once all are done, in task order, so that the error stack is left as one thread running the tasks in
// order leaves it, whichever threads ran them and in whatever order they finished. No task touches the
// process-wide stack (ThreadSanitizer sees no race on it).
#include "graphics/kgr_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/k_error_stack.h"

namespace {

std::string StackText()
{
    std::string out = std::to_string(KErrorStack::Top()) + ":";
    for (int n = 0; n <= KErrorStack::Top(); ++n)
        out += " " + std::to_string(KErrorStack::CodeAt(n)) + "/" + std::to_string(KErrorStack::SeverityAt(n));
    return out;
}

constexpr int kTasks = 24;

// Task t: early tasks take longest (they finish after later ones); every third posts nothing, task 7
// clears the stack before its own, task 11 runs a Run of its own whose tasks post, the rest post one or
// two errors of their own.
void Task(int task)
{
    std::this_thread::sleep_for(std::chrono::microseconds(50 * (kTasks - task)));
    if (task % 3 == 2)
        return;
    if (task == 7)
        KErrorStack::Clear();
    if (task == 11) {
        KgrThreadPool::Shared().Run(4, 3, [](int inner, int) { KReportError(3000 + inner); });
        return;
    }
    KErrorStack::Push(1000 + task, task % 4 + 1);
    if (task % 2 == 0)
        KReportSevereError(2000 + task);
}

// The stack after running tasks first..kTasks-1 on `threads` threads, from a stack holding two entries.
std::string StackAfter(int threads, int first)
{
    KErrorStack::Clear();
    KErrorStack::Push(901, 2);
    KErrorStack::Push(902, 2);
    KgrThreadPool::Shared().Run(threads, kTasks - first, [&](int task, int) { Task(first + task); });
    return StackText();
}

TEST(KgrThreadPoolErrors, SharedTasksLeaveTheStackAsOneThreadWould)
{
    // From the first task (task 7's clear among them) and from after it (the entries found are kept).
    for (int first : {0, 8, 20}) {
        const std::string alone = StackAfter(1, first);
        for (int threads : {2, 4, 8}) {
            for (int round = 0; round < 5; ++round)
                EXPECT_EQ(StackAfter(threads, first), alone) << "from task " << first << " on " << threads << " threads";
        }
    }
}

// A task that fails: the errors of every task are posted before the failure is thrown again. The failing
// task, the last, waits for the others, so that none is passed over for the failure.
TEST(KgrThreadPoolErrors, ErrorsArePostedWhenATaskThrows)
{
    auto run = [](int threads) {
        KErrorStack::Clear();
        std::atomic<int> done{0};
        try {
            KgrThreadPool::Shared().Run(threads, 6, [&](int task, int) {
                KReportError(500 + task);
                if (task < 5) {
                    ++done;
                    return;
                }
                while (done < 5)
                    std::this_thread::yield();
                throw std::runtime_error("failed");
            });
        } catch (const std::runtime_error&) {
            return StackText();
        }
        return std::string("no failure");
    };
    EXPECT_EQ(run(4), run(1));
    EXPECT_EQ(run(1), "2: 505/2 504/2 503/2");
}

}  // namespace
