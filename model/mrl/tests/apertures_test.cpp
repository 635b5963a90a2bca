// Apertures: the stored form of every class (new apertures with their defaults, and images read back at
// every version), the checked copy into another database with its messages 21220-21224, and the name check.
#include "mrl_test_support.h"

#include "model/mrl/kmrl_apertures.h"

namespace {

// Compares apertures with hand-built byte images: the common part comes from AptrPart, and each
// table row appends the members of its class. New objects are made with Make, stored ones are
// loaded from bytes, and copies are made with CloneInto into the database of Target(). WrittenOf
// turns the result back into bytes, so one comparison covers the type, the number, the name and
// the class members together. The copy test also reads the error stack, which it must clear before
// each copy because its expected messages are counted from empty.
class AperturesTest : public MrlTest {};

// The aperture part of an image: type, number, name.
BeBytes AptrPart(std::int16_t type, std::int16_t number, const TstText& name)
{
    BeBytes b;
    // The casts keep the 16-bit pattern of negative values, so number -2 is stored as 0xFFFE.
    b.U16(static_cast<std::uint16_t>(type)).U16(static_cast<std::uint16_t>(number));
    TstAppendText(b, name);
    return b;
}

}  // namespace

TEST_F(AperturesTest, NewAperturesHoldTheirTypeAndDefaults)
{
    // Three sizes, then the spoke count 4 and the angle 45. The copy test expects the same numbers
    // wherever a thermal's own value is refused.
    const BeBytes thermal = BeBytes().I32(100000).I32(90000).I32(20000).U16(4).U16(45);
    const struct {
        PkObject* made;
        std::int16_t type;
        // The bytes after the aperture part. The free shape's empty name is stored as length 1 and
        // one zero byte, because the length counts the terminator.
        Bytes members;
    } rows[] = {
        {Make<KmrlFlashRoundAptr>("A"), 0, BeBytes().I32(100000)},
        {Make<KmrlFlashSquareAptr>("A"), 1, BeBytes().I32(100000)},
        {Make<KmrlFlashRoundThermalAptr>("A"), 2, thermal},
        {Make<KmrlFlashSquareThermalAptr>("A"), 3, thermal},
        {Make<KmrlFlashDoughnutAptr>("A"), 4, BeBytes().I32(100000).I32(90000)},
        {Make<KmrlFlashFreeAptr>("A"), 5, BeBytes().U16(1).U8(0).U16(0).U8(0).U8(0)},
        {Make<KmrlFlashRectangleAptr>("A"), 6, BeBytes().I32(100000).I32(100000).U16(0).U8(0).U8(0)},
        {Make<KmrlStreamRoundAptr>("A"), 10, BeBytes().I32(100000)},
        {Make<KmrlStreamSquareAptr>("A"), 11, BeBytes().I32(100000)},
        {Make<KmrlPolygonRoundAptr>("A"), 20, BeBytes().I32(0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(WrittenOf(row.made), AptrPart(row.type, 0, "A").Raw(row.members).Bytes());
        // A new object counts as modified without any setter call.
        EXPECT_TRUE(IsModified(row.made));
    }
}

TEST_F(AperturesTest, EveryClassReadsBackByteForByteAtEveryVersion)
{
    // Reading applies no range checks: size -1 and angle 360 come back unchanged here, although a
    // copy refuses them.
    const struct {
        std::int32_t classId;
        Bytes bytes;
    } rows[] = {
        {KmrlClassAptr, AptrPart(7, -2, std::nullopt)},
        {KmrlClassFlashRoundAptr, AptrPart(0, 3, "r").I32(-1)},
        {KmrlClassFlashSquareAptr, AptrPart(1, 3, "").I32(5)},
        {KmrlClassFlashRoundThermalAptr, AptrPart(2, 1, "t").I32(1).I32(2).I32(3).U16(9).U16(0xFFFF)},
        {KmrlClassFlashSquareThermalAptr, AptrPart(3, 1, "t").I32(1).I32(2).I32(3).U16(0x8000).U16(360)},
        {KmrlClassFlashDoughnutAptr, AptrPart(4, 1, "d").I32(7).I32(8)},
        {KmrlClassFlashFreeAptr, AptrPart(5, 1, "f").U16(4).Raw({'a', 'b', 'c', 0}).U16(359).U8(0xAB).U8(0xCD)},
        {KmrlClassFlashRectangleAptr, AptrPart(6, 1, "q").I32(1).I32(2).U16(90).U8(1).U8(2)},
        {KmrlClassStreamRoundAptr, AptrPart(10, 1, "s").I32(0)},
        {KmrlClassStreamSquareAptr, AptrPart(11, 1, "s").I32(1)},
        {KmrlClassPolygonRoundAptr, AptrPart(20, 1, "p").I32(2)},
    };
    for (const auto& row : rows) {
        ExpectReadsBack(row.classId, row.bytes);
    }
}

TEST_F(AperturesTest, CopiesTakeWhatTheirChecksAccept)
{
    // Each row: a stored source, the members its copy in the other database writes, and the messages.
    const struct {
        const char* name;
        // The limits depend on the class: a round flash accepts diameter 0 but a square flash
        // refuses side 0, and 9 spokes post KmrlMsgBadSize on a round thermal but KmrlMsgBadRange
        // on a square one.
        std::int32_t classId;
        Bytes source;
        // A refused member takes the default of a new aperture and the others are kept. Sizes 5,
        // 0, 3 with 9 spokes and angle 360 become 5, 90000, 3, 4 and 45, with one message for each
        // of the three replaced values.
        Bytes copy;
        std::vector<std::int32_t> messages;   // newest last
    } rows[] = {
        {"round flash of diameter 0", KmrlClassFlashRoundAptr, AptrPart(0, 5, "R").I32(0), BeBytes().I32(0), {}},
        {"round flash of diameter -1", KmrlClassFlashRoundAptr, AptrPart(0, 5, "R").I32(-1), BeBytes().I32(100000),
         {KmrlMsgBadSize}},
        {"square flash of side 0", KmrlClassFlashSquareAptr, AptrPart(1, 5, "S").I32(0), BeBytes().I32(100000),
         {KmrlMsgBadSize}},
        {"round thermal of 9 spokes", KmrlClassFlashRoundThermalAptr,
         AptrPart(2, 5, "T").I32(5).I32(4).I32(3).U16(9).U16(359), BeBytes().I32(5).I32(4).I32(3).U16(4).U16(359),
         {KmrlMsgBadSize}},
        {"square thermal of 9 spokes, angle 360", KmrlClassFlashSquareThermalAptr,
         AptrPart(3, 5, "T").I32(5).I32(0).I32(3).U16(9).U16(360),
         BeBytes().I32(5).I32(90000).I32(3).U16(4).U16(45), {KmrlMsgBadSize, KmrlMsgBadRange, KmrlMsgBadAngle}},
        {"square thermal of 0 spokes", KmrlClassFlashSquareThermalAptr,
         AptrPart(3, 5, "T").I32(5).I32(4).I32(3).U16(0).U16(0), BeBytes().I32(5).I32(4).I32(3).U16(4).U16(0),
         {KmrlMsgBadRange}},
        {"doughnut of inner size above outer", KmrlClassFlashDoughnutAptr, AptrPart(4, 5, "D").I32(5).I32(9),
         BeBytes().I32(5).I32(9), {}},
        {"free shape: name as it is, flags not copied, angle -1", KmrlClassFlashFreeAptr,
         AptrPart(5, 5, "F").U16(3).Raw({0xE0, 0x80, 0}).U16(0xFFFF).U8(7).U8(8),
         BeBytes().U16(3).Raw({0xE0, 0x80, 0}).U16(0).U8(0).U8(0), {KmrlMsgBadAngle}},
        {"rectangle of height 0, angle 359", KmrlClassFlashRectangleAptr,
         AptrPart(6, 5, "Q").I32(1).I32(0).U16(359).U8(7).U8(8), BeBytes().I32(1).I32(100000).U16(359).U8(0).U8(0),
         {KmrlMsgBadSize}},
        {"stream square of side -5", KmrlClassStreamSquareAptr, AptrPart(11, 5, "L").I32(-5), BeBytes().I32(100000),
         {KmrlMsgBadSize}},
        {"polygon round", KmrlClassPolygonRoundAptr, AptrPart(20, 5, "P").I32(300), BeBytes().I32(300), {}},
        {"a name that is not printable", KmrlClassStreamRoundAptr, AptrPart(10, 5, "A~").I32(1), BeBytes().I32(1),
         {KmrlMsgNotPrintable}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* source = Load<KmrlAptr>(row.classId, row.source);
        ASSERT_NE(source, nullptr);
        // Drops whatever loading may have posted, so that the count below covers the copy alone.
        KErrorStack::Clear();
        PkObject* copy = source->CloneInto(Target());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetDatabase(), Target()->GetDatabase());
        EXPECT_EQ(copy->GetClassId(), row.classId);
        EXPECT_TRUE(IsModified(copy));
        // The front of the list is enough to look at, because the row with the unprintable name
        // expects that message alone.
        const bool printable = row.messages.empty() || row.messages.front() != KmrlMsgNotPrintable;
        // A refused name is stored as an empty text, while the number 5 is still copied.
        const Bytes head = AptrPart(source->Type(), 5, printable ? source->Name().Text() : "").Bytes();
        EXPECT_EQ(WrittenOf(copy), BeBytes().Raw(head).Raw(row.copy).Bytes());
        // Top() is the index of the newest message and -1 on an empty stack, hence the + 1. The
        // assertion guards the indexing in the loop.
        ASSERT_EQ(KErrorStack::Top() + 1, int(row.messages.size()));
        for (std::size_t k = 0; k < row.messages.size(); ++k) {
            // Code(0) is the newest message, while the row lists the oldest first. With three
            // messages, k = 0 reads Code(2).
            EXPECT_EQ(Code(int(row.messages.size() - 1 - k)), row.messages[k]);
            EXPECT_EQ(Severity(int(k)), KSeverityError);
        }
    }
}

TEST_F(AperturesTest, ANameWithAByteFrom128OnIsRefused)
{
    // The cast is needed because 0x80 does not fit a signed char, and a braced initializer rejects
    // narrowing.
    const char name[] = {'A', char(0x80), 0};
    // The refused name does not stop the construction: the object exists with an empty name and
    // its usual type and size.
    auto* aperture = Make<KmrlFlashRoundAptr>(name);
    EXPECT_EQ(Code(), KmrlMsgNotPrintable);
    EXPECT_EQ(Severity(), KSeverityError);
    EXPECT_STREQ(aperture->Name().Text(), "");
    EXPECT_EQ(aperture->Type(), 0);
    EXPECT_EQ(aperture->Get().size, 100000);
}
