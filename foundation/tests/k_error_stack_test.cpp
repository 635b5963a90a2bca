// The error stack keeps the three newest entries and clamps positions below the oldest.
#include "foundation/k_error_stack.h"
#include "foundation/tests/k_error_stack_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KErrorStack, EmptyStackAnswersZero)
{
    KErrorStack::Clear();
    EXPECT_EQ(KErrorStack::Top(), -1);
    EXPECT_EQ(KErrorStack::CodeAt(0), 0);
    EXPECT_EQ(KErrorStack::SeverityAt(0), 0);
}

TEST(KErrorStack, FourPushesKeepTheNewestThree)
{
    KErrorStack::Clear();
    KErrorStack::Push(101, 1);
    KErrorStack::Push(102, 2);
    KErrorStack::Push(103, 3);
    KErrorStack::Push(104, 4);
    EXPECT_EQ(KErrorStack::Top(), 2);
    EXPECT_EQ(KErrorStack::CodeAt(0), 104);
    EXPECT_EQ(KErrorStack::SeverityAt(0), 4);
    EXPECT_EQ(KErrorStack::CodeAt(1), 103);
    EXPECT_EQ(KErrorStack::CodeAt(2), 102);
    EXPECT_EQ(KErrorStack::SeverityAt(2), 2);
    EXPECT_EQ(KErrorStack::CodeAt(5), 102);   // below the oldest gives the oldest
}

TEST(KErrorStack, ReportersPushTheirSeverityAndReturnZero)
{
    KErrorStack::Clear();
    EXPECT_EQ(KReportError(20004), 0);
    EXPECT_EQ(KReportSevereError(513), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), 513);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeveritySevere);
    EXPECT_EQ(KErrorStack::CodeAt(1), 20004);
    EXPECT_EQ(KErrorStack::SeverityAt(1), KSeverityError);
}

namespace {

// Plays a script of calls: a number pushes (number, number % 4 + 1), 0 clears.
void Play(const std::vector<int>& script)
{
    for (int step : script) {
        if (step == 0)
            KErrorStack::Clear();
        else
            KErrorStack::Push(step, step % 4 + 1);
    }
}

}  // namespace

// Work captured into a log and posted later leaves the stack as the same calls made on it directly, from
// any stack it finds: fewer entries than the stack holds, more, a clear among them, a capture inside a
// capture (whose log posts into the outer one). While it captures, the thread reads its log.
TEST(KErrorStack, ACapturedLogPostedLaterLeavesTheStackAsDirectCallsWould)
{
    const std::vector<std::vector<int>> scripts = {
        {}, {11}, {11, 12}, {11, 12, 13, 14, 15}, {11, 0}, {11, 12, 0, 13}, {0}, {11, 12, 13, 0, 14, 15, 16, 17},
    };
    for (const std::vector<int>& before : {std::vector<int>{}, std::vector<int>{901, 902, 903}}) {
        for (const std::vector<int>& script : scripts) {
            KErrorStack::Clear();
            Play(script);
            const std::string alone = ErrorStackText();
            KErrorStack::Clear();
            Play(before);
            Play(script);
            const std::string direct = ErrorStackText();

            KErrorStack::Clear();
            Play(before);
            KErrorLog log;
            {
                const KErrorCapture capture(log);
                Play(script);
                EXPECT_EQ(ErrorStackText(), alone) << "the capturing thread reads its own log";
            }
            EXPECT_EQ(ErrorStackText(), before.empty() ? "-1:" : "2: 903/4 902/3 901/2") << "nothing posted before Post";
            log.Post();
            EXPECT_EQ(ErrorStackText(), direct);

            KErrorStack::Clear();
            Play(before);
            KErrorLog outer;
            {
                const KErrorCapture outerCapture(outer);
                KErrorLog inner;
                {
                    const KErrorCapture innerCapture(inner);
                    Play(script);
                }
                inner.Post();
            }
            outer.Post();
            EXPECT_EQ(ErrorStackText(), direct) << "nested";
        }
    }
}

// A log keeps the numbers of its severe entries whatever follows them, until the work clears; an inner log
// posted into an outer capture hands them on, while the process-wide stack keeps only its newest entries.
TEST(KErrorStack, ALogKeepsItsSevereNumbersBehindLaterEntries)
{
    const struct {
        const char* what;
        std::vector<int> script;   // as Play: 7, 11, 15 ... are severe
        bool held;                 // whether 7 counts as held
    } cases[] = {
        {"nothing", {}, false},
        {"severe, then more entries than a stack holds", {7, 12, 13, 14, 16}, true},
        {"cleared after it", {7, 12, 0, 13}, false},
        {"cleared before it", {12, 0, 7, 13, 14, 16}, true},
        {"other severe numbers only", {11, 15, 19}, false},
        {"more distinct severe numbers than the log keeps", {11, 15, 19, 23, 27, 31, 35, 39, 43}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KErrorLog alone;
        {
            const KErrorCapture capture(alone);
            Play(c.script);
        }
        EXPECT_EQ(alone.HeldSevere(7), c.held);

        KErrorLog outer;
        {
            const KErrorCapture outerCapture(outer);
            KReportError(901);
            KErrorLog inner;
            {
                const KErrorCapture innerCapture(inner);
                Play(c.script);
            }
            inner.Post();
        }
        EXPECT_EQ(outer.HeldSevere(7), c.held) << "posted into an outer log";
        KErrorStack::Clear();
        outer.Post();
        const std::string posted = ErrorStackText();
        KErrorStack::Clear();
        KReportError(901);
        Play(c.script);
        EXPECT_EQ(posted, ErrorStackText()) << "the process-wide stack holds what direct calls leave";
    }
}
