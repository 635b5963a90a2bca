// Stored geometry value records: the packed vertex form byte for byte on its worked examples, the fixed
// record sizes, random round trips of every record kind (read back equal, written again byte-identical),
// and the refusal of packed words and counts that the image cannot back.
#include "layout_test_support.h"

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_pat_records.h"
#include "model/layout/klay_poly_records.h"
#include "model/layout/klay_vertex_packing.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_thrm_rnd_land.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// Checks the stored forms of geometry records at two levels. Pack and Unpack drive the vertex
// packing directly on word vectors, while the other tests go through the record writers and
// readers, using the base fixture's Written, ReadFrom and Refuses on whole byte images. Most round
// trips compare twice: the fields read back, then the bytes of a second write, so that a field
// with no comparison of its own still shows up as a changed byte. Damaged input is built by hand,
// word by word, and must be refused. The random tests draw from fixed seeds, and their number of
// rounds comes from SweepCases.
class GeoRecordTest : public LayoutMemoryTest {};

// Builds a plain point record. 0x08000000 is the header that unpacking gives back for points held
// in runs, so records made here can be compared directly with the unpacked ones.
KpatVertex Point(std::int32_t x, std::int32_t y, std::int32_t w = 0)
{
    return {0x08000000, x, y, w};
}

// Packs one figure into a vector that starts empty, so the result holds the words of this figure
// and nothing else.
std::vector<std::uint32_t> Pack(const std::vector<KpatVertex>& records, KlayPackMode mode)
{
    std::vector<std::uint32_t> words;
    KlayPackVertices(records.data(), static_cast<int>(records.size()), words, mode);
    return words;
}

// Unpacks words as a reader finds them stored: big-endian, one byte past an aligned address (the image
// gives no alignment). The records, and their count or -1 for words refused.
int Unpack(const std::vector<std::uint32_t>& words, std::vector<KpatVertex>& records, KlayPackMode mode)
{
    // The single leading byte is what pushes the words off their alignment: they start at data() +
    // 1, so a reader that loaded whole words through a pointer would be caught here.
    std::vector<std::uint8_t> stored(1);
    for (const std::uint32_t word : words)
        for (const int shift : {24, 16, 8, 0})
            stored.push_back(std::uint8_t(word >> shift));
    // One record per word is enough room, because the densest packing is a record that takes a
    // single word. A smaller buffer could be overrun.
    records.assign(words.size(), KpatVertex{});
    const int count = KlayUnpackStoredWords(stored.data() + 1, words.size(), mode, records.data());
    // A refusal returns -1, which would turn into a huge size if it were cast directly. Clamping
    // it to 0 leaves an empty vector, while the caller still gets the -1.
    records.resize(std::size_t(std::max(count, 0)));
    return count;
}

// Sweeps run small by default; HBV_LAYOUT_SWEEP asks for more cases.
int SweepCases(int normal)
{
    // The variable can raise the number of cases but not lower it: with a normal of 40, "10" still
    // gives 40 and "500" gives 500. Text that is no number reads as 0 in atoi, so it gives the
    // normal count too.
    const char* asked = std::getenv("HBV_LAYOUT_SWEEP");
    return asked ? std::max(normal, std::atoi(asked)) : normal;
}

}  // namespace

TEST_F(GeoRecordTest, PackedFormsOfTheWorkedExamples)
{
    // Plain points of width 0 in an outline: one run header and 2n words.
    std::vector<KpatVertex> square = {Point(0, 0), Point(10, 0), Point(10, 10)};
    // The low 16 bits of the run header hold the count, here 3, and the bit 0x20000000 says that
    // the points carry no widths. That makes 1 + 2 * 3 = 7 words.
    EXPECT_EQ(Pack(square, KlayPackMode::Outline),
              (std::vector<std::uint32_t>{0x68000003, 0, 0, 10, 0, 10, 10}));
    // A path of equal nonzero widths: the first point with its width, the rest in a run without widths.
    std::vector<KpatVertex> track = {Point(0, 0, 7), Point(5, 0, 7), Point(5, 5, 7)};
    // The first header, 0x48000001, lacks the bit 0x20000000, so its point is followed by x, y and
    // the width 7. The second run has the bit and its points take over that 7. This costs 4 + 5 =
    // 9 words, against 10 for one header and three full points.
    EXPECT_EQ(Pack(track, KlayPackMode::Path),
              (std::vector<std::uint32_t>{0x48000001, 0, 0, 7, 0x68000002, 5, 0, 5, 5}));
    // An outline arc whose start repeats the last arc x and y (0, 0 at the start), whose end has its
    // start's y, whose radius repeats the last radius (0) and whose widths are 0: four words.
    std::vector<KpatVertex> arc = {{0x00010001, 123, 456, 0}, {0x00030000, 0, 0, 0}, {0x00050000, 99, 0, 0}};
    // Five bits are added to the arc's own header 0x00010001, one for each thing left out: start
    // x, start y, end y, radius and the widths. What remains is the centre (123, 456) and the end
    // x 99, so the twelve words of the three records shrink to four.
    EXPECT_EQ(Pack(arc, KlayPackMode::Outline),
              (std::vector<std::uint32_t>{0x00010001u | 0x20000000 | 0x2000 | 0x20000 | 0x40000 | 0x100000, 123, 456, 99}));
}

TEST_F(GeoRecordTest, LongRunsSplitAt65535Points)
{
    // One point more than the 16-bit count of a run header can hold, so the packer has to open a
    // second run.
    std::vector<KpatVertex> points(65536, Point(1, 2));
    const std::vector<std::uint32_t> words = Pack(points, KlayPackMode::Outline);
    // A header and 65535 points of two words, then a header and one point: 1 + 131070 + 1 + 2 =
    // 131074 words.
    ASSERT_EQ(words.size(), 1 + 2 * 65535 + 1 + 2u);
    EXPECT_EQ(words[0], 0x68000000u + 65535);
    // The second header follows straight after the last word of the first run, at index 131071,
    // and counts the single point left over.
    EXPECT_EQ(words[1 + 2 * 65535], 0x68000001u);
    std::vector<KpatVertex> back;
    EXPECT_EQ(Unpack(words, back, KlayPackMode::Outline), 65536);
    // The split must not show in the result: both runs unpack into one unbroken sequence of
    // points.
    EXPECT_EQ(back, points);
}

TEST_F(GeoRecordTest, UnpackingRestoresExactArcHeadersAndKeepsCentreDirectionBits)
{
    // The low bits differ in all three headers (5, 6 and 4), so the checks below can tell which of
    // them survive packing. The three widths differ too, which keeps them from being left out as
    // repeats.
    const std::vector<KpatVertex> arc = {{0x00010005, 1 << 30, 0, 50}, {0x00030006, 10, 20, 3}, {0x00050004, 30, 20, 4}};
    for (KlayPackMode mode : {KlayPackMode::Outline, KlayPackMode::Path}) {
        const std::vector<std::uint32_t> words = Pack(arc, mode);
        std::vector<KpatVertex> back;
        ASSERT_EQ(Unpack(words, back, mode), 3);
        EXPECT_EQ(back[0], arc[0]);
        // The low bits of the start and end headers are not stored. Unpacking rebuilds both
        // headers from the place in the arc, so 0x00030006 returns as 0x00030000 and 0x00050004 as
        // 0x00050000, whereas the centre above keeps its 5.
        EXPECT_EQ(back[1], (KpatVertex{0x00030000, 10, 20, 3}));
        EXPECT_EQ(back[2], (KpatVertex{0x00050000, 30, 20, 4}));
    }
}

TEST_F(GeoRecordTest, DamagedPackedWordsAreRefused)
{
    // Each case breaks one rule. The run cut short, for example, announces two points without
    // widths, which need four words, and has three. The arc has no bit set for anything left out,
    // so it needs all the values of its three records, and three words do not cover them.
    const struct {
        const char* what;
        std::vector<std::uint32_t> words;
    } cases[] = {
        {"run of 0 points", {0x48000000}},
        {"run count beyond 65535", {0x48000000 | 0x10000000, 1, 2, 3}},
        {"run cut short", {0x68000002, 1, 2, 3}},
        {"arc cut short", {0x00010000, 1, 2, 3}},
        {"other record cut short", {0x00000000, 1}},
    };
    for (const auto& c : cases) {
        std::vector<KpatVertex> back;
        // The expected -1 is the refusal itself. A partial count would mean that the records ahead
        // of the damage had been accepted.
        EXPECT_EQ(Unpack(c.words, back, KlayPackMode::Outline), -1) << c.what;
    }
}

// A figure too long to be held in memory whole at its read (thousands of records, widths all different so
// no word is left out) reads back the same as a short one.
TEST_F(GeoRecordTest, LongPackedFiguresReadBackWhole)
{
    // The widths run from 1 to 3000, none of them zero or repeated, so each point has to store its
    // own.
    std::vector<KpatVertex> path;
    for (int i = 0; i < 3000; ++i)
        path.push_back(Point(i, -i, i + 1));
    KpatPolyline polyline;
    // The records are handed over as one array, and the 1 returned is checked first: a figure that
    // did not take them would make the comparison below meaningless.
    ASSERT_EQ(polyline.AssignRecords(path.data(), int(path.size())), 1);
    KpatPolyline back;
    ReadFrom(Written([&](PkArchive& a) { KlayWritePolyline(a, polyline); }), [&](PkArchive& a) { KlayReadPolyline(a, back); });
    EXPECT_EQ(std::vector<KpatVertex>(back.Records(), back.Records() + back.Capacity()), path);
    // The same records go through the polygon's own writer and reader, which are separate
    // functions from those of the polyline.
    KpatPolygon polygon;
    ASSERT_EQ(polygon.AssignRecords(path.data(), int(path.size())), 1);
    KpatPolygon polygonBack;
    ReadFrom(Written([&](PkArchive& a) { KlayWritePolygon(a, polygon); }), [&](PkArchive& a) { KlayReadPolygon(a, polygonBack); });
    EXPECT_EQ(std::vector<KpatVertex>(polygonBack.Records(), polygonBack.Records() + polygonBack.Capacity()), path);
}

// The densest packing gives a record per word (a fillet repeating the last place and width): figures of
// such words fill the reader's records exactly, on either side of the size it unpacks on its stack, and a
// last group cut short there is refused rather than written past the records' room.
TEST_F(GeoRecordTest, OneWordRecordsFillTheReadersRoomExactly)
{
    constexpr std::uint32_t kBareFillet = 0x200E0000;   // fillet bit with x, y and width all left out
    // Builds a polyline image by hand: three dashes, the word count, the flags and then the packed
    // words. All words but the last are bare fillets, so a test can choose how the figure ends
    // without moving anything before it.
    const auto stored = [](std::uint32_t wordCount, std::uint32_t lastWord) {
        BeBytes bytes;
        bytes.I32(0).I32(0).I32(0).U32(wordCount).U16(0);
        // Comparing i + 1 with the count, rather than i with the count minus 1, keeps the unsigned
        // arithmetic from wrapping if the count is 0.
        for (std::uint32_t i = 0; i + 1 < wordCount; ++i)
            bytes.U32(kBareFillet);
        return bytes.U32(lastWord).Bytes();
    };
    // 63, 64 and 65 sit closely around one size and 200 lies well beyond it, so both ways of
    // holding the records are run, together with the edge between them.
    for (const std::uint32_t wordCount : {63u, 64u, 65u, 200u}) {
        KpatPolyline back;
        ReadFrom(stored(wordCount, kBareFillet), [&](PkArchive& a) { KlayReadPolyline(a, back); });
        ASSERT_EQ(back.Capacity(), int(wordCount));
        // Nothing comes before the first fillet, so the place and width it repeats are still 0,
        // and each later one repeats those zeros. Every word therefore becomes the fillet header
        // with three zeros.
        for (int i = 0; i < back.Capacity(); ++i)
            ASSERT_EQ(back.Records()[i], (KpatVertex{0x00080000, 0, 0, 0})) << wordCount << ' ' << i;
        KpatPolyline scratch;
        // With 64 words, 63 fillets have filled 63 of the 64 records when the last word asks for
        // two more points, which would make 65. Their four coordinate words are absent as well.
        EXPECT_TRUE(Refuses(stored(wordCount, 0x68000002), [&](PkArchive& a) { KlayReadPolyline(a, scratch); }))
            << wordCount;   // a run of two points in its last word only
    }
}

// The fixed fields of a packed polyline (three dashes, W, flags) read the same whether the image holds all
// of them or ends among them. The polyline follows `lead` bytes in an image of 24 bytes (the payload of the
// smallest block): behind 6 it fits and reads, behind more it runs past the image and is refused.
TEST_F(GeoRecordTest, PolylineRunningPastItsImageIsRefused)
{
    // The fixed fields take 4 * 4 + 2 = 18 bytes, so in an image of 24 bytes they fit behind at
    // most 6 others.
    const Bytes fixed = BeBytes().I32(7).I32(-8).I32(9).I32(0).U16(0x1234);
    // The resize cuts off whatever runs past 24 bytes, or pads with zeros if the fields end
    // sooner. Behind 7 bytes, the last byte of the flags is lost.
    const auto image = [&](std::size_t lead) {
        Bytes bytes(lead, 0);
        bytes.insert(bytes.end(), fixed.begin(), fixed.end());
        bytes.resize(24);
        return bytes;
    };
    // The returned reader holds the polyline by reference, so the polyline has to outlive the call
    // that runs the reader. The lead is copied.
    const auto readBehind = [](std::size_t lead, KpatPolyline& back) {
        return [lead, &back](PkArchive& a) {
            // The buffer has the size of the whole image, so it can take any of the leads used
            // below, the largest being 22.
            std::uint8_t skipped[24];
            a.Read(skipped, lead);
            KlayReadPolyline(a, back);
        };
    };
    // The cut falls in a different field each time: 7 leaves one byte of the flags, 12 leaves just
    // the three dashes, 17 ends inside the second dash and 22 inside the first.
    for (std::size_t lead : {7u, 12u, 17u, 22u}) {
        KpatPolyline back;
        EXPECT_TRUE(Refuses(image(lead), readBehind(lead, back))) << lead;
    }
    KpatPolyline back;
    // Here the last byte of the flags is also the last byte of the image. Reading right up to the
    // end has to be accepted.
    ReadFrom(image(6), readBehind(6, back));
    EXPECT_EQ(back.dash1, 7);
    EXPECT_EQ(back.dash2, -8);
    EXPECT_EQ(back.dash3, 9);
    EXPECT_EQ(back.flags, 0x1234);
    // W is 0, so no packed words follow and the polyline has no records.
    EXPECT_EQ(back.Capacity(), 0);
}

TEST_F(GeoRecordTest, FixedRecordSizes)
{
    KgeoRectangle rectangle({1, 2}, 30, 40, 0.5);
    KgeoOval oval({1, 2}, 30, 40, 0.5);
    KgeoVectorText text;
    text.characterWidth = 5;
    // The sizes follow from the fields. A rectangle has four 4-byte integers, 4 bytes of padding
    // and an 8-byte angle, 28 in all. A circle has three integers, a donut adds the inner one, and
    // an oblong has two points and a width.
    const struct {
        const char* record;
        std::function<void(PkArchive&)> write;
        std::size_t size;
    } cases[] = {
        {"rectangle", [&](PkArchive& a) { KlayWriteRectangle(a, rectangle); }, 28},
        {"oval", [&](PkArchive& a) { KlayWriteOval(a, oval); }, 28},
        {"text attributes", [&](PkArchive& a) { KlayWriteTextAttr(a, text); }, 52},
        {"text without string", [&](PkArchive& a) { KlayWriteText(a, text); }, 52 + 4 + 4},
        {"circle", [&](PkArchive& a) { KlayWriteCircle(a, KgeoCircle({1, 2}, 3)); }, 12},
        {"donut", [&](PkArchive& a) { KlayWriteDonut(a, KgeoDonut({1, 2}, 3, 1)); }, 16},
        {"oblong", [&](PkArchive& a) { KlayWriteOblong(a, KgeoOblong({1, 2}, {3, 4}, 5)); }, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write).size(), c.size) << c.record;
    // The rectangle's padding sits between the height and the angle, written as zeros.
    const Bytes bytes = Written([&](PkArchive& a) { KlayWriteRectangle(a, rectangle); });
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), (Bytes{0, 0, 0, 0}));
}

TEST_F(GeoRecordTest, TextStringsAndAttributeBytesRoundTrip)
{
    // The fields get values other than their neighbours', and the ones not compared by name below,
    // such as the angle, the origin and the font number, are covered by the byte comparison of the
    // second write.
    KgeoVectorText text;
    text.SetString("R12");
    text.angle = 1.25;
    text.origin = {-7, 9};
    text.mirrorFlags = 2;
    text.reserved[1] = 0x5A;
    text.fontNumber = 3;
    const Bytes bytes = Written([&](PkArchive& a) { KlayWriteText(a, text); });
    // Pins the place of reserved[1] in the stored record, byte 42. The round trip alone would not
    // notice if the writer and the reader both moved it.
    EXPECT_EQ(bytes[36 + 5 + 1], 0x5A);
    KgeoVectorText back;
    ReadFrom(bytes, [&](PkArchive& a) { KlayReadText(a, back); });
    EXPECT_STREQ(back.String(), "R12");
    EXPECT_EQ(back.reserved[1], 0x5A);
    EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteText(a, back); }), bytes);
    KgeoVectorText empty;
    // The target still holds "R12" from the read above. Reading a text without a string into it
    // has to clear the old string, not leave it standing.
    ReadFrom(Written([&](PkArchive& a) { KlayWriteText(a, empty); }), [&](PkArchive& a) { KlayReadText(a, back); });
    EXPECT_EQ(back.String(), nullptr);
}

// Random records of every kind, written, read back equal and written again byte for byte.
TEST_F(GeoRecordTest, RandomRoundTripsOfEveryRecordKind)
{
    // The fixed seed gives the same cases on each run of a build, so a failing round can be
    // repeated.
    std::mt19937 random(15);
    // Yields a signed value centred on zero: 20 bits give -524288 to 524287, 4 bits give -8 to 7.
    // The bits must stay below 32, since shifting a 32-bit one by 32 is undefined.
    auto value = [&](int bits = 20) { return std::int32_t(random() % (1u << bits)) - (1 << (bits - 1)); };
    // Makes up to 11 groups of records, an arc counting as one group of three. The fillet of case
    // 4 is drawn for paths alone.
    auto records = [&](bool path) {
        std::vector<KpatVertex> out;
        const int n = int(random() % 12);
        for (int i = 0; i < n; ++i) {
            switch (random() % (path ? 5 : 4)) {
            case 0: out.push_back(Point(value(), value(), random() % 2 ? 0 : value(8))); break;
            case 1: out.push_back({0x08800000, value(), value(), value(8)}); break;
            // The three records of an arc are pushed together, as they pack into one group. Start
            // and end have no low header bits, because unpacking returns those as zero and the
            // comparison would fail; the centre may have any of 0 to 7.
            case 2:
                out.push_back({std::int32_t(0x00010000 | (random() % 8)), value(31), value(31), value(12)});
                out.push_back({0x00030000, value(), value(), random() % 2 ? 0 : value(6)});
                // At this moment back() is the arc's start, so in half of the arcs the end repeats
                // the start's x and the packer can leave it out.
                out.push_back({0x00050000, random() % 2 ? out.back().x : value(), value(), 0});
                break;
            // With coordinates from -8 to 7 and a width that is 0 two times out of three,
            // neighbouring points often agree, which exercises runs and left-out widths.
            case 3: out.push_back(Point(value(4), value(4), random() % 3 ? 0 : 5)); break;
            case 4: out.push_back({0x00080001, value(8), value(8), value(8)}); break;
            }
        }
        out.resize(out.size() + random() % 3);   // empty slots at the end of the array
        return out;
    };
    for (int round = 0; round < SweepCases(40); ++round) {
        const std::vector<KpatVertex> path = records(true);
        KpatPolyline polyline;
        // Inserting at Capacity() appends, so empty slots at the end are passed on like any other
        // record and must come back from the image too.
        for (const KpatVertex& r : path)
            polyline.InsertVertex(r, polyline.Capacity());
        polyline.flags = std::uint16_t(random());
        polyline.dash2 = value();
        KpatPolyline polylineBack;
        const Bytes polylineBytes = Written([&](PkArchive& a) { KlayWritePolyline(a, polyline); });
        ReadFrom(polylineBytes, [&](PkArchive& a) { KlayReadPolyline(a, polylineBack); });
        ASSERT_EQ(std::vector<KpatVertex>(polylineBack.Records(), polylineBack.Records() + polylineBack.Capacity()), path);
        EXPECT_EQ(polylineBack.flags, polyline.flags);
        EXPECT_EQ(Written([&](PkArchive& a) { KlayWritePolyline(a, polylineBack); }), polylineBytes);

        const std::vector<KpatVertex> outline = records(false);
        KpatPolygon polygon;
        // As with the polyline, each record goes in at the current end, so the order and the empty
        // slots match the source array.
        for (const KpatVertex& r : outline)
            polygon.InsertRecord(r, polygon.Capacity());
        polygon.penWidth = value();
        polygon.flags = 0x10;
        KpatPolygon polygonBack;
        const Bytes polygonBytes = Written([&](PkArchive& a) { KlayWritePolygon(a, polygon); });
        ReadFrom(polygonBytes, [&](PkArchive& a) { KlayReadPolygon(a, polygonBack); });
        ASSERT_EQ(std::vector<KpatVertex>(polygonBack.Records(), polygonBack.Records() + polygonBack.Capacity()), outline);
        EXPECT_EQ(polygonBack.flags, 0x10);
        EXPECT_EQ(Written([&](PkArchive& a) { KlayWritePolygon(a, polygonBack); }), polygonBytes);

        KgeoRectangle rectangle({value(), value()}, value(), value(), double(value()) / 1000);
        KgeoRectangle rectangleBack;
        const Bytes rectangleBytes = Written([&](PkArchive& a) { KlayWriteRectangle(a, rectangle); });
        ReadFrom(rectangleBytes, [&](PkArchive& a) { KlayReadRectangle(a, rectangleBack); });
        EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteRectangle(a, rectangleBack); }), rectangleBytes);
        // An exact comparison of doubles is right here: the angle is stored in its full 8 bytes
        // and no rounding takes place.
        EXPECT_EQ(rectangleBack.angle, rectangle.angle);

        KgeoBox box(value(), value(), value(), value());
        KgeoDonut donut({value(), value()}, value(), value());
        KgeoOblong oblong({value(), value()}, {value(), value()}, value());
        KgeoDot dot({value(), value()});
        KgeoCircle circle({value(), value()}, value());
        KgeoVectorText text;
        // Zero to five copies of one capital letter. The empty label is drawn on purpose, as a
        // text may then come back without a string.
        const std::string label(std::size_t(random() % 6), char('A' + random() % 26));
        text.SetString(label.c_str());
        text.characterWidth = value();
        text.angle = double(value()) / 1000;
        text.alignment = std::uint8_t(random());
        text.reserved[2] = std::uint8_t(random());
        text.margin2 = value();
        text.wideFontNumber = std::uint16_t(random());
        KgeoBox boxBack;
        KgeoDonut donutBack;
        KgeoOblong oblongBack;
        KgeoDot dotBack;
        KgeoCircle circleBack;
        KgeoVectorText textBack;
        // Writes six records one after another into a single image. With nothing between them, a
        // reader that takes a byte too many or too few upsets all the records behind its own.
        auto writeAll = [&](const KgeoBox& b, const KgeoDonut& d, const KgeoOblong& o, const KgeoDot& p,
                            const KgeoCircle& c, const KgeoVectorText& t) {
            return Written([&](PkArchive& a) {
                KlayWriteBox(a, b);
                KlayWriteDonut(a, d);
                KlayWriteOblong(a, o);
                KlayWriteDot(a, p);
                KlayWriteCircle(a, c);
                KlayWriteText(a, t);
            });
        };
        const Bytes plain = writeAll(box, donut, oblong, dot, circle, text);
        // The reads have to follow the order of the writes in writeAll, since nothing in these
        // records says which kind comes next.
        ReadFrom(plain, [&](PkArchive& a) {
            KlayReadBox(a, boxBack);
            KlayReadDonut(a, donutBack);
            KlayReadOblong(a, oblongBack);
            KlayReadDot(a, dotBack);
            KlayReadCircle(a, circleBack);
            KlayReadText(a, textBack);
        });
        EXPECT_EQ(boxBack.Rep().x2, box.Rep().x2);
        EXPECT_EQ(donutBack.inner, donut.inner);
        EXPECT_EQ(oblongBack.end, oblong.end);
        EXPECT_EQ(dotBack.position, dot.position);
        EXPECT_EQ(circleBack.radius, circle.radius);
        // An empty label may read back as a null string, and building a std::string from null is
        // undefined, so null is mapped to the empty string first.
        EXPECT_EQ(textBack.String() ? std::string(textBack.String()) : std::string(), label);
        EXPECT_EQ(textBack.reserved[2], text.reserved[2]);
        EXPECT_EQ(writeAll(boxBack, donutBack, oblongBack, dotBack, circleBack, textBack), plain);
    }
}

TEST_F(GeoRecordTest, OldPlainRecordsReadAndCountsBeyondTheImageAreRefused)
{
    KpatPolyline old;
    // The old form has three dashes, a 16-bit count of records, the flags and then whole records
    // of four words: header, x, y and width. Nothing is packed or left out.
    ReadFrom(BeBytes().I32(1).I32(2).I32(3).U16(1).U16(0x21).U32(0x08000000).I32(5).I32(6).I32(7),
             [&](PkArchive& a) { KlayReadPolylineOld(a, old); });
    ASSERT_EQ(old.Capacity(), 1);
    EXPECT_EQ(old.Records()[0], Point(5, 6, 7));
    EXPECT_EQ(old.flags, 0x21);
    KpatPolyline none;
    ReadFrom(BeBytes().I32(0).I32(0).I32(0).U16(0).U16(0), [&](PkArchive& a) { KlayReadPolylineOld(a, none); });
    EXPECT_EQ(none.Capacity(), 0);

    KpatPolyline scratch;
    // Three records need 48 bytes, but the image ends after the first header word.
    EXPECT_TRUE(Refuses(BeBytes().I32(0).I32(0).I32(0).U16(3).U16(0).U32(0x08000000),
                        [&](PkArchive& a) { KlayReadPolylineOld(a, scratch); }));
    KpatPolygon polygon;
    // 0x40000000 words are 2^32 bytes, a product that wraps to 0 in 32 bits. A check of the count
    // against the image has to refuse it all the same.
    EXPECT_TRUE(Refuses(BeBytes().I32(0).U32(0x40000000).U16(0).U32(0x68000001),
                        [&](PkArchive& a) { KlayReadPolygon(a, polygon); }));
    // Here the count of 2 words is honest and both are present. The fault lies inside them: a run
    // of two points needs four words after its header and finds one.
    EXPECT_TRUE(Refuses(BeBytes().I32(0).U32(2).U16(0).U32(0x68000002).U32(1),
                        [&](PkArchive& a) { KlayReadPolygon(a, polygon); }));
}

// The records of the pattern figures, with random values: read back and written again byte for byte.
TEST_F(GeoRecordTest, RandomRoundTripsOfThePatternRecords)
{
    std::mt19937 random(16);
    auto value = [&](int bits = 20) { return std::int32_t(random() % (1u << bits)) - (1 << (bits - 1)); };
    // Gives a box with its corners in order. value(10) + 512 lies between 0 and 1023, so each side
    // is 1 to 1024 long and never empty. The first corner is drawn into variables because the
    // second is measured from it.
    auto box = [&] {
        const std::int32_t x = value();
        const std::int32_t y = value();
        return KgeoBox(x, y, x + 1 + value(10) + 512, y + 1 + value(10) + 512);
    };
    for (int round = 0; round < SweepCases(20); ++round) {
        KpatRectangle rectangle(KgeoRectangle({value(), value()}, value(), value(), double(value()) / 997));
        rectangle.penWidth = value();
        rectangle.paintWidth = value();
        rectangle.paintDirection = {value(31), value(31)};
        KpatSquareHole hole({value(), value()}, KgeoEVector(value(31), value(31)), value(), value(), value());
        KpatThrmRndLand land;
        land.centre = {value(), value()};
        land.radius = value();
        land.inner = value();
        land.spokeAngle = std::int16_t(random() % 8);
        land.spokeCount = std::int16_t(random() % 9);
        land.spokeWidth = value();
        KpatSurface surface(box());
        surface.paintWidth = value();
        surface.paintWord = value();
        // Adds none, one or two windows, so surfaces without windows are covered as well.
        for (int w = int(random() % 3); w > 0; --w)
            surface.AddNewWindow(box());
        surface.flags = 0x4010;
        std::uint8_t bitmap[3] = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
        KpatMeshGrid grid;
        grid.origin = {value(), value()};
        // value(8) + 128 lies between 0 and 255, which keeps the pitch between 100 and 355 and so
        // never zero or negative.
        grid.pitch = 100 + value(8) + 128;
        // The grid points at the local array above, which therefore has to outlive its use in this
        // round. Three bytes at one byte per row make three rows.
        grid.bitmap = bitmap;
        grid.bitmapSize = grid.bitmapBlockSize = 3;
        grid.bytesPerRow = 1;
        grid.holeShape = KpatMeshDia;
        grid.arrangement = KpatMeshFivePoints;
        grid.rotationCentre = {value(), value()};
        grid.meshAngle = double(value()) / 1000;
        // Odd rounds carry a name and even rounds none, so both stored forms occur. The cast drops
        // the const of a string literal, which must not be written to or freed through the grid.
        grid.name = const_cast<char*>(round % 2 ? "grid" : nullptr);
        KpatMeshPlane plane(surface, grid);
        KpatMeshPattern pattern;
        pattern.grid = grid;
        plane.AddPattern(pattern);
        pattern.grid = KpatMeshGrid();   // the arrays were borrowed

        const Bytes bytes = Written([&](PkArchive& a) {
            KlayWriteBoardRect(a, rectangle);
            KlayWriteSquareHole(a, hole);
            KlayWriteThermalLand(a, land);
            KlayWriteSurface(a, surface);
            KlayWriteMeshPlane(a, plane);
        });
        // The 28 bytes of the plain rectangle plus the pen width, the paint width and the two
        // words of the paint direction: 28 + 4 + 4 + 8 = 44.
        EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteBoardRect(a, rectangle); }).size(), 44u);
        KpatRectangle rectangleBack;
        KpatSquareHole holeBack;
        KpatThrmRndLand landBack;
        KpatSurface surfaceBack;
        KpatMeshPlane planeBack;
        // All five figures share one image, so they are read in the order written and each reader
        // has to stop exactly where the next record begins.
        ReadFrom(bytes, [&](PkArchive& a) {
            KlayReadBoardRect(a, rectangleBack);
            KlayReadSquareHole(a, holeBack);
            KlayReadThermalLand(a, landBack);
            KlayReadSurface(a, surfaceBack);
            KlayReadMeshPlane(a, planeBack);
        });
        EXPECT_EQ(surfaceBack.WindowCount(), surface.WindowCount());
        EXPECT_EQ(surfaceBack.flags, 0x4010);
        EXPECT_EQ(planeBack.PatternCount(), 1);
        EXPECT_EQ(landBack.spokeCount, land.spokeCount);
        // This comparison covers what is not checked by name above, such as the bitmap, the grid's
        // name and the windows' outlines.
        EXPECT_EQ(Written([&](PkArchive& a) {
                      KlayWriteBoardRect(a, rectangleBack);
                      KlayWriteSquareHole(a, holeBack);
                      KlayWriteThermalLand(a, landBack);
                      KlayWriteSurface(a, surfaceBack);
                      KlayWriteMeshPlane(a, planeBack);
                  }),
                  bytes);
    }
}

TEST_F(GeoRecordTest, MeshPlanesWithoutRotationCentreTakeTheirReferencePoint)
{
    // The grid is left as constructed, with no rotation centre given. The surface's box is chosen
    // so that its middle differs in x and y.
    KpatMeshPlane plane(KpatSurface(KgeoBox(0, 0, 1000, 2000)), KpatMeshGrid());
    KpatMeshPlane back;
    ReadFrom(Written([&](PkArchive& a) { KlayWriteMeshPlane(a, plane); }), [&](PkArchive& a) { KlayReadMeshPlane(a, back); });
    // The middle of the box from (0, 0) to (1000, 2000), so the point read back comes from the
    // surface and not from the grid.
    EXPECT_EQ(back.grid.rotationCentre, (KgeoPoint{500, 1000}));
    // The outline has no packed words and the fields behind it are complete, but the last word,
    // 0x7FFFFFFF, is a count with nothing behind it.
    EXPECT_TRUE(Refuses(BeBytes().I32(0).U32(0).U16(0).I32(0).I32(0).I32(0).I32(0).U32(0x7FFFFFFF),
                        [&](PkArchive& a) { KpatSurface s; KlayReadSurface(a, s); }));
}
