// The errors of a display-list build: a build shared among threads leaves the process-wide error stack as
// the build on one thread leaves it, the layers' errors in plan order, also where one first-level key's
// layers lie on either side of another's, and when a figure fails and the build stops there. A build that
// left a figure out for want of memory is told from one that drew everything by its own errors alone.
#include "viewer/core/khbv_display_lists.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "pattern/kpat_line.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Every figure of the design is a wide line; a width of kLeastCode or more is the number of an error that
// the stand-in drawing mode posts when it draws the line, and the width `failingWidth` makes it throw.
constexpr std::int32_t kLeastCode = 1000;
constexpr std::int32_t kQuietWidth = 20;
std::atomic<std::int32_t> failingWidth{0};
// A line of this width posts the out-of-memory error, as a drawing mode does for a figure it leaves out.
constexpr std::int32_t kOutOfMemoryWidth = 30;
KgrDrawingModeMaker realModes;

int DrawPosting(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure)
{
    if (figure.TypeCode() == KgeoTypePatLine) {
        const std::int32_t width = static_cast<const KpatLine&>(figure).width;
        if (width == failingWidth)
            throw std::runtime_error("the figure cannot be drawn");
        if (width >= kLeastCode)
            KReportError(width);
        if (width == kOutOfMemoryWidth)
            KReportSevereError(KgeoStatusNoMemory);
    }
    return realModes.draw(mode, entry, figure);
}

// The stack, newest first.
std::vector<std::int32_t> StackCodes()
{
    std::vector<std::int32_t> codes;
    for (int n = 0; n <= KErrorStack::Top(); ++n)
        codes.push_back(KErrorStack::CodeAt(n));
    return codes;
}

constexpr int kPrimitivesPerLayer = 150;

// Layers "A", "B", "C" in this order, of kPrimitivesPerLayer lines each: "A" and "C" have no display
// layer and go under one first-level key, "B" has its own. Line i of layer l (0, 1, 2) posts code
// kLeastCode * (l + 1) + i where `posts(l, i)`.
class DisplayListErrors : public ::testing::Test {
protected:
    DisplayListErrors()
    {
        KhbvUseResourceDirectory();
        realModes = KgrDrawingModesMaker();
        KgrSetDrawingModeMaker({realModes.create, realModes.destroy, DrawPosting, realModes.stream});
    }
    ~DisplayListErrors() override
    {
        KgrSetDrawingModeMaker({});
        failingWidth = 0;
        KErrorStack::Clear();
    }

    // Lines that post nothing have the width quietWidth(l, i) (kQuietWidth, or kOutOfMemoryWidth).
    void MakeDesign(const std::function<bool(int layer, int i)>& posts,
                    const std::function<std::int32_t(int layer, int i)>& quietWidth = [](int, int) { return kQuietWidth; })
    {
        database_.LayerListA().FindOrAdd("B", 0)->SetVisible(1);
        const char* names[] = {"A", "B", "C"};
        for (int l = 0; l < 3; ++l) {
            for (int i = 0; i < kPrimitivesPerLayer; ++i) {
                KhbvDBNoun noun;
                noun.SetKind(1);
                auto* prim = new KhbvDBPrim();
                const std::int32_t width = posts(l, i) ? kLeastCode * (l + 1) + i : quietWidth(l, i);
                const KpatLine line(KgeoPoint{i * 1000, l * 1000}, KgeoPoint{i * 1000 + 500, l * 1000}, width, 0);
                prim->AddFigure(&line);
                database_.AddPrim(names[l], 1, noun, prim);
            }
        }
    }

    // Builds the design's lists afresh on `threads` threads from an empty stack: the stack after, and
    // whether the build failed.
    std::vector<std::int32_t> Build(int threads, bool* failed = nullptr)
    {
        KgrContext context;
        KgrDisplayList list(&context, 3);
        KhbvRemoveDisplayLists(list, database_);
        KErrorStack::Clear();
        bool threw = false;
        try {
            KhbvBuildDisplayLists(list, database_, threads);
        } catch (const std::runtime_error&) {
            threw = true;
        }
        if (failed != nullptr)
            *failed = threw;
        return StackCodes();
    }

    // The one-thread build's stack, and each build on 2, 4 and 8 threads, many times over, leaves it.
    void ExpectSameStackOnThreads(const std::vector<std::int32_t>& expected, bool fails)
    {
        bool failed = false;
        ASSERT_EQ(Build(1, &failed), expected);
        ASSERT_EQ(failed, fails);
        for (int threads : {2, 4, 8}) {
            for (int run = 0; run < 30; ++run) {
                ASSERT_EQ(Build(threads, &failed), expected) << threads << " threads, run " << run;
                ASSERT_EQ(failed, fails) << threads << " threads, run " << run;
            }
        }
    }

    KhbvDisplayDB database_;
};

}  // namespace

TEST_F(DisplayListErrors, EveryLayerPostsInPlanOrder)
{
    MakeDesign([](int, int) { return true; });
    ExpectSameStackOnThreads({3149, 3148, 3147}, false);
}

// The pieces of the first key cut "A" and "C" so that one holds the end of "A" and the start of "C": the
// errors of "B" come between those of its two layers.
TEST_F(DisplayListErrors, LayersOfOneKeyAroundAnotherKeepPlanOrder)
{
    MakeDesign([](int layer, int i) { return layer == 1 || (layer == 0 && i >= 140) || (layer == 2 && i < 3); });
    ExpectSameStackOnThreads({3002, 3001, 3000}, false);
}

// A line of "B" fails: the stack holds what the lines before it in plan order posted, whichever pieces
// after it the threads had built.
TEST_F(DisplayListErrors, FailedFigureStopsThePostsWhereOneThreadStops)
{
    MakeDesign([](int, int) { return true; });
    failingWidth = 2 * kLeastCode + 100;
    ExpectSameStackOnThreads({2099, 2098, 2097}, true);
}

namespace {

struct WholeCase {
    const char* what;
    bool olderError;                 // the out-of-memory error is on the stack before the build
    int leftOutAt;                   // the line of "B" that posts it in the build; -1 none
    int laterErrors;                 // the lines of "B" after it that post errors
    bool whole;
    std::vector<std::int32_t> stack;  // after the build, newest first
};

class WholeBuild : public DisplayListErrors, public ::testing::WithParamInterface<WholeCase> {
protected:
    // Builds the design's lists afresh on `threads` threads with the question asked: whether the build was
    // whole.
    bool BuildWhole(int threads)
    {
        KgrContext context;
        KgrDisplayList list(&context, 3);
        KhbvRemoveDisplayLists(list, database_);
        return KhbvBuildDisplayListsWhole(list, database_, threads);
    }
};

}  // namespace

// Whether the build drew every figure comes from its own errors: an out-of-memory error left on the stack
// before it does not count, one the build posts does, also with more errors after it than the stack holds
// (on threads, the errors of one layer's piece are logged apart first), and the stack then holds what it
// would hold without the question.
TEST_P(WholeBuild, OnlyTheBuildsOwnOutOfMemoryErrorCounts)
{
    const WholeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    MakeDesign([&](int layer, int i) { return layer == 1 && i > c.leftOutAt && i <= c.leftOutAt + c.laterErrors; },
               [&](int layer, int i) { return layer == 1 && i == c.leftOutAt ? kOutOfMemoryWidth : kQuietWidth; });
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        KErrorStack::Clear();
        if (c.olderError)
            KReportSevereError(KgeoStatusNoMemory);
        EXPECT_EQ(BuildWhole(threads), c.whole);
        EXPECT_EQ(StackCodes(), c.stack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeBuild,
    ::testing::Values(WholeCase{"nothing left out", false, -1, 0, true, {}},
                      WholeCase{"an older error", true, -1, 0, true, {KgeoStatusNoMemory}},
                      WholeCase{"a figure left out", false, 40, 0, false, {KgeoStatusNoMemory}},
                      WholeCase{"a figure left out, two errors after it", false, 40, 2, false, {2042, 2041, KgeoStatusNoMemory}},
                      WholeCase{"a figure left out, three errors after it", false, 40, 3, false, {2043, 2042, 2041}},
                      WholeCase{"a figure left out, many errors after it", false, 40, 60, false, {2100, 2099, 2098}}));

// A build that fails posts its errors before the failure goes on.
TEST_F(DisplayListErrors, AFailedBuildPostsItsErrorsWithTheQuestionAsked)
{
    MakeDesign([](int, int) { return true; });
    failingWidth = 2 * kLeastCode + 100;
    KgrContext context;
    KgrDisplayList list(&context, 3);
    KhbvRemoveDisplayLists(list, database_);
    KErrorStack::Clear();
    EXPECT_THROW(KhbvBuildDisplayListsWhole(list, database_), std::runtime_error);
    EXPECT_EQ(StackCodes(), (std::vector<std::int32_t>{2099, 2098, 2097}));
}

// The caller's work beside a build runs once, on one thread or beside the pieces on several; what it posts
// and throws is its own: the build stays whole and leaves the stack as it would without it.
TEST_F(DisplayListErrors, WorkBesideTheBuildRunsOnceAndLeavesTheBuildsAnswersAlone)
{
    MakeDesign([](int layer, int i) { return layer == 1 && i < 3; });
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::atomic<int> runs{0};
        const KhbvBesideBuild beside = [&runs] {
            ++runs;
            KReportSevereError(KgeoStatusNoMemory);
            throw std::runtime_error("beside the build");
        };
        KgrContext context;
        KgrDisplayList list(&context, 3);
        KhbvRemoveDisplayLists(list, database_);
        KErrorStack::Clear();
        EXPECT_TRUE(KhbvBuildDisplayListsWhole(list, database_, threads, beside));
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(StackCodes(), (std::vector<std::int32_t>{2002, 2001, 2000}));
    }
}
