// The process's own share of the load average: followed like the system's one-minute average; the other
// processes' load: the average less that share, bounded by the other threads runnable now.
#include "viewer/core/khbv_own_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Look {
    double seconds;
    double cpuSeconds;
};

struct OwnLoadCase {
    const char* name;
    std::vector<Look> looks;   // from a start at 0 s with 0 s of processor time
    double expected;           // after the last look
};

class OwnLoadTest : public ::testing::TestWithParam<OwnLoadCase> {};

TEST_P(OwnLoadTest, FollowsTheThreadsKeptRunning)
{
    KhbvOwnLoad own(0, 0);
    double load = 0;
    for (const Look& look : GetParam().looks)
        load = own.At(look.seconds, look.cpuSeconds);
    EXPECT_NEAR(load, GetParam().expected, 1e-9);
}

const double e = std::exp(1.0);

INSTANTIATE_TEST_SUITE_P(
    Looks, OwnLoadTest,
    ::testing::Values(
        OwnLoadCase{"OneThreadForAMinute", {{60, 60}}, 1 - 1 / e},
        OwnLoadCase{"OneThreadForTenMinutes", {{600, 600}}, 1 - std::exp(-10.0)},
        // Eight threads for a second, then nothing for a minute: the burst fades as the system's would.
        OwnLoadCase{"BurstThenIdle", {{1, 8}, {61, 8}}, 8 * (1 - std::exp(-1.0 / 60)) / e},
        OwnLoadCase{"IdleWhileOthersWork", {{30, 0}, {90, 0}}, 0},
        // A look no later than the last one, or processor time that seems to go back, adds nothing.
        OwnLoadCase{"LookAtTheSameTime", {{60, 60}, {60, 120}}, 1 - 1 / e},
        OwnLoadCase{"LookBackInTime", {{60, 60}, {30, 90}}, 1 - 1 / e},
        OwnLoadCase{"ProcessorTimeGoingBack", {{60, 60}, {120, 30}}, (1 - 1 / e) / e}),
    [](const ::testing::TestParamInfo<OwnLoadCase>& info) { return std::string(info.param.name); });

TEST(OwnLoad, ManyLooksGiveWhatOneLookGives)
{
    // The average does not depend on how often the viewer asks: steady work looked at every tenth of a
    // second ends where one look at the end does.
    KhbvOwnLoad often(0, 0), once(0, 0);
    double load = 0;
    for (int step = 1; step <= 450; ++step)
        load = often.At(step * 0.1, step * 0.1 * 3);
    EXPECT_NEAR(load, once.At(45, 135), 1e-9);
}

TEST(OwnLoad, OthersAreBoundedByTheThreadsRunnableNow)
{
    struct Case {
        const char* name;
        double loadAverage, ownShare;
        int runnable, ownRunnable;
        double others;
    };
    for (const Case& c : {
             Case{"work that has just ended still weighs in the average", 3.0, 0.5, 1, 1, 0.0},
             Case{"others kept busy are runnable now", 3.0, 0.5, 6, 1, 2.5},
             Case{"a burst now that the average has not seen yet", 0.5, 0.0, 5, 1, 0.5},
             Case{"the runnable threads not known", 3.0, 0.5, -1, 1, 2.5},
             Case{"the own share above the average", 0.2, 1.0, 3, 1, 0.0},
             Case{"the own helpers awake outnumber the runnable", 4.0, 0.0, 2, 8, 0.0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(KhbvOthersLoad(c.loadAverage, c.ownShare, c.runnable, c.ownRunnable), c.others);
    }
}

TEST(OwnLoad, TheOthersShareTheMachineWhereverTheProcessMayRun)
{
    struct Case {
        const char* name;
        double others;
        int online, allowed;
        int left;
    };
    for (const Case& c : {
             Case{"the whole machine, none busy", 0.0, 8, 8, 8},
             Case{"the whole machine, three busy", 3.0, 8, 8, 5},
             Case{"held to two, the others busy on the rest", 3.0, 8, 2, 2},
             Case{"held to two, the others busy on all but one", 7.0, 8, 2, 1},
             Case{"more busy than the machine has", 12.0, 8, 8, 0},
             Case{"the machine's processors not known", 1.0, 0, 4, 3},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KhbvProcessorsLeft(c.others, c.online, c.allowed), c.left);
    }
}

TEST(OwnLoad, TheSystemLoadIsRead)
{
    double load = -1;
    int runnable = -1;
    ASSERT_TRUE(KhbvReadLoad(&load, &runnable));
    EXPECT_GE(load, 0.0);
    EXPECT_GE(runnable, 1);   // this thread at least
}

// As the system writes it, whatever the locale; a text without a runnable count still gives the average.
TEST(OwnLoad, TheLoadTextIsParsed)
{
    struct Case {
        const char* text;
        bool read;
        double loadAverage;
        int runnable;
    };
    for (const Case& c : {
             Case{"0.52 0.58 0.59 3/467 12345\n", true, 0.52, 3},
             Case{"1.50 0.58 0.59", true, 1.5, -1},
             Case{"2.00 1.00 1.00 x/467 1", true, 2.0, -1},
             Case{"", false, 0, 0},
             Case{"load 0.58 0.59 3/467 1", false, 0, 0},
             Case{"nan 0.58 0.59 3/467 1", false, 0, 0},
         }) {
        SCOPED_TRACE(c.text);
        double load = -1;
        int runnable = -2;
        ASSERT_EQ(KhbvParseLoad(c.text, &load, &runnable), c.read);
        if (c.read) {
            EXPECT_DOUBLE_EQ(load, c.loadAverage);
            EXPECT_EQ(runnable, c.runnable);
        }
    }
}

}  // namespace
