// A relation's quiet scope inside the tasks of a Run shared among threads: what the relation posted and took
// back leaves the calling thread's stack as it was, as on one thread.
#include "graphics/kgr_thread_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/k_error_stack.h"
#include "foundation/tests/k_error_stack_text.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

// The dimension lines' pieces-outside test reaches a quiet scope inside the display-list build's tasks.
TEST(KgrThreadPoolErrors, AQuietScopeInATaskKeepsTheCallersStack)
{
    auto run = [](int threads) {
        KErrorStack::Clear();
        KErrorStack::Push(901, 2);
        KErrorStack::Push(902, 2);
        KgrThreadPool::Shared().Run(threads, 4, [](int task, int) {
            const KpatQuietScope quiet;
            KReportError(3000 + task);
        });
        return ErrorStackText();
    };
    EXPECT_EQ(run(1), "1: 902/2 901/2");
    EXPECT_EQ(run(4), run(1));
}

}  // namespace
