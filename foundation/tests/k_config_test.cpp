// Configuration variables: the lookup order environment / runtime keys 12.0, 11.0, 10.0 / maker key,
// caching, expansion and refusal of overlong values. Each test has its own hives and environment.
#include "foundation/k_config.h"

#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each constant opens a key, and the values written after it belong to that key until the next
// bracketed line, so a test builds its hive by joining strings.
const std::string kRuntime12 = "[Software\\KORAL\\MT-6400 Runtime\\12.0]\n";
const std::string kRuntime11 = "[Software\\KORAL\\MT-6400 Runtime\\11.0]\n";
const std::string kRuntime10 = "[Software\\KORAL\\MT-6400 Runtime\\10.0]\n";

// A std::string cannot be built from null; with this a missing value fails the comparison and
// shows as "(null)".
std::string orNull(const char* value)
{
    return value ? value : "(null)";
}

} // namespace

TEST(KGetConfigVar, EnvironmentWinsAndIsCachedForever)
{
    KTestEnvironment environment;
    // The registry holds a value too, so the first answer shows which source wins.
    environment.WriteMachineHive(kRuntime12 + "KLANG = sz:english\n");
    environment.Set("KLANG", "japanese");
    EXPECT_EQ(orNull(KGetConfigVar("KLANG")), "japanese");
    environment.Set("KLANG", "german");
    EXPECT_EQ(orNull(KGetConfigVar("KLANG")), "japanese");   // a found value is never looked up again
    // KGetenv gives the kept answer as well, although the environment now says "german".
    EXPECT_EQ(orNull(KGetenv("KLANG")), "japanese");
}

TEST(KGetConfigVar, NewerRuntimeKeysWin)
{
    KTestEnvironment environment;
    // The environment comes before the registry, so a value inherited by the test process would
    // hide the keys under test.
    environment.Set("KSYSROOT", nullptr);
    environment.Set("KUEROOT", nullptr);
    environment.Set("KVTXROOT", nullptr);
    // Each name is settled on its own: KSYSROOT stands in all three keys and takes the newest,
    // KUEROOT is found only in 10.0, and KVTXROOT, missing from 12.0, takes the string in 11.0
    // before the dword in 10.0 is reached.
    environment.WriteMachineHive(kRuntime10 + "KSYSROOT = sz:/ten\nKUEROOT = sz:/ue10\nKVTXROOT = dword:5\n" +
                                 kRuntime11 + "KSYSROOT = sz:/eleven\nKVTXROOT = sz:/vtx11\n" + kRuntime12 +
                                 "KSYSROOT = sz:/twelve\n");
    EXPECT_EQ(orNull(KGetConfigVar("KSYSROOT")), "/twelve");
    EXPECT_EQ(orNull(KGetConfigVar("KUEROOT")), "/ue10");
    EXPECT_EQ(orNull(KGetConfigVar("KVTXROOT")), "/vtx11");
    EXPECT_EQ(KGetConfigVar("KLOCALROOT"), nullptr);
}

TEST(KGetConfigVar, DisplayPrefersTheRegistry)
{
    KTestEnvironment environment;
    environment.Set("DISPLAY", ":0");
    // Both sources hold a value; under the order the other names follow, ":0" would win.
    environment.WriteMachineHive(kRuntime11 + "DISPLAY = sz:host:1\n");
    EXPECT_EQ(orNull(KGetConfigVar("DISPLAY")), "host:1");
}

TEST(KGetConfigVar, DisplayFallsBackToTheEnvironment)
{
    // No hive is written here, so the registry has no answer to prefer.
    KTestEnvironment environment;
    environment.Set("DISPLAY", ":0");
    EXPECT_EQ(orNull(KGetConfigVar("DISPLAY")), ":0");
}

TEST(KGetConfigVar, ExpandableRegistryStringsAreExpandedAndCached)
{
    KTestEnvironment environment;
    environment.Set("KSYSROOT", nullptr);
    environment.Set("MT_BASE", "/opt/mt");
    // Three cases in one value: a known reference is replaced, an unknown one stays with its
    // percent signs, and a lone "%" without a partner stays as it is.
    environment.WriteMachineHive(kRuntime12 + "KSYSROOT = expand_sz:%MT_BASE%/sys %UNSET_XYZ% 100%\n");
    EXPECT_EQ(orNull(KGetConfigVar("KSYSROOT")), "/opt/mt/sys %UNSET_XYZ% 100%");
    environment.Set("MT_BASE", "/elsewhere");
    // What is kept is the expanded text, so a later change of MT_BASE does not reach it.
    EXPECT_EQ(orNull(KGetConfigVar("KSYSROOT")), "/opt/mt/sys %UNSET_XYZ% 100%");
}

TEST(KGetConfigVar, MakerKeyNamesAndPathsAreReadUncached)
{
    KTestEnvironment environment;
    environment.Set("KDGROOT", nullptr);
    environment.WriteMachineHive("[Software\\KORAL]\nKDGROOT = sz:/dg\nLOOSE = sz:loose\n"
                                 "[Software\\KORAL\\Tool\\Sub]\nSetting = sz:first\n");
    EXPECT_EQ(orNull(KGetConfigVar("KDGROOT")), "/dg");
    EXPECT_EQ(orNull(KGetConfigVar("LOOSE")), "loose");
    // The part after the last backslash is the value's name; what comes before it is a key below
    // the maker key.
    EXPECT_EQ(orNull(KGetConfigVar("Tool\\Sub\\Setting")), "first");
    environment.WriteMachineHive("[Software\\KORAL\\Tool\\Sub]\nSetting = sz:second\n");
    EXPECT_EQ(orNull(KGetConfigVar("Tool\\Sub\\Setting")), "second");   // not cached
    EXPECT_EQ(KGetConfigVar("Tool\\Sub\\Missing"), nullptr);
}

TEST(KGetConfigVar, NamesOutsideTheTableFollowTheEnvironment)
{
    KTestEnvironment environment;
    environment.Set("K_TOOLTIP_TIME", "500");
    // The pointer is held across the next lookup on purpose: that lookup must answer "700" without
    // touching the text behind this one.
    const char* first = KGetConfigVar("K_TOOLTIP_TIME");
    environment.Set("K_TOOLTIP_TIME", "700");
    EXPECT_EQ(orNull(KGetConfigVar("K_TOOLTIP_TIME")), "700");
    EXPECT_EQ(orNull(first), "500");   // earlier answers stay valid
    EXPECT_EQ(KGetConfigVar(nullptr), nullptr);
}

TEST(KGetConfigVar, OverlongValuesAreRefused)
{
    KTestEnvironment environment;
    // One byte over the limit; the string of exactly KConfigValueMax bytes at the end of the test
    // pins the other side of the boundary.
    const std::string huge(KConfigValueMax + 1, 'x');
    environment.Set("KSYSPATH", huge.c_str());
    environment.Set("K_HUGE", huge.c_str());
    environment.Set("KUSER", nullptr);
    environment.Set("PIECE", std::string(20000, 'y').c_str());
    // The text as set has 14 characters; expanded it would have 40000.
    environment.Set("KGROUP", "%PIECE%%PIECE%");   // fits before expansion, not after
    environment.WriteMachineHive(kRuntime12 + "KSYSPATH = sz:/from/registry\nKUSER = sz:" + huge + "\n");
    // Refusal counts as not found, so the lookup goes on to the next source. K_HUGE and KGROUP
    // have no other source here and end as null.
    EXPECT_EQ(orNull(KGetConfigVar("KSYSPATH")), "/from/registry");   // the environment value was refused
    EXPECT_EQ(KGetConfigVar("K_HUGE"), nullptr);
    EXPECT_EQ(KGetConfigVar("KUSER"), nullptr);
    EXPECT_EQ(KGetConfigVar("KGROUP"), nullptr);
    const std::string fits(KConfigValueMax, 'z');
    environment.Set("K_FITS", fits.c_str());
    EXPECT_EQ(orNull(KGetConfigVar("K_FITS")), fits);
}

TEST(KExpandEnvironment, ReferencesAndSharedBuffer)
{
    KTestEnvironment environment;
    environment.Set("A_VAR", "alpha");
    // An unknown name keeps its opening "%", and the closing one is tried as a new opening. In
    // "%NO_SUCH_VAR%%A_VAR%" the second "%" then encloses an empty name, which is unknown too, and
    // the third opens A_VAR, which leaves "%NO_SUCH_VAR%alpha".
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%A_VAR%/x", "alpha/x"},
        {"%%", "%%"},
        {"50% of %A_VAR%", "50% of alpha"},   // "% of " is no known name: the second "%" reopens
        {"%NO_SUCH_VAR%%A_VAR%", "%NO_SUCH_VAR%alpha"},
        {"open %A_VAR", "open %A_VAR"},
        {"", ""},
    };
    // With a null holder the result lies in the shared buffer, so it is copied and compared before
    // the next call.
    for (const Case& c : cases)
        EXPECT_EQ(orNull(KExpandEnvironment(nullptr, c.text)), c.expected) << c.text;
    KString holder;
    const char* expanded = KExpandEnvironment(&holder, "%A_VAR%");
    // With a holder the result is the holder's own text, so it does not depend on later calls that
    // use the shared buffer.
    EXPECT_EQ(expanded, holder.Text());
    EXPECT_STREQ(holder.Text(), "alpha");
    EXPECT_EQ(KExpandEnvironment(nullptr, nullptr), nullptr);
}
