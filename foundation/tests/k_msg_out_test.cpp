// Message output: texts by number from the current resource module, the fallback for numbers without
// text, formatting, the sinks, and the language message libraries.
#include "foundation/k_msg_out.h"

#include "foundation/k_config.h"
#include "foundation/tests/k_test_environment.h"
#include "platform/res/res_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Both tables hold the same two numbers, and text 46001 takes its arguments in the same order in
// each, a number and then a string, so one Format call works with either module. The Japanese
// bytes are written as escapes, so the comparison does not depend on the encoding of this source
// file.
const ResString kJapanese[] = {{20002, "\x8a\xf9\x82\xc9\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb7\x81\x42"},
                               {46001, "%d \x8c\xc2\x82\xcc %s"}};
const ResString kEnglish[] = {{20002, "Already exist."}, {46001, "%d items of %s"}};

// The control's own (Japanese) module and the English resource library's, for the length of a test.
struct TwoLanguages {
    ResModule japanese{"msg_test_jpn", ResLanguage::Japanese, kJapanese, 2};
    ResModule english{"msg_test_eng", ResLanguage::English, kEnglish, 2};

    // What the control does at start: English resources unless the language is Japanese.
    void SelectByLanguage()
    {
        // KLANG may be unset here. The language then comes from LANG, as the cases with a null
        // klang in TextsFollowTheLanguage show.
        const bool japaneseUi = ResUserLanguage(KGetConfigVar("KLANG")) == ResLanguage::Japanese;
        ResSetCurrentModule(japaneseUi ? &japanese : &english);
    }
};

// Creates the directories above the file first, since ofstream does not. For "/t/vtx/e.dll" it
// makes "/t" and then "/t/vtx".
void makeFile(const std::string& path)
{
    // The search starts at 1 so that the leading slash does not yield an empty directory name. The
    // result of mkdir is ignored because upper directories usually exist already.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    std::ofstream(path) << "x";
}

// Records what reaches Output instead of showing it. Each call adds "heading|text;", so one string
// comparison checks the content, the number and the order of the calls.
class CapturingMsgOut : public KMsgOut {
public:
    int Output(const char* heading, const char* text) override
    {
        captured += std::string(heading) + "|" + text + ";";
        return 1;
    }
    std::string captured;
};

} // namespace

// Covers two ways to have no text: no current module at all, and a module that lacks the number.
// Format falls back in the same way and leaves its extra argument 5 unused.
TEST(KMsgOut, NumbersWithoutTextFallBack)
{
    ResSetCurrentModule(nullptr);
    KMsgOut out;
    EXPECT_STREQ(out.Text(513, 2), "Message No.513");
    EXPECT_STREQ(out.Format(20002, 0, 5), "Message No.20002");
    TwoLanguages modules;
    ResSetCurrentModule(&modules.english);
    // LoadString reports the missing number with 0, while Text for the same number still returns
    // something that can be shown.
    EXPECT_EQ(out.LoadString(514), 0);
    EXPECT_STREQ(out.Text(514), "Message No.514");
}

// KLANG decides when it is set, even against a contrary LANG; LANG counts only when KLANG is
// unset. One KMsgOut serves all cases, so a text has to come from the module current at the time
// of the call.
TEST(KMsgOut, TextsFollowTheLanguage)
{
    KTestEnvironment environment;
    TwoLanguages modules;
    KMsgOut out;
    struct Case {
        const char* klang;
        const char* lang;
        const char* text;
    } cases[] = {
        {"japanese", "C", kJapanese[0].text},
        {"english", "ja_JP.UTF-8", "Already exist."},
        {nullptr, "ja_JP.UTF-8", kJapanese[0].text},
        {nullptr, "en_GB.UTF-8", "Already exist."},
    };
    for (const Case& c : cases) {
        environment.SetLanguage(c.klang);
        environment.Set("LANG", c.lang);
        modules.SelectByLanguage();
        EXPECT_STREQ(out.Text(20002, 2), c.text) << (c.klang ? c.klang : "(unset)") << " " << c.lang;
    }
    ResSetCurrentModule(&modules.english);
    // The second argument does not appear in the text; the values for the conversions begin with
    // the 3.
    EXPECT_STREQ(out.Format(46001, 2, 3, "nets"), "3 items of nets");
    ResSetCurrentModule(&modules.japanese);
    EXPECT_STREQ(out.Format(46001, 2, 3, "nets"), "3 \x8c\xc2\x82\xcc nets");
}

TEST(KMsgOut, LongResultsAreCutToTheBuffer)
{
    static const ResString strings[] = {{1, "%s"}};
    ResModule module("msg_test_long", ResLanguage::English, strings, 1);
    ResSetCurrentModule(&module);
    KMsgOut out;
    const std::string huge(20000, 'x');
    // One byte of the buffer goes to the terminating null. The 20000 characters must stay longer
    // than kBufferSize, or nothing would be cut and the expected length would be wrong.
    EXPECT_EQ(std::strlen(out.Format(1, 0, huge.c_str())), static_cast<std::size_t>(KMsgOut::kBufferSize - 1));
}

TEST(KMsgOut, SinksForwardToOutput)
{
    CapturingMsgOut out;
    EXPECT_EQ(out.PutInfo("info: ", "a"), 1);
    EXPECT_EQ(out.PutError("error: ", "b"), 1);
    EXPECT_EQ(out.captured, "info: |a;error: |b;");
}

// An entry is a variable name with an optional subdirectory. "KUEROOT/board" leads to
// <ue>/mess/board/<language code>/, where guide.dll and error.dll are looked for. The files hold a
// single "x", so finding them is enough for an entry to count as loaded.
TEST(KMsgOut, LoadsLibrariesAlongTheList)
{
    KTestEnvironment environment;
    const std::string root = environment.Directory();
    makeFile(root + "/vtx/mess/fra/error.dll");
    makeFile(root + "/ue/mess/board/jpn/guide.dll");   // no French one: the "jpn" directory is used
    mkdir((root + "/sys").c_str(), 0700);               // nothing to load there
    environment.Set("KVTXROOT", (root + "/vtx").c_str());
    environment.Set("KUEROOT", (root + "/ue").c_str());
    environment.Set("KSYSROOT", (root + "/sys").c_str());
    // Unset explicitly, so that a value from the surrounding environment cannot add an entry.
    environment.Set("KTLROOT", nullptr);
    // The capitals are deliberate input: the name still has to give the code "fra".
    environment.SetLanguage("FRENCH");

    KMsgOut out;
    EXPECT_EQ(out.LoadLibraries("KVTXROOT:KTLROOT:KUEROOT/board"), 1);   // the unset KTLROOT is skipped
    EXPECT_STREQ(out.LanguageCode().Text(), "fra");
    ASSERT_EQ(out.Libraries().size(), 2u);
    // The list runs from newest to oldest, so the last entry loaded is at the front and KVTXROOT
    // is at the back.
    const KMsgLibrary& newest = out.Libraries().front();
    EXPECT_STREQ(newest.EntryName().Text(), "KUEROOT/board");
    EXPECT_STREQ(newest.GuideLibrary().Text(), (root + "/ue/mess/board/jpn/guide.dll").c_str());
    EXPECT_EQ(newest.ErrorLibrary().Length(), 0);
    EXPECT_STREQ(out.Libraries().back().ErrorLibrary().Text(), (root + "/vtx/mess/fra/error.dll").c_str());

    // The new call replaces the earlier libraries: one remains afterwards, not three. The return
    // value is 0 if an entry fails, even though others were loaded.
    EXPECT_EQ(out.LoadLibraries("KSYSROOT:KVTXROOT"), 0);   // one entry failed, the other still loads
    EXPECT_EQ(out.Libraries().size(), 1u);
    EXPECT_STREQ(out.LibraryDirectory().Text(), (root + "/vtx/mess").c_str());
}

// The steps build on each other within one KMsgOut: no code yet, then "ger" from "deutsch", then
// two calls that must leave "ger" in place. The variable in the list must really be unset, because
// a skipped entry is what lets the call return 1.
TEST(KMsgOut, UnknownLanguageKeepsTheLastCode)
{
    KTestEnvironment environment;
    KMsgOut out;
    environment.SetLanguage("klingon");
    EXPECT_EQ(out.LoadLibraries("NOT_SET_ANYWHERE"), 1);
    EXPECT_STREQ(out.LanguageCode().Text(), "");
    environment.SetLanguage("deutsch");
    out.LoadLibraries("NOT_SET_ANYWHERE");
    environment.SetLanguage("klingon");
    out.LoadLibraries("NOT_SET_ANYWHERE");
    EXPECT_STREQ(out.LanguageCode().Text(), "ger");
    environment.SetLanguage(nullptr);
    EXPECT_EQ(out.LoadLibraries("NOT_SET_ANYWHERE"), 1);   // without KLANG nothing happens
    EXPECT_STREQ(out.LanguageCode().Text(), "ger");
}
