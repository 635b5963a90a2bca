// The language rule, the English resource library loaded by path, and look-ups that fall back to the
// control's own Japanese resources.
#include "viewer/control/hbv_resources.h"

#include "platform/res/res_ui.h"
#include "viewer/control/hbv_tool_bar.h"

#include <gtest/gtest.h>

namespace {

// Restores the current module after a test.
class ResourceTest : public testing::Test {
protected:
    void SetUp() override { saved_ = ResCurrentModule(); }
    void TearDown() override { ResSetCurrentModule(saved_); }

    ResModule* saved_ = nullptr;
};

} // namespace

TEST(HbvLanguage, KlangTable)
{
    struct Case {
        const char* klang;
        const char* lang;
        bool english;
    };
    const Case cases[] = {
        {"JAPANESE", "en_US.UTF-8", false},   // KLANG decides alone, in any letter case
        {"japanese", nullptr, false},
        {"english", "ja_JP.UTF-8", true},
        {"german", "ja_JP.UTF-8", true},      // anything but japanese
        {"", "ja_JP.UTF-8", true},
        {nullptr, "ja_JP.UTF-8", false},       // unset: the user's language
        {nullptr, "en_GB.UTF-8", true},
        {nullptr, nullptr, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HbvWantsEnglish(c.klang, c.lang), c.english) << (c.klang ? c.klang : "unset") << " / "
                                                             << (c.lang ? c.lang : "unset");

    EXPECT_EQ(HbvThreadCodePageFor(932, "english"), 1252);
    EXPECT_EQ(HbvThreadCodePageFor(932, "Japanese"), 932);
    EXPECT_EQ(HbvThreadCodePageFor(932, nullptr), 932);
    EXPECT_EQ(HbvThreadCodePageFor(1252, "japanese"), 1252);
}

TEST_F(ResourceTest, EnglishLibraryGivesEnglishAndFallsBackForWhatItLacks)
{
    ResModule* english = HbvLoadEnglishLibrary(HBV_ENGLISH_LIBRARY);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->Language(), ResLanguage::English);
    ResSetCurrentModule(english);
    EXPECT_EQ(HbvResourceString(8), "Layer Settings");
    EXPECT_EQ(HbvResourceString(1), "HB-Viewer Control");
    EXPECT_EQ(HbvResourceString(32795), "\x83\x4f\x83\x8a\x83\x62\x83\x68\x95\x5c\x8e\xa6\x82\xcc\x4f\x4e\x2f\x4f\x46\x46");
    EXPECT_EQ(HbvToolBar::ToolTip(9029), "Input Ruler");

    // The pin-position pictures exist only in the control's own resources.
    EXPECT_EQ(ResFindBitmap(english, 206), nullptr);
    const ResBlob* picture = HbvFindBitmap(206);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, ResFindBitmap(&HbvOwnResources(), 206));
    EXPECT_NE(ResFindIcon(english, 5), nullptr);

    const ResToolBar* bar = ResFindToolBar(english, kHbvToolBarResource);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count, 25u);
    HbvToolBar toolBar;
    ASSERT_TRUE(HbvLoadToolBar(toolBar, kHbvToolBarResource));
    EXPECT_EQ(toolBar.ItemCount(), 25);
    EXPECT_EQ(toolBar.Item(24).command, kHbvCmdRuler);

    const ResDialog* pageSettings = HbvFindDialog(233);
    ASSERT_NE(pageSettings, nullptr);
    EXPECT_STREQ(pageSettings->caption, "Page Settings");
    EXPECT_EQ(HbvLoadEnglishLibrary("libhbvctl_eng.so"), nullptr);   // only by absolute path
}

TEST_F(ResourceTest, WithoutTheLibraryTheTextsAreJapanese)
{
    ResSetCurrentModule(&HbvOwnResources());
    EXPECT_EQ(HbvResourceString(8), "\x91\x77\x90\xdd\x92\xe8");   // 層設定 in Shift-JIS
    EXPECT_EQ(HbvResourceString(1), "");                          // the type name exists in English only
    EXPECT_STREQ(HbvFindDialog(203)->caption, "\x83\x52\x83\x81\x83\x93\x83\x67");   // コメント
    HbvToolBar toolBar;
    ASSERT_TRUE(HbvLoadToolBar(toolBar, kHbvToolBarResource));
    EXPECT_EQ(toolBar.ItemCount(), 25);
}

// The core inside the control writes its reports (object information, ruler) with labels from the
// control's current module: both languages must carry them.
TEST_F(ResourceTest, BothLanguagesCarryTheCoresReportLabels)
{
    ResModule* english = HbvLoadEnglishLibrary(HBV_ENGLISH_LIBRARY);
    ASSERT_NE(english, nullptr);
    ResSetCurrentModule(english);
    EXPECT_EQ(HbvResourceString(57511), "Net name");
    EXPECT_EQ(HbvResourceString(57721), "LINE");
    for (ResModule* module : {english, &HbvOwnResources()}) {
        ResSetCurrentModule(module);
        for (const std::uint32_t id : {30u, 201u, 57501u, 57717u, 57802u, 57829u, 32802u, 45000u})
            EXPECT_FALSE(HbvResourceString(id).empty()) << module->Name() << " lacks " << id;
    }
}
