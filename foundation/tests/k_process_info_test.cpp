// Process setup: argument copies, the copied configuration with its "Undefined" defaults, the start
// time, the heap registry's life, and host and user names.
#include "foundation/k_heap.h"
#include "foundation/k_process_info.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

// Follows the process-wide setup from KInitProcess, which fills the current process info, the
// global values and the heap registry, to KEndProcess, which takes the info and the registry down
// again. A refused start must leave neither behind. The host and user name functions are called
// without any setup.
TEST(KProcessInfo, SetupCopiesArgumentsAndConfiguration)
{
    KTestEnvironment environment;
    environment.SetLanguage("japanese");
    environment.Set("KSYSROOT", "/opt/sys");
    // Empty and unset are treated alike: both KGROUP and KUSER end up as "Undefined", while an
    // absent local root stays an empty string.
    environment.Set("KGROUP", "");
    environment.Set("KUSER", nullptr);
    const char* arguments[] = {"viewer", "-p:unit", "mm"};
    std::uint32_t status = 0;
    KProcessInfo* info = KInitProcess(3, arguments, 0x1234, &status, true);
    ASSERT_NE(info, nullptr);
    // Bit 0 of the status reports success.
    EXPECT_EQ(status & 1u, 1u);
    EXPECT_EQ(KCurrentProcessInfo(), info);
    ASSERT_EQ(info->ArgumentCount(), 3);
    EXPECT_STREQ(info->Arguments()[1], "-p:unit");
    EXPECT_NE(info->Arguments()[1], arguments[1]);   // a copy
    // The copied list ends with a null pointer after the last argument, which the array passed in
    // does not have.
    EXPECT_EQ(info->Arguments()[3], nullptr);
    const KProcessValues& values = KProcessGlobals();
    EXPECT_STREQ(KProcessInfo::Language().Text(), "japanese");
    EXPECT_STREQ(values.systemRoot.Text(), "/opt/sys");
    EXPECT_STREQ(values.localRoot.Text(), "");
    EXPECT_STREQ(values.group.Text(), "Undefined");
    EXPECT_STREQ(values.user.Text(), "Undefined");
    EXPECT_GT(values.hostName.Length(), 0);
    EXPECT_EQ(values.callerValue, 0x1234u);
    // 2020-01-01 in file time; the clock cannot be earlier.
    EXPECT_GT(values.startFileTime, 132223104000000000ull);
    // 200 is 0xC8, a single-byte character in Shift-JIS.
    EXPECT_EQ(KMbCharLength(200), 1);   // the length table follows the Japanese code set
    EXPECT_TRUE(KHeapRegistry::Current() != nullptr);
    KEndProcess();
    EXPECT_FALSE(KHeapRegistry::Current() != nullptr);
    EXPECT_EQ(KCurrentProcessInfo(), nullptr);
}

TEST(KProcessInfo, RefusesBadArgumentsAndLeavesNothing)
{
    KTestEnvironment environment;
    // Bit 0 starts out set along with others, so 0xF0 afterwards shows that failure clears this
    // bit and leaves the rest alone.
    std::uint32_t status = 0xF1;
    EXPECT_EQ(KInitProcess(2, nullptr, 0, &status, true), nullptr);
    EXPECT_EQ(status, 0xF0u);
    EXPECT_FALSE(KHeapRegistry::Current() != nullptr);
    EXPECT_EQ(KCurrentProcessInfo(), nullptr);
}

TEST(KProcessInfo, HostAndUserNames)
{
    char host[8] = "keep";
    // With size 0 there is no room even for the terminator, so the call fails and does not touch
    // the buffer.
    EXPECT_EQ(KGetHostName(host, 0), -1);
    EXPECT_STREQ(host, "keep");
    // Room for two characters and the null; a longer host name is cut and still counts as success.
    char shortBuffer[3];
    EXPECT_EQ(KGetHostName(shortBuffer, sizeof shortBuffer), 0);   // cut, terminated
    EXPECT_LE(std::strlen(shortBuffer), 2u);
    const char* user = KGetUserName();
    ASSERT_NE(user, nullptr);
    EXPECT_GT(std::strlen(user), 0u);
}
