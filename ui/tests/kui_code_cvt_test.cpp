// Code conversion against iconv as the outside oracle, and the byte-wise fallback for text the code page
// cannot carry.
#include "foundation/k_mb_code_set.h"
#include "ui/kui_code_cvt.h"
#include "ui/kui_statics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// iconv's own answer, or nothing when it refuses the input.
bool Oracle(const char* to, const char* from, const std::string& in, std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    // UTF-16 needs at most two bytes for each input byte here, so four are ample, and the extra 8
    // keep the buffer from being empty for empty input.
    out.assign(in.size() * 4 + 8, '\0');
    // iconv takes a non-const pointer but does not write to the input.
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char* dst = out.data();
    std::size_t room = out.size();
    // iconv answers -1 for an invalid sequence and also for one cut off at the end, so a lone lead
    // byte counts as refused.
    const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    // room now holds the bytes left unused, so the difference is what was written.
    out.resize(out.size() - room);
    return ok;
}

std::vector<KuiWChar> Units(const KuiWChar* p, int n)
{
    return std::vector<KuiWChar>(p, p + n);
}

class CodeCvtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts in Shift-JIS, code page 932. A test that wants another code set changes
        // it itself.
        KMbResetCodeSet(KMbCodeSetSjis);
        KuiStatics::Reset();
    }
    void TearDown() override { KMbResetCodeSet(); }
};

TEST_F(CodeCvtTest, Cp932RoundTripsAgreeWithIconv)
{
    ASSERT_EQ(KuiAnsiCodePage(), 932);
    const std::vector<std::string> cases = {
        "plain ascii",
        "\x82\xa0\x82\xa2",             // hiragana a, i
        "\x88\x9f\x8a\xbf abc",          // kanji between ascii
        "\xb1\xb2",                      // half-width katakana
        "\x81\x60\x87\x40",              // wave dash, circled one (vendor row)
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::string utf16;
        ASSERT_TRUE(Oracle("UTF-16LE", "CP932", text, utf16));
        int n = 0;
        std::unique_ptr<KuiWChar[]> wide(KuiBytesToWide(text.data(), static_cast<int>(text.size()), &n));
        // n counts units and iconv counts bytes: "plain ascii" gives 11 units and 22 bytes.
        ASSERT_EQ(n * 2, static_cast<int>(utf16.size()));
        // The bytes can be compared directly because a little-endian machine stores the units in
        // UTF-16LE order.
        EXPECT_EQ(0, std::memcmp(wide.get(), utf16.data(), utf16.size()));
        // A zero unit follows the text and is not counted in n.
        EXPECT_EQ(wide[n], 0);
        int m = 0;
        std::unique_ptr<char[]> back(KuiWideToBytes(wide.get(), n, &m));
        EXPECT_EQ(std::string(back.get(), m), text);
    }
}

TEST_F(CodeCvtTest, InvalidBytesFallBackToOneUnitPerByteAndSurviveTheRoundTrip)
{
    const std::vector<std::string> cases = {"\x82", "a\x82", "\x82\x20", "\xff\xfe", "\x80"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string ignored;
        // Makes sure that the case really is invalid, since otherwise the fallback would not be
        // tested.
        ASSERT_FALSE(Oracle("UTF-16LE", "CP932", text, ignored));
        int n = -1;
        // The converter itself refuses the whole text with null. The fallback belongs to
        // KuiBytesToWide, which then widens every byte, valid ones too: "a\x82" becomes 0x61,
        // 0x82.
        EXPECT_EQ(LocaleCvt().ToWide(text.data(), static_cast<int>(text.size()), &n), nullptr);
        std::unique_ptr<KuiWChar[]> wide(KuiBytesToWide(text.data(), static_cast<int>(text.size()), &n));
        ASSERT_EQ(n, static_cast<int>(text.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(wide[i], static_cast<unsigned char>(text[i]));
        int m = 0;
        std::unique_ptr<char[]> back(KuiWideToBytes(wide.get(), n, &m));
        EXPECT_EQ(std::string(back.get(), m), text);
    }
}

TEST_F(CodeCvtTest, EmptyAndNullInputs)
{
    int n = -1;
    std::unique_ptr<KuiWChar[]> empty(LocaleCvt().ToWide("", 0, &n));
    // Empty text is not a failure: it gives an array with just the closing zero, while null input
    // gives null.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(LocaleCvt().ToWide(nullptr, 3, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(KuiBytesToWide(nullptr, 3, &n), nullptr);
    EXPECT_EQ(KuiWideLength(nullptr), 0);
    const KuiWChar text[] = {'a', 'b', 0, 'c'};
    // Counting stops at the first zero, so the 'c' behind it is not reached.
    EXPECT_EQ(KuiWideLength(text), 2);
}

TEST_F(CodeCvtTest, ByteWiseConverterWidensAndTruncates)
{
    int n = 0;
    std::unique_ptr<KuiWChar[]> wide(CodeCvt().ToWide("\x82\xa0", 2, &n));
    EXPECT_EQ(Units(wide.get(), n), (std::vector<KuiWChar>{0x82, 0xA0}));
    const KuiWChar units[] = {0x3042, 0x41};
    std::unique_ptr<char[]> bytes(CodeCvt().ToBytes(units, 2, &n));
    // Only the low byte of a unit is kept, so 0x3042 becomes 0x42 and the high byte is lost.
    EXPECT_EQ(std::string(bytes.get(), n), std::string("\x42\x41"));
}

TEST_F(CodeCvtTest, SingleHiraganaIsOneUnit)
{
    int n = 0;
    std::unique_ptr<KuiWChar[]> wide(KuiBytesToWide("\x82\xa0", 2, &n));
    // The same two bytes that the byte-wise converter turns into two units are one character in
    // code page 932.
    EXPECT_EQ(Units(wide.get(), n), std::vector<KuiWChar>{0x3042});
}

TEST_F(CodeCvtTest, WesternCodePageUsesCp1252)
{
    KMbResetCodeSet(KMbCodeSetPlain);
    EXPECT_EQ(KuiAnsiCodePage(), 1252);
    int n = 0;
    std::unique_ptr<KuiWChar[]> wide(KuiBytesToWide("\x80\xe9", 2, &n));
    // Under code page 1252 the byte 0x80 is the euro sign, 0x20AC, though code page 932 refused it
    // above. 0xE9 keeps its value.
    EXPECT_EQ(Units(wide.get(), n), (std::vector<KuiWChar>{0x20AC, 0xE9}));
}

}  // namespace
