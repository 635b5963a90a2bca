// The registry stand-in over temporary hive files: reading kinds and names, enumeration, damage, and
// writing back with comments kept.
#include "platform/registry/reg_key.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Runs the registry functions against throwaway hive files. SetUp makes a fresh temporary
// directory for each fixture test and passes two file paths to the registry code through
// environment variables, so these must be set before the first open. A test then writes hive text,
// or lets RegSetValue build it, and checks the outcome through RegKey or by comparing the file's
// exact bytes. The environment belongs to the whole process, so these tests cannot overlap in one
// process. One test without the fixture checks the default paths.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/regtestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        machine_ = directory_ + "/machine.ini";
        // Nothing in the tests creates "sub", so the first write to the user hive succeeds only if
        // RegSetValue makes the missing directory itself.
        user_ = directory_ + "/sub/user.ini";
        setenv("HBV_REGISTRY_MACHINE", machine_.c_str(), 1);
        setenv("HBV_REGISTRY_USER", user_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("HBV_REGISTRY_MACHINE");
        unsetenv("HBV_REGISTRY_USER");
        std::system(("rm -rf '" + directory_ + "'").c_str());
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the test goes on to open a key.
    void writeMachine(const std::string& text) { std::ofstream(machine_, std::ios::binary) << text; }
    std::string readFile(const std::string& name)
    {
        // A file that cannot be opened gives the empty string, the same as an empty file; a test
        // that must tell them apart needs access().
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string directory_;
    std::string machine_;
    std::string user_;
};

} // namespace

TEST_F(RegistryTest, ReadsKindsAndMatchesNamesWithoutCase)
{
    // Mixes CRLF and bare LF line ends. The carriage return must not end up in a value, while
    // blanks at the end of a value must stay, as KSYSROOT shows.
    writeMachine("; machine hive\r\n"
                 "[Software\\KORAL\\MT-6400 Runtime\\12.0]\r\n"
                 "KLANG = sz:japanese\r\n"
                 "KSYSROOT=expand_sz:%HOME%/mt  \n"
                 "Count = dword:0x10\n"
                 "Small = dword:42\n"
                 "@ = sz:default text\n"
                 "KLANG = sz:english\n");
    // Differs from the section header in case and by a trailing backslash; neither may matter.
    const auto key = RegKey::Open(RegHive::LocalMachine, "software\\koral\\MT-6400 RUNTIME\\12.0\\");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->QueryValue("klang"), RegValue::String("english"));   // the later definition wins
    // An expand_sz value comes back with %HOME% still in it; QueryValue does not expand it.
    EXPECT_EQ(key->QueryValue("KSYSROOT"), RegValue::ExpandString("%HOME%/mt  "));
    // The 0x prefix selects hexadecimal, so 0x10 is 16, while 42 without a prefix is read as
    // decimal.
    EXPECT_EQ(key->QueryValue("Count"), RegValue::Dword(16));
    EXPECT_EQ(key->QueryValue("Small"), RegValue::Dword(42));
    // The empty name asks for the key's default value, which the file writes as "@".
    EXPECT_EQ(key->QueryValue(""), RegValue::String("default text"));
    EXPECT_FALSE(key->QueryValue("Missing"));
    // A repeated name takes the place of its later line: KLANG opens the section but is listed
    // last, and only once.
    EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"KSYSROOT", "Count", "Small", "", "KLANG"}));
}

TEST_F(RegistryTest, EnumeratesSubkeysAndKnowsWhichKeysExist)
{
    // 11.0 has no section of its own and is known only through its child Deep, yet it must count
    // as a key.
    writeMachine("[Software\\KORAL\\MT-6400 Runtime\\12.0]\nA = sz:1\n"
                 "[Software\\KORAL\\MT-6400 Runtime\\11.0\\Deep]\nB = sz:2\n"
                 "[Software\\KORAL\\Other]\n");
    const auto runtime = RegKey::Open(RegHive::LocalMachine, "Software\\KORAL\\MT-6400 Runtime");
    ASSERT_TRUE(runtime);   // exists because keys lie below it
    // Direct children only, in file order and not sorted: 12.0 comes before 11.0, and Deep is left
    // out.
    EXPECT_EQ(runtime->SubKeyNames(), (std::vector<std::string>{"12.0", "11.0"}));
    EXPECT_TRUE(runtime->ValueNames().empty());
    const auto koral = RegKey::Open(RegHive::LocalMachine, "Software\\KORAL");
    ASSERT_TRUE(koral);
    EXPECT_EQ(koral->SubKeyNames(), (std::vector<std::string>{"MT-6400 Runtime", "Other"}));
    EXPECT_FALSE(RegKey::Open(RegHive::LocalMachine, "Software\\KORALX"));
    EXPECT_FALSE(RegKey::Open(RegHive::CurrentUser, "Software"));   // no user hive file
}

TEST_F(RegistryTest, DamagedLinesAreSkippedAndStopRewrites)
{
    const std::string text = "Orphan = sz:before any key\n"
                             "[Software\\KORAL]\n"
                             "Good = sz:yes\n"
                             "no equals sign\n"
                             "Bad = dword:0x100000000\n"
                             "Worse = binary:00\n";
    writeMachine(text);
    // Capture has to start before Open, since the report is written while the hive is read.
    testing::internal::CaptureStderr();
    const auto key = RegKey::Open(RegHive::LocalMachine, "Software\\KORAL");
    // One report per reading, however many lines are damaged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "registry: " + machine_ + ":1: line not understood (4 such lines); the file will not be rewritten\n");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"Good"}));
    EXPECT_FALSE(RegSetValue(RegHive::LocalMachine, "Software\\KORAL", "New", RegValue::String("x")));
    EXPECT_EQ(readFile(machine_), text);   // nothing written to a damaged file
}

TEST_F(RegistryTest, LongValuesReadWhole)
{
    // Far longer than any usual fixed line buffer, so a reader that cuts or splits lines would
    // fail here.
    const std::string longText(100000, 'x');
    writeMachine("[K]\nLong = sz:" + longText + "\n");
    EXPECT_EQ(RegKey::Open(RegHive::LocalMachine, "K")->QueryValue("Long"), RegValue::String(longText));
}

TEST_F(RegistryTest, WritesCreateReplaceAndKeepComments)
{
    ASSERT_TRUE(RegSetValue(RegHive::CurrentUser, "Software\\KORAL\\Bars", "Visible", RegValue::Dword(1)));
    ASSERT_TRUE(RegSetValue(RegHive::CurrentUser, "Software\\KORAL\\Bars", "Name", RegValue::String("main")));
    // Replacing a value keeps its line's position but takes the new spelling of its name, while
    // the section header keeps its first spelling.
    ASSERT_TRUE(RegSetValue(RegHive::CurrentUser, "software\\koral\\bars", "VISIBLE", RegValue::Dword(0)));
    ASSERT_TRUE(RegSetValue(RegHive::CurrentUser, "Software\\KORAL\\Other", "", RegValue::ExpandString("%X%")));
    // Dwords are written as 0x and eight hexadecimal digits, and a blank line is put before a new
    // section.
    EXPECT_EQ(readFile(user_), "[Software\\KORAL\\Bars]\n"
                               "VISIBLE = dword:0x00000000\n"
                               "Name = sz:main\n"
                               "\n"
                               "[Software\\KORAL\\Other]\n"
                               "@ = expand_sz:%X%\n");

    writeMachine("; kept comment\n[K]\n# another\nA = sz:1\n\n[L]\nB = sz:2\n");
    // C must land after A and before the blank line that separates K from L.
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, "K", "C", RegValue::String("3")));
    // Removing the last value leaves the bare [L] header, so the key itself still exists.
    ASSERT_TRUE(RegDeleteValue(RegHive::LocalMachine, "L", "b"));
    EXPECT_FALSE(RegDeleteValue(RegHive::LocalMachine, "L", "b"));   // already gone
    EXPECT_EQ(readFile(machine_), "; kept comment\n[K]\n# another\nA = sz:1\nC = sz:3\n\n[L]\n");
}

TEST_F(RegistryTest, DeleteKeyRemovesTheSubtree)
{
    // [A\B\C] stands after [AB], so the subtree is not one block of lines, and AB shares the first
    // letter of A without lying below it. Only AB may remain.
    writeMachine("[A]\nx = sz:1\n[A\\B]\ny = sz:2\n[AB]\nz = sz:3\n[A\\B\\C]\nw = sz:4\n");
    ASSERT_TRUE(RegDeleteKey(RegHive::LocalMachine, "a"));
    EXPECT_EQ(readFile(machine_), "[AB]\nz = sz:3\n");
    EXPECT_FALSE(RegKey::Open(RegHive::LocalMachine, "A"));
    EXPECT_FALSE(RegDeleteKey(RegHive::LocalMachine, ""));
}

TEST_F(RegistryTest, RefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* path;
        // A std::string so that a name can carry a NUL; that row passes its length of 4 because
        // the constructor would otherwise stop at the NUL.
        std::string name;
        RegValue value;
    } cases[] = {
        {"K", "a=b", RegValue::String("x")},
        {"K", "@", RegValue::String("x")},
        {"K", "[x", RegValue::String("x")},
        {"K", " lead", RegValue::String("x")},
        {"K", "ok", RegValue::String("two\nlines")},
        {"K", std::string("nu\0l", 4), RegValue::String("x")},
        {"K\nL", "ok", RegValue::String("x")},
        {"", "ok", RegValue::String("x")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(RegSetValue(RegHive::CurrentUser, c.path, c.name, c.value)) << c.name;
    // A refused write must not even create the file.
    EXPECT_NE(access(user_.c_str(), F_OK), 0);
}

TEST(RegistryPaths, DefaultsFollowTheEnvironment)
{
    // Copied into a string because the setenv call below may invalidate the pointer from getenv.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The overrides have to be gone, or they would decide the paths instead of the defaults.
    unsetenv("HBV_REGISTRY_MACHINE");
    unsetenv("HBV_REGISTRY_USER");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(RegHiveFilePath(RegHive::LocalMachine), "/etc/hbviewer/registry.ini");
    EXPECT_EQ(RegHiveFilePath(RegHive::CurrentUser), "/cfg/hbviewer/registry.ini");
    // Without XDG_CONFIG_HOME the user path falls back to .config below HOME.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(RegHiveFilePath(RegHive::CurrentUser), "/home/someone/.config/hbviewer/registry.ini");
    setenv("HOME", home.c_str(), 1);
}

// A hive within the size limit with many values in one key and many sections below it opens without
// comparing every name with every other (which took hours at this size).
TEST_F(RegistryTest, LargeHivesOpenWhole)
{
    constexpr int kCount = 100000;
    std::string text = "[K]\n";
    for (int i = 0; i < kCount; ++i)
        text += "V" + std::to_string(i) + " = sz:" + std::to_string(i) + "\n";
    // Redefines V7 in another case: the count stays at 100000 and the name moves to the end as
    // "v7".
    text += "v7 = sz:last\n";
    // Each pass names one subkey twice, first through its child Deeper and then directly in lower
    // case. The 200000 sections must merge into 100000 subkeys.
    for (int i = 0; i < kCount; ++i)
        text += "[K\\S" + std::to_string(i) + "\\Deeper]\n[k\\s" + std::to_string(i) + "]\n";
    writeMachine(text);
    const auto key = RegKey::Open(RegHive::LocalMachine, "K");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ValueNames().size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(key->ValueNames().back(), "v7");
    EXPECT_EQ(key->QueryValue("V7"), RegValue::String("last"));
    EXPECT_EQ(key->SubKeyNames().size(), static_cast<std::size_t>(kCount));
    // The first spelling wins for subkeys: "S1" and not "s1".
    EXPECT_EQ(key->SubKeyNames()[1], "S1");
}
