// The MT6400 binary plot file: its framing, header and trailer, the attribute records, the point lists
// split past 1023 points, and the records of board shapes, texts and dimensions, read back record by record
// and compared with the format's tables.
#include "plot/kplot_post_mt6.h"

#include "foundation/tests/k_test_environment.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "plot/kplot_bytes.h"
#include "plot/tests/plot_support.h"

#include <gtest/gtest.h>

namespace {

// The records of a page that draw wrote between Open and Close.
template <typename Draw>
std::vector<PlotRecord> Page(Draw draw)
{
    TstTempDir dir;
    const std::string path = dir.File("a.mt6");
    KplotPostMT6 post(path.c_str());
    // The page is 210 by 297 mm, at 100000 units to the millimetre.
    EXPECT_EQ(post.Open({21000000, 29700000}), 1);
    draw(post);
    EXPECT_EQ(post.Close(), 1);
    std::vector<PlotRecord> records = Mt6Records(ReadBytes(path));
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void
    // and this one returns the records.
    EXPECT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().id, 1);
    EXPECT_EQ(records[1].id, 50);
    EXPECT_EQ(records.back().id, 999);
    // Drops the two opening records (1 and 50) and the trailer 999, so a test's id list and
    // indexes cover just what its draw callback wrote.
    return std::vector<PlotRecord>(records.begin() + 2, records.end() - 1);
}

// n points on the line y = 2x, where x is the point's index. Reading the x of a record's first
// point therefore tells which point of the list it is.
std::vector<KgeoPoint> Points(int n)
{
    std::vector<KgeoPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back({i, i * 2});
    return points;
}

// A square surface of four vertices with its lower-left corner at (at, at); the first corner is
// not repeated at the end.
KpatSurface Square(std::int32_t size, std::int32_t at = 0)
{
    const KgeoPoint corners[4] = {{at, at}, {at + size, at}, {at + size, at + size}, {at, at + size}};
    return KpatSurface(corners, 4);
}

} // namespace

TEST(KplotPostMT6, HeaderSettingsAndTrailer)
{
    TstTempDir dir;
    const std::string path = dir.File("empty.mt6");
    KplotPostMT6 post(path.c_str());
    post.Open({21000000, 29700000});
    // Even an empty window at the origin must give a record 10, as the id list below expects.
    post.SetDataWindow(KgeoBox(0, 0, 0, 0));
    post.Close();
    const Bytes bytes = ReadBytes(path);
    const auto records = Mt6Records(bytes);
    EXPECT_EQ(Ids(records), "1 50 10 999");
    EXPECT_EQ(records[0].payload.size(), 12u);
    EXPECT_EQ(records[0].Int(0), 1);
    EXPECT_EQ(records[0].Int(2), 29700000);
    // Record 50 with the default settings: 15 degrees, the six lengths, no flags.
    ASSERT_EQ(records[1].payload.size(), 32u);
    EXPECT_FLOAT_EQ(BeFloat(records[1].payload, 0), 15.0f);
    // Indexed by the word's place in the payload. Word 0 is the angle, a float checked above, so
    // its entry here is a filler and the loop starts at 1.
    const std::int32_t lengths[8] = {0, 100000, 20000, 10000, 50000, 50000, 0, 0};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(records[1].Int(i), lengths[i]) << i;
    // 0x03E7 is 999: the file must end with the trailer's id, high byte first, and four zero
    // bytes.
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{0, 0, 0x03, 0xE7, 0, 0, 0, 0}));

    // Four settings switched on must fill the four low bits of the last word (byte 28, word 7): 1
    // + 2 + 4 + 8 = 15. That word is 0 with the defaults above. A textOutline of 5 checks a value
    // other than 1.
    KpatDimSettings flagged;
    flagged.textFrame = 1;
    flagged.textOutline = 5;
    flagged.mode = 1;
    flagged.frameOnlyWithTolerance = 1;
    KplotBytes settings;
    KplotPostMT6::DimensionSettings(flagged, settings);
    EXPECT_EQ(Be32(Bytes(settings.Data().begin(), settings.Data().end()), 28), 15u);
}

TEST(KplotPostMT6, AttributesAndFillCodes)
{
    const auto records = Page([](KplotPostMT6& post) {
        EXPECT_EQ(post.SetPen(0), 0);       // nothing for a pen below 1
        EXPECT_EQ(post.SetLineType(0), 0);
        post.SetHatchWidth(500);
        post.SetHatchAngle(45);
        post.SetCrossHatchAngle(135);
        post.SetFillPattern(1004);
        post.SetFillPattern(7);
        post.SetPenWidth(30);
        post.SetFillPattern(1003);
        post.PutStringPair("abcd", "efghijk");
        post.SetScale(0.5f);
    });
    EXPECT_EQ(Ids(records), "23 24 23 23 25 60 14");
    EXPECT_EQ(records[0].Int(0), 2);
    // The angle given to SetCrossHatchAngle is the third word of the page's one record 24, so the
    // three hatch setters do not write a 24 each.
    EXPECT_EQ(records[1].Int(2), 135);
    EXPECT_EQ(records[2].Int(0), 1);
    EXPECT_EQ(records[3].Int(0), 6);
    EXPECT_EQ(records[4].Int(0), 30);
    // The two strings have 4 + 7 = 11 characters; the other four bytes are the record's own.
    EXPECT_EQ(records[5].payload.size(), 15u);
    EXPECT_FLOAT_EQ(BeFloat(records[6].payload, 0), 0.5f);
}

TEST(KplotPostMT6, PointListsSplitPast1023Points)
{
    // The first record takes up to 1023 points and a later one up to 1024, its first being the
    // previous record's last. For 2047 points: indexes 0 to 1022, then 1022 to 2045, then 2045 and
    // 2046, hence 1023, 1024, 2. A single point makes no line and gives no record.
    struct Case {
        int points;
        std::vector<int> counts;
    } cases[] = {{1, {}}, {2, {2}}, {1024, {1023, 2}}, {2046, {1023, 1024}}, {2047, {1023, 1024, 2}}};
    for (const Case& c : cases) {
        const std::vector<KgeoPoint> points = Points(c.points);
        const auto records = Page([&](KplotPostMT6& post) { post.DrawPolyline(KgeoPolyline(points.data(), c.points)); });
        ASSERT_EQ(records.size(), c.counts.size()) << c.points;
        int first = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].id, 4);
            EXPECT_EQ(records[i].Int(0), c.counts[i]);
            // A four-byte count, then two four-byte coordinates for each point.
            EXPECT_EQ(records[i].payload.size(), 4 + 8u * c.counts[i]);
            EXPECT_EQ(records[i].Int(1), first) << "each record after the first repeats the last point";
            // Neighbouring records share a point, so the next one starts at count - 1: after 1023
            // points, at index 1022.
            first += c.counts[i] - 1;
        }
    }
    const auto polygons = Page([](KplotPostMT6& post) {
        const std::vector<KgeoPoint> three = Points(3), four = Points(4);
        post.DrawPolygon(KgeoPolygon(three.data(), 3));
        post.DrawPolygon(KgeoPolygon(four.data(), 4));
        post.DrawBox(KgeoBox(0, 0, 10, 20));
    });
    // Three calls leave two records. The 36 bytes of the first fit a four-byte count and four
    // points of eight bytes.
    EXPECT_EQ(Ids(polygons), "21 4");
    EXPECT_EQ(polygons[0].payload.size(), 36u);
    EXPECT_EQ(polygons[1].Int(0), 4);   // four corners, no fifth point back to the first
}

TEST(KplotPostMT6, SurfacesListTheirWindowsLastFirst)
{
    KpatSurface surface = Square(1000000);
    surface.AddWindow(new KpatWindow(KgeoBox(100, 100, 200, 200)));
    surface.AddWindow(new KpatWindow(KgeoBox(300, 300, 400, 400)));
    const auto records = Page([&](KplotPostMT6& post) {
        post.WriteSurface(Square(1000));
        post.WriteSurface(surface);
    });
    ASSERT_EQ(Ids(records), "71 71");
    EXPECT_EQ(records[0].payload.size(), 20 + 16 * 4u);   // 4 outline vertices, no windows
    const PlotRecord& r = records[1];
    EXPECT_EQ(r.Int(0), 2);
    // Skips the 20 fixed bytes and the four 16-byte outline vertices, to byte 84, where the first
    // window starts with its vertex count.
    const std::size_t firstWindow = 20 + 16 * 4;
    EXPECT_EQ(Be32(r.payload, firstWindow), 4u);
    // Only the second box added has a coordinate of 400; a 100 or 200 here would mean the windows
    // were listed in the order they were added.
    EXPECT_EQ(static_cast<std::int32_t>(Be32(r.payload, firstWindow + 8 + 4)), 400);   // the window added last
}

TEST(KplotPostMT6, TextsThermalsAndMeshPlanes)
{
    KgeoVectorText text({100, 200}, "ABC", 1000, 2000, 100, 0, 0, 0, 0, 0, 0, 0, 3, 4);
    KpatThrmRndLand round;
    round.centre = {5, 6};
    round.radius = 1000;
    round.inner = 500;
    round.spokeAngle = 2;
    KpatMeshGrid grid;
    grid.pitch = 1000;
    grid.diameter = 300;
    grid.name = const_cast<char*>("mesh");
    KpatMeshPlane plane(Square(100000), grid);
    KpatMeshPattern pattern;
    pattern.grid.name = const_cast<char*>("ptrn");
    plane.AddPattern(pattern);
    // Cleared before the page is written, yet "ptrn" must still be in the record: the plane has to
    // keep the pattern's name independently of this local variable.
    pattern.grid.name = nullptr;
    const auto records = Page([&](KplotPostMT6& post) {
        post.WriteVectorText(text);
        post.WriteThermalLand(round);
        post.WriteMeshPlane(plane);
    });
    ASSERT_EQ(Ids(records), "74 46 72");
    EXPECT_EQ(records[0].payload.size(), 53u);
    EXPECT_EQ(Bytes(records[0].payload.end() - 3, records[0].payload.end()), (Bytes{0x41, 0x42, 0x43}));
    EXPECT_EQ(Be16(records[1].payload, 16), 90);
    const PlotRecord& mesh = records[2];
    const std::string payload(mesh.payload.begin(), mesh.payload.end());
    // A name follows its length in two bytes, high byte first. The explicit size 6 is needed
    // because the literal starts with a zero byte. A name starting with a hex digit would be
    // swallowed by the \x04 escape, so split the literal if you change it to one.
    EXPECT_NE(payload.find(std::string("\0\x04mesh", 6)), std::string::npos);
    EXPECT_NE(payload.find(std::string("\0\x04ptrn", 6)), std::string::npos);
    // 16 * 4 is the outline's vertices and the two single 4s are the characters of "mesh" and
    // "ptrn"; a change to either name changes the sum.
    EXPECT_EQ(mesh.payload.size(), 82 + 16 * 4u + 4 + 58 + 4);
}

TEST(KplotPostMT6, DimensionRecordLength)
{
    KpatLinearDimension dimension;
    // The strings are set through this pointer into the dimension, so they must be in place before
    // WriteDimension runs.
    KpatDimText* text = dimension.Text();
    ASSERT_NE(text, nullptr);
    text->main.SetString("abc1234");   // a header of 3 bytes and a value of 4
    text->headerLength = 3;
    text->tailer.SetString("tail5");
    text->tolerance.SetString("+0.1/-0.1");
    const auto records = Page([&](KplotPostMT6& post) { post.WriteDimension(dimension); });
    ASSERT_EQ(Ids(records), "52");
    // 21 is the characters of the three strings: 7 of "abc1234", 5 of "tail5" and 9 of
    // "+0.1/-0.1". The remaining 106 bytes do not depend on them.
    EXPECT_EQ(records[0].payload.size(), 21 + 106u);
}

TEST(KplotPostMT6, FontNamesAfterTheLocalRoot)
{
    KTestEnvironment env;
    env.Set("KLOCALROOT", "C:\\mt\\root");
    // Makes the new KLOCALROOT count even if an earlier test has already had the variable read and
    // cached.
    KResetConfigVarCache();
    const auto records = Page([](KplotPostMT6& post) {
        // The root is matched whichever way the slashes lean, and the names are stored without the
        // root and "/ksys", with forward slashes.
        EXPECT_EQ(post.WriteFontNames("C:/mt/root/ksys/font/eng/a.vec", "C:\\mt\\root\\ksys\\font\\jpn\\k.vec"), 1);
        // One path outside the root is enough to refuse the pair: the result is 0 and no second
        // record 26 appears.
        EXPECT_EQ(post.WriteFontNames("/elsewhere/a.vec", "C:/mt/root/ksys/b.vec"), 0);
    });
    ASSERT_EQ(Ids(records), "26");
    const std::string payload(records[0].payload.begin(), records[0].payload.end());
    // Four bytes come before each name. The first name has 15 characters, so the second starts at
    // 4 + 15 + 4 = 23 and runs to the end of the payload.
    EXPECT_EQ(payload.substr(4, 15), "/font/eng/a.vec");
    EXPECT_EQ(payload.substr(4 + 15 + 4), "/font/jpn/k.vec");
}
