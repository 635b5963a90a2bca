// Resource modules: tables compiled from the text form (strings_jpn.txt, strings_eng.txt), lookup by
// number, the current module, bounded loading and the language rule.
#include "platform/res/res_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Checks the lookup, loading and language rules on two modules that the string table compiler
// generates, reached through the accessor functions declared here. Each accessor returns one
// static module, which registers itself by name when it is constructed. The list of modules and
// the current module are shared by the whole process and outlast a single test, so tests set the
// current module before they rely on it.
ResModule& ResModule_res_test_jpn();
ResModule& ResModule_res_test_eng();

TEST(ResModule, CompiledTablesHoldTheirTextsInTheirCodeSets)
{
    const ResModule& japanese = ResModule_res_test_jpn();
    EXPECT_EQ(japanese.Language(), ResLanguage::Japanese);
    EXPECT_EQ(japanese.StringCount(), 4u);
    EXPECT_STREQ(japanese.FindString(3), "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b");   // Shift-JIS
    EXPECT_STREQ(japanese.FindString(5), "\x93\x4b\x97\x70");
    EXPECT_STREQ(japanese.FindString(7), "tab\there\nnext \"quoted\" back\\slash A");
    // 4 lies between the existing ids 3 and 5, so the binary search stops on a neighbour that must
    // not be returned.
    EXPECT_EQ(japanese.FindString(4), nullptr);
    const ResModule& english = ResModule_res_test_eng();
    EXPECT_EQ(english.Language(), ResLanguage::English);
    EXPECT_STREQ(english.FindString(20002), "Already exist.");
    // The literal is split because a C straight after \xb0 would be read as one more hexadecimal
    // digit.
    EXPECT_STREQ(english.FindString(46002), "25 \xb0" "C");   // Windows-1252
    EXPECT_EQ(ResModule::Find("res_test_jpn"), &japanese);
    // The start of a registered name is not enough; the whole name must match.
    EXPECT_EQ(ResModule::Find("res_test"), nullptr);
}

TEST(ResModule, CurrentModuleSwitchesAndLoadsBounded)
{
    // Holds seven bytes and the NUL: "Cancel" fits with its 6, while "Already exist." is cut after
    // "Already".
    char buffer[8];
    ResSetCurrentModule(nullptr);
    EXPECT_EQ(ResLoadString(ResCurrentModule(), 3, buffer, sizeof buffer), 0);
    ResSetCurrentModule(ResModule::Find("res_test_eng"));
    EXPECT_EQ(ResLoadString(ResCurrentModule(), 3, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Cancel");
    EXPECT_EQ(ResLoadString(ResCurrentModule(), 20002, buffer, sizeof buffer), 7);   // cut to the buffer
    EXPECT_STREQ(buffer, "Already");
    // The buffer still holds "Already" here, so the empty text checked next shows that a failed
    // load clears it.
    EXPECT_EQ(ResLoadString(ResCurrentModule(), 99, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(ResModule, ModulesRegisterAndUnregisterByName)
{
    // Static, so the table outlives the module, which keeps only a pointer to it.
    static const ResString strings[] = {{1, "one"}, {2, "two"}};
    {
        // Hides the generated module of the same name until the block ends and the destructor
        // takes it off the list.
        ResModule shadow("res_test_eng", ResLanguage::English, strings, 2);
        EXPECT_EQ(ResModule::Find("res_test_eng"), &shadow);   // the newest of a name wins
        ResSetCurrentModule(&shadow);
        EXPECT_STREQ(shadow.FindString(2), "two");
    }
    EXPECT_EQ(ResCurrentModule(), nullptr);   // destroying the current module clears it
    EXPECT_EQ(ResModule::Find("res_test_eng"), &ResModule_res_test_eng());
}

TEST(ResModule, LanguageRule)
{
    // The first four rows set klang and must ignore the locale; the others leave it null, so the
    // locale decides. "jv_ID" shares only the first letter with "ja".
    struct Case {
        const char* klang;
        const char* lang;
        ResLanguage language;
    } cases[] = {
        {"japanese", "en_US.UTF-8", ResLanguage::Japanese},
        {"JAPANESE", nullptr, ResLanguage::Japanese},
        {"english", "ja_JP.UTF-8", ResLanguage::English},
        {"ja", "ja_JP.UTF-8", ResLanguage::English},   // KLANG set to anything but japanese
        {nullptr, "ja_JP.UTF-8", ResLanguage::Japanese},
        {nullptr, "ja", ResLanguage::Japanese},
        {nullptr, "Japanese", ResLanguage::Japanese},
        {nullptr, "jv_ID", ResLanguage::English},
        {nullptr, "C", ResLanguage::English},
        {nullptr, nullptr, ResLanguage::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResLanguageFor(c.klang, c.lang), c.language)
            << (c.klang ? c.klang : "(unset)") << " / " << (c.lang ? c.lang : "(unset)");
    }
}
