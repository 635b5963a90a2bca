// Photo and drill NC formats: the values of new formats, the stored form written and read back member by
// member at every version, the base format part, the copy into another database and SetDescription.
#include "mrl_test_support.h"

#include "foundation/k_mb_code_set.h"
#include "model/mrl/kmrl_formats.h"

#include <algorithm>

namespace {

// Checks photo and drill formats through their accessors and through their stored bytes. Filled
// gives a format distinctive values in its sequence numbers, coordinates, codes, words and
// templates, and the read-back and copy tests then look for these values. Byte comparison with
// WrittenOf covers the members that no accessor check names. The description test changes the
// current multibyte code set, which lies outside the format, and so has to put it back before it
// ends.
class FormatsTest : public MrlTest {
protected:
    // A format with a value in every member that has one, so that a read-back shows each.
    template <class F>
    F* Filled(const char* name)
    {
        auto* format = Make<F>(name);
        format->SeqNumber().SetPrefix("Q");
        // A negative value shows that the sign survives storing and reading.
        format->Coords().SetOption5(-5);
        format->Codes().SetCode(KmrlCode::ProgramEnd, "M99");
        format->Words().SetWord4(44);
        // The reference matters: with a plain auto the assignments below would change a local copy
        // and leave the format as it was.
        auto& v = format->Get();
        v.templates[1].AssignText("[X]");
        // Index 15 is the last of the list's 16 items, so a read that stops early would lose it.
        v.templateList[15].AssignText("last");
        // Flags C and D are set to nonzero values because a copy is expected to reset them to 0.
        v.flagC = 3;
        v.flagD = 4;
        return format;
    }
};

}  // namespace

TEST_F(FormatsTest, ANewPhotoFormat)
{
    auto* f = Make<KmrlPhotoFormat>("P");
    EXPECT_EQ(f->EntryKind(), KmrlEntryFormat);
    EXPECT_EQ(f->FormatKind(), KmrlForPhoto);
    EXPECT_STREQ(f->Description().Text(), "Default NCF for Photo");
    EXPECT_STREQ(f->Get().templates[0].Text(), "[EOB]G54D10[EOB]");
    // An unset template has null text, unlike the items of the template list below, which hold
    // empty strings.
    EXPECT_EQ(f->Get().templates[9].Text(), nullptr);
    EXPECT_EQ(f->Get().templates[10].Text(), nullptr);
    // Asserted because the loop indexes 16 items.
    ASSERT_EQ(f->Get().templateList.Count(), 16);
    for (std::int32_t i = 0; i < 16; ++i)
        EXPECT_STREQ(f->Get().templateList[i].Text(), "");
    EXPECT_STREQ(f->Get().apertureCodePrefix.Text(), "D");
    EXPECT_STREQ(f->Get().apertureCodeDigits.Text(), "00");
    EXPECT_EQ(f->Get().firstApertureCode, 10);
    EXPECT_EQ(f->Get().lastApertureCode, 99);
    EXPECT_EQ(f->Words().Words(), (std::array<std::int16_t, 4>{0, 0, 512, 0}));
    EXPECT_STREQ(f->SeqNumber().Digits().Text(), "0000");
    EXPECT_EQ(f->SeqNumber().Last(), 9999);
    EXPECT_STREQ(f->Coords().Digits().Text(), "000.000");
    EXPECT_EQ(f->Coords().Option3(), 1);
    EXPECT_STREQ(f->Codes().Code(KmrlCode::EndOfBlock).Text(), "*");
    EXPECT_STREQ(f->Codes().Code(KmrlCode::Code5).Text(), " ");
    // A drill code has no text in a photo format, whereas a drill format has G81 here.
    EXPECT_EQ(f->Codes().Code(KmrlCode::DrillCycle).Text(), nullptr);
    EXPECT_EQ(f->Get().settings12to17[2], 59);
    EXPECT_EQ(KErrorStack::Top(), -1);   // every default passes its setter's check
}

TEST_F(FormatsTest, ANewDrillFormat)
{
    auto* f = Make<KmrlDrillFormat>("D");
    EXPECT_EQ(f->FormatKind(), KmrlForDrill);
    EXPECT_STREQ(f->Description().Text(), "Default NCF for Drill");
    EXPECT_STREQ(f->Coords().Digits().Text(), "000.00");
    // The f suffix matters: the exact comparison would fail against the double 0.01, which has a
    // different value.
    EXPECT_EQ(f->Coords().Resolution(), 0.01f);
    EXPECT_STREQ(f->Codes().Code(KmrlCode::EndOfBlock).Text(), "o15");
    EXPECT_STREQ(f->Codes().Code(KmrlCode::DrillCycle).Text(), "G81");
    EXPECT_STREQ(f->Codes().Code(KmrlCode::CycleCancel).Text(), "G80");
    EXPECT_STREQ(f->Get().toolCodePrefix.Text(), "T");
    EXPECT_EQ(f->Get().firstToolCode, 1);
    EXPECT_EQ(f->Get().lastToolCode, 99);
    EXPECT_EQ(f->Words().Words()[0], 2);
    EXPECT_EQ(f->Get().templates[1].Text(), nullptr);
    EXPECT_STREQ(f->Get().templates[7].Text(), "[CANCEL][EOB][X][Y][EOB][PS][EOB]");
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(FormatsTest, FormatsWrittenAndReadBackAreEqualAtEveryVersion)
{
    const struct {
        std::int32_t classId;
        PkObject* made;
    } rows[] = {
        {KmrlClassPhotoFormat, Filled<KmrlPhotoFormat>("P")},
        {KmrlClassDrillFormat, Filled<KmrlDrillFormat>("D")},
    };
    for (const auto& row : rows)
        ExpectReadsBack(row.classId, WrittenOf(row.made));
    // The byte comparison alone would not show that values reach the right members, so the photo
    // format is loaded once more and read through its accessors.
    auto* photo = Load<KmrlPhotoFormat>(KmrlClassPhotoFormat, WrittenOf(rows[0].made));
    EXPECT_STREQ(photo->SeqNumber().Prefix().Text(), "Q");
    EXPECT_EQ(photo->Coords().Option5(), -5);
    EXPECT_STREQ(photo->Codes().Code(KmrlCode::ProgramEnd).Text(), "M99");
    EXPECT_EQ(photo->Codes().ExtraCodes().Count(), 8);
    EXPECT_EQ(photo->Words().Words()[3], 44);
    EXPECT_STREQ(photo->Get().templateList[15].Text(), "last");
    EXPECT_EQ(photo->Get().flagD, 4);
    // Loading leaves the object unmodified, which makes the change below observable.
    EXPECT_FALSE(IsModified(photo));
    photo->SeqNumber().SetMode(3);   // the loaded records belong to their format
    EXPECT_TRUE(IsModified(photo));

    BeBytes base;
    TstAppendMrlEntry(base, {}, "B", 4, 1, 2, 3);
    base.U16(9).U8(1).U8(2);
    TstAppendText(base, std::nullopt);
    // The base class is loaded from an image of version 800 and must write the same bytes.
    EXPECT_EQ(WrittenOf(Load<KmrlFormat>(KmrlClassFormat, base, 800)), base.Bytes());

    // The template list's count is bounded by the image.
    Bytes damaged = WrittenOf(rows[1].made);
    // The stored count of the 16 template items, as the bytes 00 00 00 10.
    const Bytes list = BeBytes().U32(16).Bytes();
    // The search starts at byte 100 so that an equal pattern near the start of the image is not
    // taken for the count. Setting the first byte found to 0x7F turns 16 into 0x7F000010, more
    // items than the image can hold.
    const auto at = std::search(damaged.begin() + 100, damaged.end(), list.begin(), list.end());
    ASSERT_NE(at, damaged.end());
    *at = 0x7F;
    EXPECT_TRUE(Refuses(KmrlClassDrillFormat, damaged));
}

TEST_F(FormatsTest, ACopyTakesEverythingButFlagsCAndD)
{
    auto* source = Filled<KmrlPhotoFormat>("P");
    source->SetDescription("mine", false);
    // CloneInto returns a PkObject, so the cast also checks that the copy has the photo class.
    auto* copy = dynamic_cast<KmrlPhotoFormat*>(source->CloneInto(Target()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDatabase(), Target()->GetDatabase());
    EXPECT_STREQ(copy->Name().Text(), "P");
    EXPECT_STREQ(copy->Description().Text(), "mine");
    EXPECT_EQ(copy->Get().flagC, 0);
    EXPECT_EQ(copy->Get().flagD, 0);
    // With both flags cleared in the source too, the images must agree byte for byte, which shows
    // that the remaining stored members were copied.
    source->Get().flagC = 0;
    source->Get().flagD = 0;
    EXPECT_EQ(WrittenOf(copy), WrittenOf(source));

    auto* drill = Filled<KmrlDrillFormat>("D");
    auto* drillCopy = dynamic_cast<KmrlDrillFormat*>(drill->CloneInto(Target()));
    ASSERT_NE(drillCopy, nullptr);
    drill->Get().flagC = 0;
    drill->Get().flagD = 0;
    EXPECT_EQ(WrittenOf(drillCopy), WrittenOf(drill));
}

TEST_F(FormatsTest, DescriptionsAreConvertedToShiftJisOnlyFromAnotherDoubleByteSet)
{
    auto* format = Make<KmrlDrillFormat>("D");
    const char euc[] = {char(0xA4), char(0xA2), 0};   // HIRAGANA A in EUC-JP
    const char sjis[] = {char(0x82), char(0xA0), 0};
    KMbResetCodeSet(KMbCodeSetEuc);
    // With EUC current and conversion requested, A4 A2 becomes 82 A0. The same call with false
    // keeps the bytes as given.
    format->SetDescription(euc, true);
    EXPECT_STREQ(format->Description().Text(), sjis);
    format->SetDescription(euc, false);
    EXPECT_STREQ(format->Description().Text(), euc);
    KMbResetCodeSet(KMbCodeSetSjis);
    // Under Shift-JIS the text is taken to be in the target set already, so even these EUC bytes
    // stay unchanged.
    format->SetDescription(euc, true);
    EXPECT_STREQ(format->Description().Text(), euc);
    // Ends the code set chosen above, so that it does not carry over into later tests.
    KMbResetCodeSet();
    // A null description stays null even when conversion is requested, and does not become an
    // empty string.
    format->SetDescription(nullptr, true);
    EXPECT_EQ(format->Description().Text(), nullptr);
}
