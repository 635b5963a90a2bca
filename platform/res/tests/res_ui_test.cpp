// Tool bars, pictures and dialog templates compiled from the text form join the module of their name and
// are found by id; another module finds none of them.
#include "platform/res/res_ui.h"

#include <gtest/gtest.h>

#include <cstring>

ResModule& ResModule_res_test_eng();
ResModule& ResModule_res_test_jpn();
const ResUiTables& ResUiTables_res_test_eng();

TEST(ResUi, TablesJoinTheirModuleAndAreFoundById)
{
    const ResModule& english = ResModule_res_test_eng();
    EXPECT_EQ(ResUiTablesOf(&english), &ResUiTables_res_test_eng());

    const ResToolBar* bar = ResFindToolBar(&english, 4);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->buttonWidth, 16);
    EXPECT_EQ(bar->buttonHeight, 15);
    ASSERT_EQ(bar->count, 3u);
    EXPECT_EQ(bar->commands[0], 32769);
    EXPECT_EQ(bar->commands[1], 0);
    EXPECT_EQ(bar->commands[2], 9029);

    const ResBlob* bitmap = ResFindBitmap(&english, 7);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_GT(bitmap->size, 2u);
    EXPECT_EQ(std::memcmp(bitmap->bytes, "BM", 2), 0);   // the file's own bytes
    EXPECT_NE(ResFindIcon(&english, 5), nullptr);
    EXPECT_EQ(ResFindIcon(&english, 7), nullptr);         // kinds are apart

    const ResDialog* dialog = ResFindDialog(&english, 233);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Page \"Settings\"");
    EXPECT_EQ(dialog->width, 151);
    ASSERT_EQ(dialog->count, 3u);
    EXPECT_EQ(dialog->controls[1].kind, ResControlKind::Radio);
    EXPECT_EQ(dialog->controls[1].id, 205);
    EXPECT_STREQ(dialog->controls[2].text, "OK");
    EXPECT_EQ(dialog->controls[0].id, -1);
    const ResDialog* empty = ResFindDialog(&english, 200);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count, 0u);

    EXPECT_EQ(ResFindToolBar(&ResModule_res_test_jpn(), 4), nullptr);
    EXPECT_EQ(ResFindToolBar(nullptr, 4), nullptr);
}
