// The parameter file through an open and a close of the demo board: a damaged file is kept byte for byte
// (the save of that open writes nothing and answers failure) with a warning that names it, while a file
// the viewer wrote reads back whole and is written again as it was. A file that the open did not read (the
// switch off then) is kept too, and each open starts from its own design's file.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_switches.h"

#include "foundation/k_arrays.h"
#include "platform/res/res_module.h"
#include "testing/temp_dir.h"
#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/tests/hbv_settings_guard.h"
#include "viewer/core/tests/hbv_warning_lines.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ParamFileOpenTest : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        context_ = KhbvCreateContext(1);
        KhbvInitResources(context_);
        settings_.Keep(context_);
        oldModule_ = ResCurrentModule();
        ResSetCurrentModule(&KhbvMessageModule(false));
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board_);
    }
    void TearDown() override
    {
        ResSetCurrentModule(oldModule_);
        settings_.Restore();
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }
    // The warnings of the action that name the parameter file as kept for want of a whole read.
    int KeptWarnings(const std::function<void()>& action) const
    {
        return HbvWarningsHolding("[" + paramFile_ + "] cannot be read whole", action);
    }
    // The names of the user's layer groups.
    std::vector<std::string> UserGroups() const
    {
        KStringArray names;
        KhbvGetUserVisLayerGroups(context_, &names);
        std::vector<std::string> out;
        for (int i = 0; i < names.Count(); ++i)
            out.emplace_back(names[i].Text());
        return out;
    }

    TstTempDir dir_;
    std::string board_ = dir_.File("demo_board.pcb");
    std::string paramFile_ = board_ + ".hbvp";
    KhbvContext* context_ = nullptr;
    HbvSettingsGuard settings_;
    ResModule* oldModule_ = nullptr;
};

const std::string kCutShort = "LayerSettingTable 4 {\n\t\"WIR1\" 0 12 1\n";

}  // namespace

TEST_F(ParamFileOpenTest, ADamagedFileIsKeptThroughTheOpenAndTheClose)
{
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"table cut short before its brace", "LayerSettingTable 4 {\n\t\"WIR1\" 0 12 1\n\t\"WIR2\" 1 3\n"},
        {"group row cut short", "VisibleLayerGroups 2 {\n\t\"A\" ( \"WIR1\" )\n\t\"B\"\n}\n"},
        {"list where a layer name must be", "LayerSettingTable 4 {\n\t( \"WIR1\" ) 0 12 1\n}\n"},
        {"list where a number must be", "LayerSettingTable 4 {\n\t\"WIR1\" ( 0 ) 12 1\n}\n"},
        {"entry that is not a table", "LayerSettingTable : \"WIR1\"\nVisibleLayerGroups 2 {\n}\n"},
        {"syntax error before the tables", "x : : y\nLayerSettingTable 4 {\n\t\"WIR1\" 0 12 1\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(paramFile_, std::ios::binary) << c.content;
        int opened = 0;
        EXPECT_EQ(KeptWarnings([&] { opened = KhbvOpenData(context_, board_.c_str(), 0); }), 1);
        ASSERT_EQ(opened, 1) << context_->openFailureText;
        EXPECT_EQ(KhbvSaveParamFile(context_), 0);
        KhbvCloseData(context_);
        EXPECT_EQ(ReadText(paramFile_), c.content);
    }
}

// The file the viewer writes reads back whole: a second open warns of nothing and the close writes the
// same bytes. An open without the file writes it as before.
TEST_F(ParamFileOpenTest, AFileReadWholeIsWrittenBack)
{
    ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
    KhbvCloseData(context_);
    const std::string written = ReadText(paramFile_);
    ASSERT_NE(written.find("\t\"WIR1\" 1 2 1\n"), std::string::npos) << written;
    const std::vector<std::string> warnings = HbvWarningsOf([&] {
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
        EXPECT_EQ(KhbvSaveParamFile(context_), 1);
        KhbvCloseData(context_);
    });
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(ReadText(paramFile_), written);
}

// The switch turned on while a design is open reads nothing: a file that the open did not read is kept
// byte for byte (the user is told when the switch goes on), while one that is not there is written, and
// written again by later saves of that open.
TEST_F(ParamFileOpenTest, TheSwitchTurnedOnAfterTheOpenKeepsAFileTheOpenDidNotRead)
{
    const std::string content = "LayerSettingTable 4 {\n\t\"WIR1\" 0 12 1\n}\n";
    const std::string notRead = "[" + paramFile_ + "] was not read whole when the design was opened";
    std::ofstream(paramFile_, std::ios::binary) << content;
    KhbvSetUseParamFile(context_, 0);
    ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
    EXPECT_EQ(HbvWarningsHolding(notRead, [&] { KhbvSetUseParamFile(context_, 1); }), 1);
    EXPECT_EQ(KhbvSaveParamFile(context_), 0);
    EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "G"), 2) << "made, not saved over the kept file";
    KhbvCloseData(context_);
    EXPECT_EQ(ReadText(paramFile_), content);

    std::filesystem::remove(paramFile_);
    KhbvSetUseParamFile(context_, 0);
    ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
    EXPECT_TRUE(HbvWarningsOf([&] { KhbvSetUseParamFile(context_, 1); }).empty());
    EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "G"), 0) << "made and saved";
    EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "H"), 0) << "the file written is the open's own";
    KhbvCloseData(context_);
    EXPECT_NE(ReadText(paramFile_).find("\t\"H\" ("), std::string::npos) << ReadText(paramFile_);
}

// An open over a design still open closes that one first, saving it as a close would; the design opened
// starts from its own file: no user group of the one before, nor its kept mark.
TEST_F(ParamFileOpenTest, AnOpenOverAnOpenDesignStartsFromItsOwnFile)
{
    const std::string other = dir_.File("other.pcb");
    const std::string otherFile = other + ".hbvp";
    std::filesystem::copy_file(board_, other);
    std::ofstream(paramFile_, std::ios::binary) << kCutShort;
    ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
    EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "First"), 2) << "made, not saved over the kept file";

    ASSERT_EQ(KhbvOpenData(context_, other.c_str(), 0), 1) << context_->openFailureText;
    EXPECT_EQ(UserGroups(), std::vector<std::string>{});
    EXPECT_EQ(KhbvSaveParamFile(context_), 1) << "its file is not kept";
    EXPECT_EQ(ReadText(otherFile).find("First"), std::string::npos);
    EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "Second"), 0);
    std::filesystem::remove(otherFile);

    ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
    EXPECT_NE(ReadText(otherFile).find("\t\"Second\" ("), std::string::npos) << "the design left is saved";
    EXPECT_EQ(UserGroups(), std::vector<std::string>{});
    EXPECT_EQ(KhbvSaveParamFile(context_), 0) << "the damaged file is kept again";
    KhbvCloseData(context_);
    EXPECT_EQ(ReadText(paramFile_), kCutShort);
}

// A change of the user groups that the parameter file cannot take: a file the open kept is left as it is
// on purpose, and the user is told that (answer 2); a file that cannot be written is a failure (answer 1,
// the caller's own message) with nothing said here.
TEST_F(ParamFileOpenTest, AGroupNotSavedSaysWhy)
{
    const std::string notSaved = "[" + paramFile_ + "] was not read whole when the design was opened and is kept "
                                 "unchanged: the change to the visible-layer groups holds for this session only";
    struct Case {
        const char* what;
        const char* content;   // the parameter file before the open; null: none
        int useAtOpen;
        bool blockedAfterOpen;   // a folder put where the file goes, so that it cannot be written
        int answer;
        int told;
    } cases[] = {
        {"a damaged file, kept", kCutShort.c_str(), 1, false, 2, 1},
        {"a file the open did not read", "LayerSettingTable 4 {\n\t\"WIR1\" 0 12 1\n}\n", 0, false, 2, 1},
        {"a file that cannot be written", nullptr, 1, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(paramFile_);
        if (c.content != nullptr)
            std::ofstream(paramFile_, std::ios::binary) << c.content;
        KhbvSetUseParamFile(context_, c.useAtOpen);
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
        KhbvSetUseParamFile(context_, 1);
        if (c.blockedAfterOpen)
            std::filesystem::create_directory(paramFile_);
        EXPECT_EQ(HbvWarningsHolding(notSaved, [&] { EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "G"), c.answer); }), c.told);
        EXPECT_EQ(HbvWarningsHolding(notSaved, [&] { EXPECT_EQ(KhbvDeleteVisLayerGroup(context_, "G"), c.answer); }), c.told);
        EXPECT_EQ(UserGroups(), std::vector<std::string>{}) << "the group was not deleted";
        KhbvCloseData(context_);
        if (c.content != nullptr) {
            EXPECT_EQ(ReadText(paramFile_), c.content);
        }
    }
    std::filesystem::remove_all(paramFile_);
}

// A user group made while no design is open lives in an empty display database and is saved nowhere: the
// file of the design closed before (kept, or read and written back) is left as the close left it.
TEST_F(ParamFileOpenTest, AGroupMadeWithNoDesignOpenWritesNoFile)
{
    struct Case {
        const char* what;
        const char* content;   // the parameter file before the open; null: none
        int useAtOpen;
    } cases[] = {
        {"a damaged file, kept", kCutShort.c_str(), 1},
        {"a file the open did not read", "LayerSettingTable 4 {\n\t\"WIR1\" 0 12 1\n}\n", 0},
        {"a file the close wrote", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(paramFile_);
        if (c.content != nullptr)
            std::ofstream(paramFile_, std::ios::binary) << c.content;
        KhbvSetUseParamFile(context_, c.useAtOpen);
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
        KhbvCloseData(context_);
        KhbvSetUseParamFile(context_, 1);
        const std::string closed = ReadText(paramFile_);
        EXPECT_EQ(KhbvCreateVisLayerGroup(context_, "Late"), 1) << "not saved";
        EXPECT_EQ(ReadText(paramFile_), closed);
    }
}

// A damaged file removed while its design is open is no longer there to keep: the close writes the
// settings shown.
TEST_F(ParamFileOpenTest, ADamagedFileRemovedDuringTheOpenIsWrittenAtTheClose)
{
    std::ofstream(paramFile_, std::ios::binary) << kCutShort;
    ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1) << context_->openFailureText;
    std::filesystem::remove(paramFile_);
    KhbvCloseData(context_);
    EXPECT_NE(ReadText(paramFile_).find("\t\"WIR2\" 1 3 1\n"), std::string::npos) << ReadText(paramFile_);
}
