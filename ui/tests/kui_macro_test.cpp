/*
 * Checks what a plain KuiMacro answers while nothing records or plays back, and that
 * KuiStatics::Reset drops a recorder installed with KuiSetMacro. The statics are shared by the
 * whole process, so the second test resets them before it looks at them.
 */
#include "ui/kui_code_cvt.h"
#include "ui/kui_macro.h"
#include "ui/kui_statics.h"

#include <gtest/gtest.h>

namespace {

TEST(KuiMacroTest, BaseRecorderAnswers)
{
    KuiMacro m;
    EXPECT_EQ(m.EventMask(), 0x7FFu);
    m.SetEventMask(0x400, 0);
    EXPECT_EQ(m.EventMask(), 0x3FFu);
    m.SetEventMask(0x400, 1);
    EXPECT_EQ(m.EventMask(), 0x7FFu);
    m.Enter();
    m.Enter();
    m.Leave();
    EXPECT_EQ(m.Depth(), 1);
    EXPECT_EQ(m.IsRecording(), 0);
    EXPECT_EQ(m.IsPlayingBack(), 0);
    EXPECT_EQ(m.Echoes(), 0);
    EXPECT_EQ(m.Stream(), nullptr);
    EXPECT_EQ(m.Answer1(0, 0), 1);
}

TEST(KuiStaticsTest, OrderAndReset)
{
    KuiStatics::Reset();
    KuiStatics& s = KuiStatics::Get();
    EXPECT_NE(dynamic_cast<LocaleCvt*>(s.converter), nullptr);

    // A test that replaces the recorder leaves nothing behind after a reset.
    struct Recording : KuiMacro {
        int IsRecording() override { return 1; }
    };
    Recording recording;
    KuiSetMacro(&recording);
    EXPECT_EQ(KuiGetMacro()->IsRecording(), 1);
    // Must come before `recording` goes out of scope, since KuiSetMacro was given its address.
    KuiStatics::Reset();
    EXPECT_EQ(KuiGetMacro()->IsRecording(), 0);
}

}  // namespace
