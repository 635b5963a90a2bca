// The language of the program's texts, and the English library and help pages taken from the program's
// own directory only.
#include "viewer/container/vc_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

std::string englishDirectory()
{
    return std::filesystem::canonical(HBV_VIEWER_ENGLISH).parent_path().string();
}

class LanguageTest : public testing::Test {
protected:
    void TearDown() override { ViewerUseOwnResources(); }
};

} // namespace

TEST_F(LanguageTest, KlangDecidesBeforeTheUsersLanguage)
{
    const std::string dir = englishDirectory();
    struct Case {
        const char* klang;
        const char* lang;
        bool english;
    } cases[] = {
        {"JAPANESE", "en_US.UTF-8", false},
        {"english", "ja_JP.UTF-8", true},
        {nullptr, "ja_JP.UTF-8", false},
        {nullptr, "en_GB.UTF-8", true},
        {"", "ja_JP.UTF-8", true},   // set to anything that is not "japanese"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewerChooseResources(c.klang, c.lang, dir), c.english) << (c.klang ? c.klang : "(unset)");
        EXPECT_EQ(ViewerText(129).toStdString(), c.english ? "Quit HB-Viewer?" : "終了しますか？");
    }
}

// The English library is never taken from the current directory or a relative place.
TEST_F(LanguageTest, EnglishLibraryComesOnlyFromTheProgramsDirectory)
{
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(englishDirectory());
    EXPECT_FALSE(ViewerChooseResources("english", nullptr, "."));
    EXPECT_FALSE(ViewerChooseResources("english", nullptr, ""));
    char empty[] = "/tmp/hbvlangXXXXXX";
    ASSERT_NE(mkdtemp(empty), nullptr);
    EXPECT_FALSE(ViewerChooseResources("english", nullptr, empty));   // the one in the current directory is not used
    EXPECT_EQ(ViewerText(130).toStdString(), "確認");
    std::filesystem::current_path(here);
    std::filesystem::remove(empty);

    const std::string program = ViewerProgramDirectory();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    EXPECT_TRUE(std::filesystem::exists(program + "/viewer_container_tests"));
}

TEST_F(LanguageTest, HelpPageBesideTheProgramByLanguage)
{
    EXPECT_EQ(ViewerHelpPath("/opt/hbv", true), "/opt/hbv/eng/HBV.html");
    EXPECT_EQ(ViewerHelpPath("/opt/hbv", false), "/opt/hbv/jpn/HBV.html");
    EXPECT_EQ(ViewerHelpPath("hbv", false), "");
    EXPECT_EQ(ViewerHelpPath("", true), "");
    EXPECT_TRUE(std::filesystem::exists(ViewerHelpPath(englishDirectory(), true)));
    EXPECT_TRUE(std::filesystem::exists(ViewerHelpPath(englishDirectory(), false)));
}
