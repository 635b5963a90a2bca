// The NC format value records: the two text checks, the setters with what they refuse, the owner they
// mark, copying, and the stored forms (read back inside a format in formats_test.cpp).
#include "mrl_test_support.h"

#include "model/mrl/kmrl_formats.h"
#include "model/mrl/kmrl_nc_records.h"
#include "model/mrl/kmrl_text_checks.h"

namespace {

// Exercises the NC value records mostly on their own, outside any format: a setter answers 1 or 0,
// and a refusal is checked by the value that stays behind and, for most setters, by the code on
// the error stack. The text checks need no database and run as plain tests. One test uses records
// inside a drill format, because only there is an owner's modified flag to watch. Stored forms are
// built by hand as big-endian bytes, read into a record and written out again, so equal bytes show
// that nothing was lost.
class NcRecordsTest : public MrlTest {};

}  // namespace

TEST(KmrlTextChecksTest, PrintableTexts)
{
    // The accepted range is probed at both ends: space passes and 0x1F does not, "}" passes and
    // "~" does not. 0x80 and 0xFF are negative where char is signed, so a signed comparison with
    // an upper limit alone would let them in.
    const struct {
        const char* text;
        bool printable;
    } rows[] = {
        {nullptr, true}, {"", true}, {" ", true}, {"}", true}, {"D01", true}, {"~", false}, {"A\x7F", false},
        {"\x80", false}, {"\xFF", false}, {"\x1F", false}, {"ab\tc", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KmrlTextIsPrintable(row.text), row.printable) << (row.text ? row.text : "(null)");
}

TEST(KmrlTextChecksTest, DigitPatterns)
{
    // A pattern is made of zeros with at most one separator, a point or a V. A second separator
    // fails even when the two differ, as in "0.0V", while a V without zeros passes.
    const struct {
        const char* text;
        bool valid;
    } rows[] = {
        {nullptr, true}, {"", true}, {"000.000", true}, {"000.00", true}, {"0000", true}, {"00V0", true},
        {"V", true}, {"0.0.0", false}, {"0.0V", false}, {"VV", false}, {"00#0", false}, {"1", false}, {" 0", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KmrlNumberFormatIsValid(row.text), row.valid) << (row.text ? row.text : "(null)");
}

TEST_F(NcRecordsTest, SetterRefusalsLeaveTheMemberAndReport)
{
    KmrlSeqNumber numbers;
    // The steps share one record and build on each other, so their order matters: 4 is refused as
    // last only because start 5 was accepted before it. Start 65535 would be -1 as a signed 16-bit
    // number and so would pass as below last; its refusal shows an unsigned comparison.
    const struct {
        const char* name;
        std::function<int()> set;
        std::int32_t message;          // 0: accepted
    } steps[] = {
        {"last 9999", [&] { return numbers.SetLast(9999); }, 0},
        {"step 9998", [&] { return numbers.SetStep(9998); }, 0},
        {"step 9999", [&] { return numbers.SetStep(9999); }, KmrlMsgBadRange},
        {"start above last", [&] { return numbers.SetStart(10000); }, KmrlMsgBadRange},
        {"start 5", [&] { return numbers.SetStart(5); }, 0},
        {"last below start", [&] { return numbers.SetLast(4); }, KmrlMsgBadRange},
        {"start 65535 above last", [&] { return numbers.SetStart(65535); }, KmrlMsgBadRange},
        {"prefix with a tilde", [&] { return numbers.SetPrefix("N~"); }, KmrlMsgNotPrintable},
        {"digits with two points", [&] { return numbers.SetDigits("0.0."); }, KmrlMsgBadNumberFormat},
        {"digits with V", [&] { return numbers.SetDigits("00V"); }, 0},
    };
    // Clearing the stack before each step keeps the code of an earlier refusal from being taken
    // for this one's.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        KErrorStack::Clear();
        EXPECT_EQ(step.set(), step.message == 0 ? 1 : 0);
        EXPECT_EQ(Code(), step.message == 0 ? -1 : step.message);
    }
    // These are the last accepted values. The prefix was only ever offered "N~", so "N" is what a
    // new record starts with.
    EXPECT_EQ(numbers.Start(), 5);
    EXPECT_EQ(numbers.Step(), 9998);
    EXPECT_EQ(numbers.Last(), 9999);
    EXPECT_STREQ(numbers.Prefix().Text(), "N");
    EXPECT_STREQ(numbers.Digits().Text(), "00V");

    KmrlCoordFormat coords;
    for (const float accepted : {0.0f, 1.0f, 0.5f})
        EXPECT_EQ(coords.SetResolution(accepted), 1);
    // The resolution takes 0 to 1 with both ends included. Unlike the other setters here it
    // refuses silently, so the stack must still be empty afterwards.
    KErrorStack::Clear();
    for (const float refused : {1.5f, -0.001f})
        EXPECT_EQ(coords.SetResolution(refused), 0);
    EXPECT_EQ(KErrorStack::Top(), -1);
    EXPECT_EQ(coords.Resolution(), 0.5f);
    EXPECT_EQ(coords.SetDigits("0#0"), 0);
    EXPECT_EQ(Code(), KmrlMsgBadNumberFormat);

    KmrlCodeTable codes;
    EXPECT_EQ(codes.SetCode(KmrlCode::Draw, "D~"), 0);
    EXPECT_EQ(Code(), KmrlMsgNotPrintable);
    EXPECT_STREQ(codes.Code(KmrlCode::Draw).Text(), "D01");
    EXPECT_EQ(codes.SetCode(KmrlCode::Draw, "}"), 1);
    // Null is an accepted code and is kept as null, not turned into an empty text.
    EXPECT_EQ(codes.SetCode(KmrlCode::Code5, nullptr), 1);
    EXPECT_EQ(codes.Code(KmrlCode::Code5).Text(), nullptr);

    KmrlFormatWords words;
    EXPECT_EQ(words.SetWord3(0), 0);
    EXPECT_EQ(Code(), KmrlMsgBadRange);
    // Word 3 is at index 2 and still has its initial 256 after 0 was refused; a negative word is
    // accepted.
    EXPECT_EQ(words.Words()[2], 256);
    EXPECT_EQ(words.SetWord3(-1), 1);
}

TEST_F(NcRecordsTest, SettersMarkTheOwnerAndCopiesLeaveTheFlags)
{
    auto* format = Make<KmrlDrillFormat>("F");
    // The flag is cleared by hand first, so that finding it set afterwards can only be the
    // setter's work.
    format->GetRodEntry()->flags &= ~kPkEntryModified;
    format->Coords().SetOption3(-7);
    EXPECT_TRUE(IsModified(format));
    format->GetRodEntry()->flags &= ~kPkEntryModified;
    EXPECT_EQ(format->SeqNumber().SetStart(20000), 0);
    EXPECT_FALSE(IsModified(format));   // a refused value changes nothing

    // Stored records with flags set: a copy takes everything but the flags.
    BeBytes numbers;
    TstAppendText(numbers, "P");
    TstAppendText(numbers, "0V");
    numbers.U16(2).U16(3).U16(400).U8(0xAA).U8(0xBB).I32(-1);
    KmrlSeqNumber source;
    ReadFrom(numbers, [&](PkArchive& archive) { KmrlReadSeqNumber(archive, source); });
    // Writing the source back first proves that it holds the flags 0xAA and 0xBB. The zeros
    // expected further down therefore come from the copying, not from the reading.
    EXPECT_EQ(Written([&](PkArchive& archive) { KmrlWriteSeqNumber(archive, source); }), numbers.Bytes());
    EXPECT_EQ(format->SeqNumber().CopyFrom(source), 1);
    EXPECT_TRUE(IsModified(format));
    BeBytes copied;
    TstAppendText(copied, "P");
    TstAppendText(copied, "0V");
    copied.U16(2).U16(3).U16(400).U8(0).U8(0).I32(-1);
    EXPECT_EQ(Written([&](PkArchive& archive) { KmrlWriteSeqNumber(archive, format->SeqNumber()); }), copied.Bytes());
}

TEST_F(NcRecordsTest, ACodeTableReadsExactlyTheStoredCodes)
{
    KmrlCodeTable table;
    ASSERT_EQ(table.ExtraCodes().Count(), KmrlCodeTable::kNewExtraCodes);
    BeBytes stored;
    // The stored order is five codes, the count and texts of the extra codes, then the remaining
    // codes from index 5 on. Each text carries its index, so a shifted read shows: Draw must come
    // out as "c5", and the null at index 9 as DrillCycle.
    for (int k = 0; k < 5; ++k)
        TstAppendText(stored, "c" + std::to_string(k));
    stored.U32(2);
    TstAppendText(stored, "x");
    TstAppendText(stored, std::nullopt);
    for (int k = 5; k < KmrlCodeCount; ++k)
        TstAppendText(stored, k == 9 ? TstText() : TstText("c" + std::to_string(k)));
    ReadFrom(stored, [&](PkArchive& archive) { KmrlReadCodeTable(archive, table); });
    // The stored count replaces the extra codes that a new table starts with; the two read texts
    // are not added behind them.
    ASSERT_EQ(table.ExtraCodes().Count(), 2);
    EXPECT_EQ(table.ExtraCodes()[1].Text(), nullptr);
    EXPECT_STREQ(table.Code(KmrlCode::Draw).Text(), "c5");
    EXPECT_EQ(table.Code(KmrlCode::DrillCycle).Text(), nullptr);
    EXPECT_EQ(Written([&](PkArchive& archive) { KmrlWriteCodeTable(archive, table); }), stored.Bytes());
    // Release gives up the storage as well as the items, hence the check of the capacity next to
    // the count.
    table.Release();
    EXPECT_EQ(table.ExtraCodes().Count(), 0);
    EXPECT_EQ(table.ExtraCodes().Capacity(), 0);
}
