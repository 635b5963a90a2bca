// Shift-JIS / EUC-JP / JIS conversions: checked against glibc's iconv on every assigned JIS X 0208 code
// point, plus the range limits, katakana handling and bounded string output.
#include "foundation/k_mb_convert.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// One conversion through iconv; nullopt when iconv refuses (an unassigned code point).
std::optional<std::string> viaIconv(const char* from, const char* to, const std::string& text)
{
    // A descriptor for each call keeps any conversion state from carrying over to the next text.
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1 cast to the descriptor type, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // iconv wants a pointer to non-const input, hence the copy.
    std::string in = text;
    // Enough for the short texts here; output beyond 64 bytes makes iconv fail and gives nullopt.
    char out[64];
    char* inPtr = in.data();
    char* outPtr = out;
    std::size_t inLeft = in.size();
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    // iconv has moved outPtr past the last byte written, so the two pointers bound the result. No
    // NUL is involved.
    return std::string(out, outPtr);
}

std::string pair(unsigned a, unsigned b)
{
    // The braces select the constructor from a list of characters, so the result has exactly two
    // bytes, even if one is zero.
    return {static_cast<char>(a), static_cast<char>(b)};
}

} // namespace

TEST(KMbConvert, AgreesWithIconvOnAssignedJisX0208)
{
    // A missing converter gives nullopt just as an unassigned code point does, and the loop would
    // skip every pair. This check names the real cause first.
    ASSERT_TRUE(viaIconv("EUC-JP", "SHIFT_JIS", pair(0xA4, 0xA2))) << "iconv lacks EUC-JP or SHIFT_JIS";
    int checked = 0;
    // Walks all 94 by 94 pairs, 8836 in number; those iconv refuses are skipped.
    for (unsigned e1 = 0xA1; e1 <= 0xFE; ++e1) {
        for (unsigned e2 = 0xA1; e2 <= 0xFE; ++e2) {
            const std::string euc = pair(e1, e2);
            const std::optional<std::string> sjis = viaIconv("EUC-JP", "SHIFT_JIS", euc);
            if (!sjis || sjis->size() != 2)
                continue;
            const auto* eucBytes = reinterpret_cast<const unsigned char*>(euc.data());
            const auto* sjisBytes = reinterpret_cast<const unsigned char*>(sjis->data());
            unsigned char out[2] = {};
            ASSERT_EQ(KMbEucToSjis(eucBytes, out), 0) << std::hex << e1 << e2;
            ASSERT_EQ(std::string(reinterpret_cast<char*>(out), 2), *sjis) << std::hex << e1 << e2;
            ASSERT_EQ(KMbSjisToEuc(sjisBytes, out), 0) << std::hex << e1 << e2;
            ASSERT_EQ(std::string(reinterpret_cast<char*>(out), 2), euc) << std::hex << e1 << e2;
            // Put together by shifting, so the first byte is the high one on any host. The result
            // has the same order: EUC A4 A2 is Shift-JIS 82 A0, passed as 0x82A0, and must give
            // 0x2422, the EUC bytes without their top bits.
            const std::uint16_t code = static_cast<std::uint16_t>(sjisBytes[0] << 8 | sjisBytes[1]);
            std::uint16_t jis = 0;
            ASSERT_EQ(KMbSjisToJisSwapped(&code, &jis), 0);
            ASSERT_EQ(jis, ((e1 & 0x7F) << 8) | (e2 & 0x7F));
            ++checked;
        }
    }
    // Guards against a loop that passes because it skipped nearly everything, with some room for
    // differences between iconv tables.
    EXPECT_GT(checked, 6800);   // JIS X 0208 assigns 6879 code points
}

TEST(KMbConvert, RefusesPairsOutsideTheAcceptedRanges)
{
    // The rows with 0x81 probe the second byte: 0x40 and 0xFC are accepted, 0x3F, 0x7F and 0xFD
    // are not. The others show that the limits also depend on the first byte: 0x40 is good after
    // 0x81 but refused after 0x82, and after 0xEA the accepted range stops between 0xA4 and 0xAE.
    struct Case {
        unsigned s1;
        unsigned s2;
        int result;
    } cases[] = {
        {0x81, 0x3E, -1}, {0x81, 0x3F, -1}, {0x81, 0x40, 0}, {0x81, 0x7F, -1}, {0x81, 0xFC, 0},
        {0x81, 0xFD, -1}, {0x82, 0x40, -1}, {0x82, 0x4F, 0},  {0x84, 0xD0, -1}, {0x88, 0x9F, 0},
        {0x98, 0x80, -1}, {0xA0, 0x40, -1}, {0xE0, 0x40, 0},  {0xEA, 0xA4, 0},  {0xEA, 0xAE, -1},
        {0xF0, 0x40, -1}, {0x80, 0x40, -1},
    };
    for (const Case& c : cases) {
        const unsigned char src[2] = {static_cast<unsigned char>(c.s1), static_cast<unsigned char>(c.s2)};
        // 0x55 lies outside 0xA1 to 0xFE, so a byte the conversion fails to write is caught by the
        // range check below.
        unsigned char dst[2] = {0x55, 0x55};
        EXPECT_EQ(KMbSjisToEuc(src, dst), c.result) << std::hex << c.s1 << " " << c.s2;
        if (c.result == 0) {
            EXPECT_TRUE(dst[0] >= 0xA1 && dst[0] <= 0xFE && dst[1] >= 0xA1 && dst[1] <= 0xFE);
        }
    }
    // 0x813F, one below the first accepted pair. On refusal the destination must keep its old
    // value.
    const std::uint16_t bad = 0x8140 - 1;
    std::uint16_t untouched = 0x1234;
    EXPECT_EQ(KMbSjisToJisSwapped(&bad, &untouched), -1);
    EXPECT_EQ(untouched, 0x1234);
    // Each pair has one byte just outside 0xA1 to 0xFE, the first byte here and the second byte
    // below, with the other byte valid.
    const unsigned char lowEuc[2] = {0xA0, 0xA1};
    const unsigned char highEuc[2] = {0xA1, 0xFF};
    unsigned char out[2];
    EXPECT_EQ(KMbEucToSjis(lowEuc, out), -1);
    EXPECT_EQ(KMbEucToSjis(highEuc, out), -1);
}

TEST(KMbConvert, EucToJisForms)
{
    // An ordinary pair loses its top bits, A4 A2 becoming 24 22. After 0x8E the single katakana
    // byte is kept as it is, and 0x41 is refused there. After 0x8F the two following bytes keep
    // their top bits. ASCII passes unchanged.
    struct Case {
        unsigned char src[3];
        int result;
        unsigned char dst[2];
    } cases[] = {
        {{0xA4, 0xA2, 0}, 0, {0x24, 0x22}},
        {{0x8E, 0xB1, 0}, 0, {0xB1, 0}},
        {{0x8E, 0x41, 0}, -1, {0, 0}},
        {{0x8F, 0xB0, 0xA1}, 0, {0xB0, 0xA1}},
        {{'A', 0, 0}, 0, {'A', 0}},
    };
    for (const Case& c : cases) {
        // Starts zeroed, so the 0 expected as second byte of the one-byte results holds whether or
        // not the function writes it.
        unsigned char dst[2] = {};
        EXPECT_EQ(KMbEucToJis(c.src, dst), c.result);
        if (c.result == 0) {
            EXPECT_EQ(dst[0], c.dst[0]);
            EXPECT_EQ(dst[1], c.dst[1]);
        }
    }
}

TEST(KMbConvert, StringsWithKatakanaAgreeWithIconv)
{
    // "A", hiragana a, half-width katakana a, kanji, "z".
    const std::string sjis = "A\x82\xa0\xb1\x88\x9f" "z";
    const std::optional<std::string> euc = viaIconv("SHIFT_JIS", "EUC-JP", sjis);
    ASSERT_TRUE(euc);
    char buffer[32];
    // The count includes the NUL. The 7 bytes of Shift-JIS grow to 8 in EUC, because the katakana
    // gains its 0x8E prefix, so 9 is returned here and 8 on the way back.
    EXPECT_EQ(KMbSjisToEucString(sjis.c_str(), buffer, sizeof buffer), static_cast<int>(euc->size()) + 1);
    EXPECT_EQ(std::string(buffer), *euc);
    char back[32];
    EXPECT_EQ(KMbEucToSjisString(buffer, back, sizeof back), static_cast<int>(sjis.size()) + 1);
    EXPECT_EQ(std::string(back), sjis);
    // Empty input is the exception to that count: it gives 0, not 1, yet the buffer must still be
    // ended, as it holds the earlier text.
    EXPECT_EQ(KMbSjisToEucString("", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(KMbConvert, StringsStopAtBadPairsAndNeverOverflow)
{
    char buffer[8];
    EXPECT_EQ(KMbSjisToEucString("a\x82", buffer, sizeof buffer), -1);       // cut-off pair
    EXPECT_EQ(KMbSjisToEucString("a\xa0\x40", buffer, sizeof buffer), -1);   // bad first byte
    // 0x8E with no katakana byte after it; in the next call the second byte, 0x20, is below the
    // EUC range.
    EXPECT_EQ(KMbEucToSjisString("\x8e", buffer, sizeof buffer), -1);
    EXPECT_EQ(KMbEucToSjisString("\xa4\x20", buffer, sizeof buffer), -1);
    // Four katakana need 8 bytes and the NUL: one byte too many for the buffer.
    EXPECT_EQ(KMbSjisToEucString("\xb1\xb2\xb3\xb4", buffer, sizeof buffer), -1);
    // Three katakana make 6 bytes, and the NUL makes 7, which fits.
    EXPECT_EQ(KMbSjisToEucString("\xb1\xb2\xb3", buffer, sizeof buffer), 7);
    EXPECT_EQ(KMbToSjis("123456789", buffer, sizeof buffer), -1);
}

TEST(KMbConvert, ProcessCodeSetDecidesTheCopy)
{
    KTestEnvironment environment;
    char buffer[16];
    EXPECT_EQ(KMbFromSjis("\xb1x", buffer, sizeof buffer), 2);   // code set 256: a plain copy
    EXPECT_STREQ(buffer, "\xb1x");
    KMbResetCodeSet(KMbCodeSetEuc);
    // Unlike KMbSjisToEucString, the count here leaves out the NUL: 8E B1 and "x" give 3, and the
    // way back gives 2.
    EXPECT_EQ(KMbFromSjis("\xb1x", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "\x8e\xb1x");
    char back[16];
    EXPECT_EQ(KMbToSjis(buffer, back, sizeof back), 2);
    EXPECT_STREQ(back, "\xb1x");
}
