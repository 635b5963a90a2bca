// Errors posted by the tasks of a Run shared among threads: each task's own, posted by the calling thread
// once no task runs, in task order (up to the lowest failing task when tasks throw), so that the error
// stack is left as one thread running the tasks in order leaves it, whichever threads ran them and in
// whatever order they finished. No task touches the process-wide stack (ThreadSanitizer sees no race on
// it).
#include "graphics/kgr_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/k_error_stack.h"
#include "foundation/tests/k_error_stack_text.h"

namespace {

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
    return ErrorStackText();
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

// The stack and the exception after a Run of 6 tasks on `threads` threads, from an empty stack: "stack |
// message", or "stack | no failure".
std::string FailedRun(int threads, const KgrThreadPool::Work& work)
{
    KErrorStack::Clear();
    std::string failure = "no failure";
    try {
        KgrThreadPool::Shared().Run(threads, 6, work);
    } catch (const std::runtime_error& e) {
        failure = e.what();
    }
    return ErrorStackText() + " | " + failure;
}

// Waits until `flag` is set, at most 200 ms: on one thread the task setting it never comes first.
void AwaitBriefly(const std::atomic<bool>& flag)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!flag && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

// The last task fails after posting first: every task's errors are posted, in task order, before the
// failure is thrown again. The others post later, the lowest last (directly on the stack, they would
// leave 500 newest); the failing task waits for them, so that none is left for the failure.
TEST(KgrThreadPoolErrors, ErrorsArePostedInTaskOrderWhenATaskThrows)
{
    std::atomic<int> done{0};
    const KgrThreadPool::Work work = [&](int task, int) {
        if (task < 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4 * (5 - task)));
            KReportError(500 + task);
            ++done;
            return;
        }
        KReportError(505);
        while (done < 5)
            std::this_thread::yield();
        throw std::runtime_error("task 5");
    };
    done = 0;
    const std::string alone = FailedRun(1, work);
    EXPECT_EQ(alone, "2: 505/2 504/2 503/2 | task 5");
    for (int round = 0; round < 5; ++round) {
        done = 0;
        EXPECT_EQ(FailedRun(8, work), alone);
    }
}

// Tasks failing out of order: the shared Run ends as one thread stops at the lowest failing task, with
// the errors of the tasks up to it and its exception, though the tasks above it ran, posted or failed
// first.
TEST(KgrThreadPoolErrors, TheLowestFailingTaskEndsTheRunAsOnOneThread)
{
    std::atomic<bool> signal{false};
    struct Case {
        const char* name;
        const char* alone;
        KgrThreadPool::Work work;
    };
    const Case cases[] = {
        // Task 0 fails once another task has posted.
        {"first fails late", "0: 500/2 | task 0", [&](int task, int) {
             KReportError(500 + task);
             if (task != 0) {
                 signal = true;
                 return;
             }
             AwaitBriefly(signal);
             throw std::runtime_error("task 0");
         }},
        // Task 1 fails after task 2 has failed.
        {"two fail", "1: 501/2 500/2 | task 1", [&](int task, int) {
             KReportError(500 + task);
             if (task == 2) {
                 signal = true;
                 throw std::runtime_error("task 2");
             }
             if (task == 1) {
                 AwaitBriefly(signal);
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 throw std::runtime_error("task 1");
             }
         }},
    };
    for (const Case& c : cases) {
        signal = false;
        EXPECT_EQ(FailedRun(1, c.work), c.alone) << c.name;
        for (int round = 0; round < 5; ++round) {
            signal = false;
            EXPECT_EQ(FailedRun(4, c.work), c.alone) << c.name;
        }
    }
}

}  // namespace
