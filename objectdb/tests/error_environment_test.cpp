// The error word, the exception texts, byte swapping, configuration look-up and the environment services.
#include "objectdb/pk_environment.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_runtime_registry.h"
#include "objectdb/pk_swap.h"
#include "platform/registry/reg_key.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Pins the contracts callers rely on across the error, exception, byte-order and environment
// helpers, mostly by feeding a known input and reading back the result. The error word, errno, the
// last fault and the environment variables are shared by the whole process, so a test sets or
// clears what it depends on before reading it, and the environment tests unset their variables at
// the end.
TEST(ErrorWord, InformationByteIsKeptApartAndClearedBySetLastError)
{
    PkSetLastError(1005);
    PkSetLastInfo(7);
    EXPECT_EQ(PkGetLastError(), 1005);
    EXPECT_EQ(PkGetLastInfo(), 7);
    PkSetLastError(3);
    EXPECT_EQ(PkGetLastInfo(), 0);
    // The error keeps 24 bits: of 0x12345678 the top byte 0x12 is dropped and 0x345678 reads back.
    PkSetLastError(0x12345678);
    EXPECT_EQ(PkGetLastError(), 0x345678);
}

TEST(ErrorWord, SystemErrorsMapToStoreCodes)
{
    const struct {
        int error;
        std::int32_t code;
    } cases[] = {{ENOENT, 3}, {EACCES, 6}, {EEXIST, 4}, {ENOTDIR, 12}, {EINVAL, 7}, {EMFILE, 10}, {ENOSPC, 13}, {EIO, 1}};
    for (const auto& c : cases) {
        errno = c.error;
        std::int32_t target = -1;
        PkSystemError(&target);
        EXPECT_EQ(target, c.code) << c.error;
        // Set again because the calls since may have changed errno. With a null target the code
        // goes to the last error instead.
        errno = c.error;
        PkSystemError(nullptr);
        EXPECT_EQ(PkGetLastError(), c.code) << c.error;
    }
    // A real failed open supplies errno here; without the assertion a stale value from the loop
    // above could be what gets mapped.
    ASSERT_LT(::open("/nonexistent-hbv-path/x", O_RDONLY), 0);
    PkSystemError(nullptr);
    EXPECT_EQ(PkGetLastError(), kPkErrNotFound);
}

TEST(Exception, TextsOfTheCodes)
{
    // The order matters: each text's index is the code it belongs to.
    const char* texts[] = {"Illegal ClassID",
                           "Illegal Load Object",
                           "Illegal DatabaseID",
                           "Illegal File position of rod",
                           "Illegal Rodtable Initialize",
                           "Illegal FreeBlk",
                           "Illegal Alloc Aligenement",
                           "Illegal FileSize"};
    for (int code = 0; code < 8; ++code)
        EXPECT_STREQ(PkException(code).what(), texts[code]);
    // The nearest values outside the table on both sides, 8 and -1, must give the fallback text
    // and not index past it.
    EXPECT_STREQ(PkException(8).what(), "Unknown kpos error");
    EXPECT_STREQ(PkException(-1).what(), "Unknown kpos error");
    PkException copy(PkException(5));
    EXPECT_EQ(copy.Code(), 5);
}

TEST(Exception, RaiseRecordsWhereAndWhatAsTheLastFault)
{
    // Otherwise a fault left by an earlier test could satisfy the check after the catch.
    PkClearLastFault();
    try {
        PkRaise(kPkFaultFreeBlock, PkFaultSite{4096, 12}, "detail");
        FAIL();
    } catch (const PkException& fault) {
        EXPECT_EQ(fault.Code(), kPkFaultFreeBlock);
        EXPECT_EQ(fault.Site().position, 4096);
        EXPECT_EQ(fault.Site().objectId, 12);
        EXPECT_STREQ(fault.Detail().Text(), "detail");
        // Searched as a substring, since the directory in front of the file name depends on the
        // build.
        EXPECT_NE(std::strstr(fault.SourceFile(), "error_environment_test.cpp"), nullptr);
        EXPECT_GT(fault.SourceLine(), 0u);
    }
    // The record must outlive the exception, which is gone once the handler ends.
    ASSERT_NE(PkLastFault(), nullptr);
    EXPECT_STREQ(PkLastFault()->what(), "Illegal FreeBlk");
}

TEST(SwapBytes, ReversesEachItemInPlace)
{
    std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two items of four bytes: each is reversed on its own, and the items keep their order.
    PkSwapBytes(bytes, 4, 2);
    const std::uint8_t swapped[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(bytes, swapped, 8), 0);
    // No items, or items one byte wide, leave the buffer as it was.
    PkSwapBytes(bytes, 2, 0);
    PkSwapBytes(bytes, 1, 8);
    EXPECT_EQ(std::memcmp(bytes, swapped, 8), 0);
}

TEST(Environment, GetenvPrefersTheEnvironmentAndCountsEmptyAsSet)
{
    ::setenv("HBV_PK_TEST_VALUE", "", 1);
    // Set but empty gives an empty string, not null, so callers can tell it from unset.
    const char* value = PkGetenv("HBV_PK_TEST_VALUE");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "");
    ::unsetenv("HBV_PK_TEST_VALUE");
    EXPECT_EQ(PkGetenv("HBV_PK_TEST_VALUE"), nullptr);
}

TEST(Environment, GetenvFallsBackToTheRuntimeKeyOfTheMachineHive)
{
    // The machine hive is redirected to a file in this directory, which must outlive the look-ups
    // below.
    TstTempDir dir;
    ::setenv("HBV_REGISTRY_MACHINE", dir.File("machine.ini").c_str(), 1);
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, kPkRuntimeRegistryKey, "HBV_PK_REG", RegValue::String("hive")));
    // A number comes back as decimal text, "42".
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, kPkRuntimeRegistryKey, "HBV_PK_NUMBER", RegValue::Dword(42)));
    // 1024 characters need 1025 bytes with the terminator, so the look-up gives null, not a cut
    // value.
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, kPkRuntimeRegistryKey, "HBV_PK_LONG",
                            RegValue::String(std::string(1024, 'x'))));
    ::unsetenv("HBV_PK_REG");
    ASSERT_NE(PkGetenv("HBV_PK_REG"), nullptr);
    EXPECT_STREQ(PkGetenv("HBV_PK_REG"), "hive");
    EXPECT_STREQ(PkGetenv("HBV_PK_NUMBER"), "42");
    EXPECT_EQ(PkGetenv("HBV_PK_LONG"), nullptr);   // longer than the original's 1024-byte buffer
    ::setenv("HBV_PK_REG", "environment", 1);
    // The registry still holds "hive", so this shows the environment winning, not merely filling a
    // gap.
    EXPECT_STREQ(PkGetenv("HBV_PK_REG"), "environment");
    ::unsetenv("HBV_PK_REG");
    ::unsetenv("HBV_REGISTRY_MACHINE");
}

TEST(Environment, PortFromTheServiceOrOverride)
{
    const struct {
        const char* value;
        int port;
    } cases[] = {{"0", 8799}, {"abc", 8799}, {"9000", 9000}};
    // Zero and text that is no number both fall back to 8799; 9000 is taken as given.
    for (const auto& c : cases) {
        ::setenv("OV_PORTNO", c.value, 1);
        EXPECT_EQ(PkGetPort(), c.port) << c.value;   // no "ovserver" service on a test machine
    }
    ::unsetenv("OV_PORTNO");
}

TEST(Environment, VersionMatchesAServerVersionReadTheSameWay)
{
    // 12.002 has no exact binary form. Parsing into a float rounds it as a server's version would
    // be, so exact equality holds where comparing with a double literal would fail.
    float server = 0;
    std::sscanf("12.002", "%f", &server);
    EXPECT_EQ(PkVersionNo(), server);
    std::sscanf("12.001", "%f", &server);
    EXPECT_LT(server, PkVersionNo());
}

TEST(Environment, IdentityOfProcessAndHost)
{
    char name[256];
    EXPECT_EQ(PkGetUserName(name, sizeof name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    // One byte has room only for the terminator, and the name was just shown not to be empty.
    EXPECT_EQ(PkGetUserName(name, 1), -1);   // does not fit: refused, never cut
    EXPECT_EQ(PkGetHostName(name, sizeof name), 0);
    EXPECT_EQ(PkGetPid(), static_cast<std::int32_t>(::getpid()));
    EXPECT_GT(PkGetTime(), 1600000000);
    EXPECT_STRNE(PkGetCurrentProcessName(), "");
}

TEST(Environment, StatFillsTheFixedWidthRecordOrLeavesIt)
{
    PkStatRecord record{};
    // A size no file can have, so a failed call that wrote to the record would show.
    record.size = -5;
    EXPECT_NE(PkStat("/nonexistent-hbv-path", &record), 0);
    EXPECT_EQ(record.size, -5);
    // A writable array, because mkstemp replaces the X characters in place; the later calls use
    // the resulting name.
    char path[] = "/tmp/hbv-stat-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    ::close(fd);
    EXPECT_EQ(PkStat(path, &record), 0);
    EXPECT_EQ(record.size, 5);
    EXPECT_EQ(record.linkCount, 1);
    ::unlink(path);
}
