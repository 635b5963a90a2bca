// The enabling rules by open mode, the accelerator table and the window titles.
#include "viewer/container/vc_commands.h"

#include <Qt>

#include <gtest/gtest.h>

// Checks three independent pieces of the command layer against literal tables. The enabling rules
// are computed from a mode bit set and an open flag, the accelerators from a key and its
// modifiers, and the titles from plain strings. No control or window is made, so each row gives
// the whole input of the function it tests.
TEST(ViewerRuleEnabled, DataBoardFootprintOpenAlwaysByOpenModeAndOpenFlag)
{
    using R = ViewerRule;
    // Without the footprint bit, d and b equal the open flag. With it, d and f follow the
    // displayed bit even when open is false, and b stays false. Column o is the open flag itself.
    struct Case {
        std::uint32_t mode;
        bool open;
        bool d, b, f, o, a;
    } cases[] = {
        {0, false, false, false, false, false, true},          // nothing open
        {0, true, true, true, false, true, true},              // open, nothing reported yet
        {kOpenModeBoard | kOpenModeDisplayed, true, true, true, false, true, true},
        {kOpenModePanel | kOpenModeDisplayed, true, true, true, false, true, true},
        {kOpenModeBoard | kOpenModeDisplayed, false, false, false, false, false, true},   // after Close
        {kOpenModeFootprints, true, false, false, false, true, true},                    // library, nothing shown
        {kOpenModeFootprints | kOpenModeDisplayed, true, true, false, true, true, true}, // a footprint shown
        {kOpenModeFootprints | kOpenModeDisplayed, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        // Five expectations share a row, so the trace names the mode and flag of the one that
        // failed.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " open " << c.open);
        EXPECT_EQ(ViewerRuleEnabled(R::Data, c.mode, c.open), c.d);
        EXPECT_EQ(ViewerRuleEnabled(R::Board, c.mode, c.open), c.b);
        EXPECT_EQ(ViewerRuleEnabled(R::Footprint, c.mode, c.open), c.f);
        EXPECT_EQ(ViewerRuleEnabled(R::Open, c.mode, c.open), c.o);
        EXPECT_EQ(ViewerRuleEnabled(R::Always, c.mode, c.open), c.a);
    }
}

TEST(ViewerAcceleratorCommand, TheTableAndNothingElse)
{
    // An expected command of 0 means no accelerator. The modifier decides as much as the key:
    // Ctrl+Insert copies while Shift+Insert pastes.
    struct Case {
        int key;
        unsigned modifiers;
        std::uint32_t command;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, kCmdCopy},
        {Qt::Key_Insert, Qt::ControlModifier, kCmdCopy},
        {Qt::Key_X, Qt::ControlModifier, kCmdCut},
        {Qt::Key_Delete, Qt::ShiftModifier, kCmdCut},
        {Qt::Key_V, Qt::ControlModifier, kCmdPaste},
        {Qt::Key_Insert, Qt::ShiftModifier, kCmdPaste},
        {Qt::Key_Z, Qt::ControlModifier, kCmdUndo},
        {Qt::Key_Backspace, Qt::AltModifier, kCmdUndo},
        {Qt::Key_Y, Qt::ControlModifier, kCmdRedo},
        {Qt::Key_Backspace, Qt::ControlModifier | Qt::AltModifier, kCmdRedo},
        {Qt::Key_F6, 0, kCmdNextPane},
        {Qt::Key_F6, Qt::ShiftModifier, kCmdPrevPane},
        {Qt::Key_E, Qt::ControlModifier, kCmdRulerClear},
        {Qt::Key_I, Qt::ControlModifier, kCmdRulerInput},
        // Keypad and other modifiers do not change the key; other combinations are not in the table.
        {Qt::Key_I, Qt::ControlModifier | Qt::KeypadModifier, kCmdRulerInput},
        {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_C, 0, 0},
        {Qt::Key_Backspace, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewerAcceleratorCommand(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
}

TEST(ViewerTitle, PathWhileOpenAndFootprintInBrackets)
{
    // The path appears only while the flag is true; with false the caption stands alone.
    EXPECT_EQ(ViewerTitle("HB-Viewer", "/d/a.pcb", true), "HB-Viewer - /d/a.pcb");
    EXPECT_EQ(ViewerTitle("HB-Viewer", "/d/a.pcb", false), "HB-Viewer");
    // A second footprint replaces the first; a path holding " [" is cut there.
    const std::string first = ViewerTitleWithFootprint("HB-Viewer - C:\\lib.ftp", "FP1");
    EXPECT_EQ(first, "HB-Viewer - C:\\lib.ftp [FP1]");
    EXPECT_EQ(ViewerTitleWithFootprint(first, "FP2"), "HB-Viewer - C:\\lib.ftp [FP2]");
    // Everything from the bracket on goes, so "/lib.ftp" is lost together with "[old]" and only
    // "/x" stays before the new name.
    EXPECT_EQ(ViewerTitleWithFootprint("HB-Viewer - /x [old]/lib.ftp", "FP"), "HB-Viewer - /x [FP]");
}
