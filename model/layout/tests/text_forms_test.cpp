// The stored text forms and small stored records of the layout model, byte for byte, and the refusal of
// texts and counts that the image cannot back.
#include "layout_test_support.h"

#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_point_pair_table.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_store_string.h"

#include <cstring>
#include <string>

namespace {

// Checks how texts and small records are stored, against bytes spelled out by hand and not against
// a second run of the same code. Objects are written into an archive and the image compared, or an
// image is built by hand and read back. Null, empty and overlong texts get cases of their own,
// because the forms differ in what they count and in whether they keep null apart from empty.
// Lengths and counts larger than the image must be refused.
class TextFormTest : public LayoutMemoryTest {};

}  // namespace

TEST_F(TextFormTest, FourTextFormsKeepTheirBytes)
{
    KlayString null;
    KlayString empty;
    // Assigning "" is what sets this string apart from the null one above: it is stored as length
    // 1 and a zero byte, the null one as length 0.
    empty.AssignText("");
    KlayString five;
    five.AssignText("abcde");
    PkString store("abc", m_database.Heap());
    PkString storeEmpty(m_database.Heap());
    KlayPropList props;
    props.SetText(5, "ab", false);

    // The layout and store strings count the closing zero in a two-byte length, so "abc" has
    // length 4. Property texts and record strings store no zero and count the characters alone,
    // the record string in four bytes. An empty store string has length 0, where an empty layout
    // string has length 1.
    const struct {
        const char* form;
        std::function<void(PkArchive&)> write;
        Bytes expected;
    } cases[] = {
        {"store string", [&](PkArchive& a) { KlayWriteStoreString(a, store); }, {0, 4, 'a', 'b', 'c', 0}},
        {"empty store string", [&](PkArchive& a) { KlayWriteStoreString(a, storeEmpty); }, {0, 0}},
        {"null layout string", [&](PkArchive& a) { KparaWriteString(a, null); }, {0, 0}},
        {"empty layout string", [&](PkArchive& a) { KparaWriteString(a, empty); }, {0, 1, 0}},
        {"layout string", [&](PkArchive& a) { KparaWriteString(a, five); }, {0, 6, 'a', 'b', 'c', 'd', 'e', 0}},
        {"property text", [&](PkArchive& a) { props.Write(a); }, {0, 1, 0, 5, 1, 0, 0, 2, 'a', 'b'}},
        {"record string", [&](PkArchive& a) { KlayWriteRecordString(a, "abc"); }, {0, 0, 0, 3, 'a', 'b', 'c'}},
        {"empty record string", [&](PkArchive& a) { KlayWriteRecordString(a, ""); }, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.form;
    props.Release();
}

TEST_F(TextFormTest, TextsReadBackAsWritten)
{
    KlayString null;
    KlayString empty;
    char* record = nullptr;
    // Starts as a non-null value that is never followed, so the null checked below must come from
    // the read.
    char* noRecord = reinterpret_cast<char*>(1);
    // Four texts in a row: a null member, an empty member, the record "xyz" and an empty record. A
    // read that took too many or too few bytes would spoil the ones after it.
    ReadFrom(BeBytes().U16(0).U16(1).U8(0).U32(3).Raw({'x', 'y', 'z'}).U32(0), [&](PkArchive& a) {
        KparaReadString(a, null);
        KparaReadString(a, empty);
        record = KlayReadRecordString(a);
        noRecord = KlayReadRecordString(a);
    });
    EXPECT_TRUE(null.IsNull());
    ASSERT_FALSE(empty.IsNull());   // "" is a one-byte text, not a null member
    EXPECT_STREQ(empty.Text(), "");
    // The image holds no zero after "xyz", so the reader has to add it.
    EXPECT_STREQ(record, "xyz");
    // Record strings do not keep empty apart from null: length 0 reads back as null.
    EXPECT_EQ(noRecord, nullptr);
    EXPECT_EQ(empty.Heap(), m_database.Heap());
}

TEST_F(TextFormTest, OverlongMemberTextIsCutAndStillEndsWithItsZero)
{
    KlayString longText;
    longText.AssignText(std::string(70000, 'q').c_str());
    const Bytes bytes = Written([&](PkArchive& a) { KparaWriteString(a, longText); });
    // The two-byte length reaches 65535 at most, and that includes the zero, so 65534 of the 70000
    // characters are kept.
    ASSERT_EQ(bytes.size(), 2u + 0xFFFF);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes.back(), 0);
    KlayString back;
    ReadFrom(bytes, [&](PkArchive& a) { KparaReadString(a, back); });
    EXPECT_EQ(std::strlen(back.Text()), 0xFFFEu);
}

TEST_F(TextFormTest, TextsAndCountsTheImageCannotBackAreRefused)
{
    // An image can be read up to the end of its block, a little beyond its last byte, so the counts below
    // reach well past that. Members are read into locals: a refused read leaves its scratch database, and
    // its heap, behind.
    const auto readMember = [](PkArchive& a) { KlayString member; KparaReadString(a, member); };
    // Shared by the two property cases and checked after the loop, so entries left behind by
    // either refusal would show.
    KlayPropList props;
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(PkArchive&)> read;
    } cases[] = {
        {"string member without its zero", {0, 2, 'a', 'b'}, readMember},
        {"string member longer than the image", {1, 0, 'a', 0}, readMember},
        {"store string without its zero", {0, 2, 'a', 'b'},
         [&](PkArchive& a) { PkString s; KlayReadStoreString(a, s); }},
        {"record string longer than the image", {0, 0, 1, 0, 'a'}, [&](PkArchive& a) { KlayReadRecordString(a); }},
        {"property count beyond the image", {0, 200, 0, 1, 2, 0, 0, 0, 0, 7}, [&](PkArchive& a) { props.Read(a); }},
        {"property text beyond the image", {0, 1, 0, 1, 1, 0, 1, 0, 'a'}, [&](PkArchive& a) { props.Read(a); }},
        {"string table count beyond the image", BeBytes().U32(1000).U16(0).U32(0),
         [&](PkArchive& a) { KlayStringTbl table(a); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses(c.bytes, c.read)) << c.what;
    EXPECT_EQ(props.First(), nullptr);   // a refused list keeps no half-read entries
}

TEST_F(TextFormTest, StoreStringsReadBackOnTheDatabaseHeap)
{
    PkString abc("abc", m_database.Heap());
    PkString empty(m_database.Heap());
    PkArchive written(&m_database, 0, PkArchive::kNoImage, PkArchive::kWriteMode);
    KlayWriteStoreString(written, abc);
    KlayWriteStoreString(written, empty);
    // Flushed before the image position is taken, since the second archive reads the image from
    // that position.
    written.Flush();
    PkArchive back(&m_database, 0, written.ImagePosition(), PkArchive::kReadMode);
    // The second string starts with a text of its own, so ending up as the shared empty text
    // proves that the read replaced it.
    PkString first, second("x", nullptr);
    KlayReadStoreString(back, first);
    KlayReadStoreString(back, second);
    EXPECT_STREQ(first.Text(), "abc");
    EXPECT_EQ(first.Heap(), m_database.Heap());
    EXPECT_TRUE(second.IsShared());   // an empty text reads back as the shared empty text
}

TEST_F(TextFormTest, EmptyPropertyListIsTwoZeroBytes)
{
    // The two bytes are the entry count; nothing follows when it is 0.
    KlayPropList empty;
    EXPECT_EQ(Written([&](PkArchive& a) { empty.Write(a); }), (Bytes{0, 0}));
}

TEST_F(TextFormTest, RecordSizes)
{
    KlayPropList props;
    props.SetValue(31, -2);
    // The key -1 is stored in two bytes as 0xFFFF, and the empty text as length 0 with no zero
    // byte.
    props.SetText(-1, "", false);
    auto* table = Make<KlayStringTbl>();
    auto* status = Make<KlayDBStatus>(false);
    auto* header = Make<KlayHeader>(KlayKindPanel, KlayFormatVersion, 0, "");
    KlayPointPairTable pairs;
    // The four numbers are the last four words of the expected image, in the order given here.
    pairs.InitOne(1, 2, 3, 4, nullptr);
    const struct {
        const char* record;
        std::function<void(PkArchive&)> write;
        Bytes expected;
    } cases[] = {
        {"value and empty text entries", [&](PkArchive& a) { props.Write(a); },
         BeBytes().U16(2).U16(31).U8(2).U8(0).I32(-2).U16(0xFFFF).U8(1).U8(0).U16(0)},
        {"string table of no strings", [&](PkArchive& a) { table->Write(a); }, BeBytes().U32(0).U32(0)},
        {"stamp never touched", [&](PkArchive& a) { status->Write(a); }, BeBytes().U32(0).I32(-1).I32(-1)},
        {"header", [&](PkArchive& a) { header->Write(a); },
         BeBytes().U16(0).I32(7).I32(0).I32(1201).U8(0).U8(0).U16(0)},
        {"point pair table of one entry", [&](PkArchive& a) { pairs.Write(a); },
         BeBytes().U16(0).U32(0).U32(1).U32(1).U32(1).U32(2).U32(3).U32(4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.record;
    // The pair table and the property list are locals whose contents are given back by hand once
    // the images have been compared.
    pairs.Free();
    props.Release();
}
