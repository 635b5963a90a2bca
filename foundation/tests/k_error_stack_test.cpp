// The error stack keeps the three newest entries and clamps positions below the oldest.
#include "foundation/k_error_stack.h"

#include <gtest/gtest.h>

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
