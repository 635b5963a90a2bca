// Time formatting, the system file time and the small operating-system wrappers.
#include "foundation/k_clock.h"
#include "foundation/k_os_helpers.h"

#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(KTimeStamp, FormatsInLocalTime)
{
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards saved
    // serves just as a null test, telling an unset TZ from an empty one.
    const std::string savedZone = saved != nullptr ? saved : "";
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ through tzset, so it follows each change, the restoring
    // one too.
    tzset();
    const KTimeStamp stamp(86400 * 365);   // 1971-01-01 00:00:00 UTC
    EXPECT_STREQ(stamp.Format("%Y-%m-%d %H:%M").Text(), "1971-01-01 00:00");
    if (saved != nullptr)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_STREQ(stamp.Format(nullptr).Text(), "");
    const std::string tooLong(200, 'x');
    EXPECT_STREQ(stamp.Format(tooLong.c_str()).Text(), "");   // does not fit 128 bytes
}

TEST(KGetSystemFileTime, CountsFrom1601)
{
    std::uint64_t fileTime = 0;
    const std::time_t before = std::time(nullptr);
    KGetSystemFileTime(fileTime);
    // The file time counts units of 100 ns, ten million to the second; 11644473600 seconds lie
    // between 1601 and the Unix epoch of 1970.
    const std::uint64_t seconds = fileTime / 10000000ull - 11644473600ull;
    EXPECT_GE(seconds, static_cast<std::uint64_t>(before));
    EXPECT_LE(seconds, static_cast<std::uint64_t>(before) + 5);
}

TEST(KFormatStatic, FormatsAndCutsLongResults)
{
    EXPECT_STREQ(KFormatStatic("%s-%d", "net", 7), "net-7");
    const std::string big(5000, 'y');
    // A result that is too long is cut, not emptied as in KTimeStamp::Format; with its NUL it
    // takes 4096 bytes.
    EXPECT_EQ(std::string(KFormatStatic("%s", big.c_str())), std::string(4095, 'y'));
}

TEST(KSelect, WaitsOnTheDescriptorsOfItsSets)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    KFdSet readable;
    KFdZero(&readable);
    KFdAdd(ends[0], &readable);
    // A zero timeout makes the call poll and return at once, so an empty pipe cannot hang the
    // test.
    timeval none{0, 0};
    EXPECT_EQ(KSelect(ends[0] + 1, &readable, nullptr, nullptr, &none), 0);   // nothing to read yet
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    // select overwrites its sets with the ready descriptors, so after the answer 0 the set must be
    // filled again.
    KFdZero(&readable);
    KFdAdd(ends[0], &readable);
    EXPECT_EQ(KSelect(ends[0] + 1, &readable, nullptr, nullptr, &none), 1);
    EXPECT_TRUE(KFdHas(ends[0], &readable));
    EXPECT_FALSE(KFdHas(ends[1], &readable));
    close(ends[0]);
    close(ends[1]);
}
