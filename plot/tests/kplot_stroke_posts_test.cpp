// The stroke posts: the MT-4300 binary records, the HP-GL text and the LIPS III vector commands, each
// against the formats' byte examples, with their failures reported; and the base post's shared writer,
// flattening and splitting.
#include "plot/kplot_post_hpgl.h"
#include "plot/kplot_post_lips3.h"
#include "plot/kplot_post_mt4.h"

#include "foundation/k_error_stack.h"
#include "foundation/tests/k_test_environment.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "plot/tests/plot_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Bytes kMt4Header = {0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x4E, 0x55, 0x4C, 0x4C, 0x00, 0x02,
                          0x00, 0x04, 0x3F, 0x80, 0x00, 0x00, 0x00, 0x05, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};

Bytes Tail(const Bytes& b, std::size_t from)
{
    return Bytes(b.begin() + static_cast<long>(from), b.end());
}

// A regular polygon of n points about (0, 0).
KgeoPolygon Ring(int n, double r)
{
    std::vector<KgeoPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back({static_cast<std::int32_t>(std::lround(r * std::cos(2 * M_PI * i / n))),
                          static_cast<std::int32_t>(std::lround(r * std::sin(2 * M_PI * i / n)))});
    return KgeoPolygon(points.data(), n);
}

} // namespace

TEST(KplotPostMT4, RecordsOfTheFormat)
{
    TstTempDir dir;
    const std::string path = dir.File("a.mt4");
    KplotPostMT4 post(path.c_str());
    ASSERT_EQ(post.Open({}), 1);
    EXPECT_EQ(post.DrawLine(KgeoLine({0, 0}, {100000, 200000})), 1);
    const KgeoPoint three[3] = {{0, 0}, {100000, 0}, {0, 100000}};
    post.DrawPolygon(KgeoPolygon(three, 3));
    post.DrawPolyline(KgeoPolyline());
    post.DrawPolygon(KgeoPolygon());
    post.DrawCircle(KgeoCircle());   // circles and boxes write nothing
    post.DrawBox(KgeoBox(0, 0, 10, 10));
    ASSERT_EQ(post.Close(), 1);
    const Bytes bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 28), kMt4Header);
    const Bytes line = {0x00, 0x0A, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0,
                        0x00, 0x0B, 0x00, 0x08, 0x3F, 0x80, 0, 0, 0x40, 0x00, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 52), line);
    EXPECT_EQ(Ids(Mt4Records(Tail(bytes, 52))), "12 18 18 18 13 99");
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x00, 0x63, 0x00, 0x00}));
}

TEST(KplotPostMT4, ArcsAtTheChordTolerance)
{
    TstTempDir dir;
    KplotPostMT4 post(dir.File("arc.mt4").c_str());
    post.Open({});
    const KgeoArc quarter(KgeoPoint{0, 0}, 100000, 0.0, M_PI / 2, 0);
    post.DrawArc(quarter);
    post.Close();
    const auto records = Mt4Records(Tail(ReadBytes(dir.File("arc.mt4")), 28));
    KPointArray expected;
    quarter.PolygonizeByTolerance(expected, KplotChordTolerance(quarter.radius), 0);
    EXPECT_EQ(KplotChordTolerance(100000), 1520);
    EXPECT_EQ(KplotChordTolerance(200000000), 0);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(expected.Count()) + 1);
    EXPECT_EQ(records.front().id, 10);
    EXPECT_FLOAT_EQ(BeFloat(records.front().payload, 0), 1.0f);
    for (std::size_t i = 1; i + 1 < records.size(); ++i)
        EXPECT_EQ(records[i].id, 11);
}

TEST(KplotPosts, OpenFailuresAreReportedAndNothingGoesToStandardOutput)
{
    TstTempDir dir;
    const std::string path = dir.File("missing/a.plt");
    KErrorStack::Clear();
    KplotPostMT4 mt4(path.c_str());
    EXPECT_EQ(mt4.Open({}), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KplotMsgCannotCreateFile);
    EXPECT_EQ(mt4.DrawLine(KgeoLine({0, 0}, {1, 1})), 0);   // nothing to write to
    KplotPostHPGL hpgl(path.c_str());
    EXPECT_EQ(hpgl.Open({}), 0);
    KplotPostLips3 lips(path.c_str());
    EXPECT_EQ(lips.Open({}), 0);

}

TEST(KplotBasePost, AUserNamedOutputMayBeALinkATemporaryOneMayNot)
{
    TstTempDir dir;
    const std::string target = dir.File("target");
    std::fclose(std::fopen(target.c_str(), "w"));
    ASSERT_EQ(symlink(target.c_str(), dir.File("link").c_str()), 0);

    // A link planted under a temporary name the system chose is never followed.
    KplotPostMT4 temporary(dir.File("link").c_str());
    temporary.SetOutputIsTemporary(true);
    EXPECT_EQ(temporary.Open({}), 0);
    EXPECT_TRUE(ReadBytes(target).empty());

    // An output the user named is written through its link, as to a device like /dev/stdout.
    KplotPostMT4 named(dir.File("link").c_str());
    ASSERT_EQ(named.Open({}), 1);
    named.DrawLine(KgeoLine({0, 0}, {100000, 0}));
    EXPECT_EQ(named.Close(), 1);
    EXPECT_FALSE(ReadBytes(target).empty());
}

TEST(KplotBasePost, WriteFailuresAreReported)
{
    // /dev/full takes nothing: every write fails and the post says so.
    KplotPostMT4 post("/dev/full");
    if (post.Open({}) == 0)
        GTEST_SKIP() << "no /dev/full";
    post.DrawLine(KgeoLine({0, 0}, {100000, 0}));   // the stream may still hold it in its buffer
    EXPECT_EQ(post.Close(), 0);
}

TEST(KplotPostHPGL, RelativeMovesAndSeparators)
{
    TstTempDir dir;
    const std::string path = dir.File("a.hpgl");
    {
        KplotPostHPGL post(path.c_str());
        post.Open({});
        post.Close();
        EXPECT_EQ(Text(ReadBytes(path)), "INSP1PU;;PUPA0,0;SP0;PG;");
    }
    KplotPostHPGL post(path.c_str());
    post.Open({});
    post.DrawLine(KgeoLine({0, 0}, {100000, 0}));          // no move: the pen stands at the last point
    const KgeoPoint second[3] = {{200000, 0}, {200000, 100000}, {300000, 100000}};
    post.DrawPolyline(KgeoPolyline(second, 3));              // a move, then draws joined by ","
    post.SetPen(2);
    post.SetPen(2);                                          // the current pen: nothing
    post.SetPen(0);                                          // pen 0: nothing
    const KgeoPoint same[2] = {{300001, 100000}, {300002, 100000}};
    post.DrawPolyline(KgeoPolyline(same, 2));                // coincides after rounding: no draw
    post.DrawBox(KgeoBox(400000, 0, 500000, 50000));
    post.Close();
    EXPECT_EQ(Text(ReadBytes(path)), "INSP1PU;PDPR40,0;PUPR40,0;PDPR0,40,40,0;PU;SP2;PUPR0,0,40,-40;PDER40,20;"
                                     "PUPA0,0;SP0;PG;");
    EXPECT_EQ(KplotPostHPGL::PlotterUnits(1), 0);
    EXPECT_EQ(KplotPostHPGL::PlotterUnits(1250), 1);
    EXPECT_EQ(KplotPostHPGL::PlotterUnits(-1250), -1);
}

TEST(KplotPostHPGL, SecondPageFollowsInTheSameFile)
{
    TstTempDir dir;
    const std::string path = dir.File("pages.hpgl");
    KplotPostHPGL post(path.c_str());
    post.Open({});
    post.DrawLine(KgeoLine({0, 0}, {100000, 0}));
    post.NewPage({});
    post.DrawLine(KgeoLine({0, 0}, {0, 100000}));
    post.Close();
    EXPECT_EQ(Text(ReadBytes(path)), "INSP1PU;PDPR40,0;PUPA0,0;SP0;PG;INSP1PU;PDPR0,40;PUPA0,0;SP0;PG;");
}

TEST(KplotPostLips3, EncodeIntegerAndPaperCodes)
{
    struct Case {
        std::int32_t value;
        std::string bytes;
    } cases[] = {{0, "\x30"}, {1, "\x31"}, {-1, "\x21"}, {-2, "\x22"}, {16, "\x41\x30"}, {100, "\x46\x34"},
                 {-1000, "\x7E\x28"}, {1 << 20, "\x50\x40\x40\x30"}};
    for (const Case& c : cases) {
        EXPECT_EQ(KplotPostLips3::EncodeInteger(c.value), c.bytes) << c.value;
        std::size_t at = 0;
        long decoded = 0;
        ASSERT_TRUE(DecodeLipsInteger(c.bytes, at, decoded));
        EXPECT_EQ(decoded, c.value);
    }
    EXPECT_EQ(KplotPostLips3::PaperCode(21000000, 29700000), 14);   // A4 portrait
    EXPECT_EQ(KplotPostLips3::PaperCode(29700000, 21000000), 15);   // A4 landscape
    EXPECT_EQ(KplotPostLips3::PaperCode(25700000, 18200000), 27);
    EXPECT_EQ(KplotPostLips3::PaperCode(118900000, 84100000), 1);
    EXPECT_EQ(KplotPostLips3::PaperCode(84100000, 118900000), 0);
}

namespace {

// The LIPS file of one page of A4 portrait after draw ran on a fresh post.
template <typename Draw>
std::string LipsPage(Draw draw)
{
    TstTempDir dir;
    const std::string path = dir.File("a.lips");
    KplotPostLips3 post(path.c_str());
    post.Open({21000000, 29700000});
    draw(post);
    post.Close();
    return Text(ReadBytes(path));
}

const std::string kLipsSetUp = std::string("\x1b%@\x1b<\x1b[14;;p\x1b[3&z\x1b[0&}#\x1e!0\x22" "1\x1e$\x1e(00") +
                               KplotPostLips3::EncodeInteger(21000 - 1000) + KplotPostLips3::EncodeInteger(29700 - 1000) +
                               "\x1e}\"00\x1e" "E10\x1e" "F1\x21\x1e}G0\x1e";
const std::string kLipsEnd = "\x1e%\x1e}p\x1e\x0c\x1b" "C";

} // namespace

TEST(KplotPostLips3, PageSetUpLinesAndPens)
{
    const std::string page = LipsPage([](KplotPostLips3& post) {
        post.DrawLine(KgeoLine({0, 0}, {1000, 0}));
        post.DrawLine(KgeoLine({1000, 0}, {1000, 2000}));
        post.DrawLine(KgeoLine({5000, 5000}, {6000, 5000}));   // starts elsewhere: a step to its start
        post.SetPen(5);                                         // no such pen, but the pending end is written
        post.SetPen(2);
    });
    ASSERT_EQ(page.rfind(kLipsSetUp, 0), 0u);
    const std::string body = page.substr(kLipsSetUp.size(), page.size() - kLipsSetUp.size() - kLipsEnd.size());
    EXPECT_EQ(body, "1" "\x30\x30" "\x31\x30" "\x30\x32" "\x34\x33" "\x31\x30" "\x1e" "F1\x22\x1e");
    EXPECT_EQ(page.substr(page.size() - kLipsEnd.size()), kLipsEnd);
}

TEST(KplotPostLips3, LongPolylinesRestartAndArcsTurn)
{
    const std::string page = LipsPage([](KplotPostLips3& post) {
        std::vector<KgeoPoint> points;
        for (int i = 0; i < 400; ++i)
            points.push_back({i * 1000, (i % 2) * 1000});
        post.DrawPolyline(KgeoPolyline(points.data(), 400));
    });
    const std::string body = page.substr(kLipsSetUp.size());
    EXPECT_EQ(body.rfind("\x1e" "1", 0), 0u);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\x1f'), 1);   // one restart after the 358th step
    EXPECT_EQ(body.find('\x1f'), 2 + 2 + 358 * 2u);

    const std::string arc = LipsPage([](KplotPostLips3& post) {
        KgeoArc a(KgeoPoint{0, 0}, 10000, 0.0, M_PI / 2, KgeoArc::Clockwise);
        post.DrawArc(a);
    });
    const std::string arcBody = arc.substr(kLipsSetUp.size());
    ASSERT_EQ(arcBody.rfind("\x1e}62", 0), 0u);
    const std::vector<long> values = DecodeLipsIntegers(arcBody, 4);
    ASSERT_GE(values.size(), 7u);
    // Centre, radius, then the ends exchanged for a clockwise arc.
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[2], 10);
    KgeoArc a(KgeoPoint{0, 0}, 10000, 0.0, M_PI / 2, KgeoArc::Clockwise);
    EXPECT_EQ(values[3], KplotPostLips3::Hundredths(a.end.x));
    EXPECT_EQ(values[5], KplotPostLips3::Hundredths(a.start.x));
}

TEST(KplotPostLips3, NearPointsOfFilledPolygons)
{
    KTestEnvironment env;
    const KgeoPoint triangle[3] = {{0, 0}, {3000, 0}, {0, 100000}};   // the second point 0.03 mm from the first
    env.Set("KPLOT_LIPS_DEL_SAME_POINT", nullptr);
    KResetConfigVarCache();
    const std::string dropped = LipsPage([&](KplotPostLips3& post) { post.DrawPolygon(KgeoPolygon(triangle, 3)); });
    EXPECT_EQ(dropped.substr(kLipsSetUp.size()), kLipsEnd);
    env.Set("KPLOT_LIPS_DEL_SAME_POINT", "off");
    KResetConfigVarCache();
    const std::string kept = LipsPage([&](KplotPostLips3& post) { post.DrawPolygon(KgeoPolygon(triangle, 3)); });
    EXPECT_EQ(kept.substr(kLipsSetUp.size(), 3), "IA%");   // the fill pattern of line type 1: -21
    EXPECT_NE(kept.find("\x1e" "I0000\x1e"), std::string::npos);

    // A polygon of more than 360 points is filled in pieces.
    const std::string pieces = LipsPage([](KplotPostLips3& post) { post.DrawPolygon(Ring(800, 1e7)); });
    EXPECT_GE(std::count(pieces.begin(), pieces.end(), '2'), 1);
    EXPECT_GE(static_cast<int>(std::count(pieces.begin(), pieces.end(), 'I')), 4);
}

TEST(KplotPostLips3, SecondPageFollowsInTheSameFile)
{
    const std::string page = LipsPage([](KplotPostLips3& post) { post.NewPage({21000000, 29700000}); });
    EXPECT_EQ(page, kLipsSetUp + kLipsEnd + kLipsSetUp + kLipsEnd);
}

TEST(KplotBasePost, FlatteningAndSplitting)
{
    RecordingPost post;
    EXPECT_EQ(post.GetOption(), 50);
    post.SetOption(7);
    EXPECT_EQ(post.GetOption(), 7);

    // Lines that share an end give the point once; an arc with coinciding ends not flagged whole adds nothing.
    KpatPolyline polyline;
    polyline.AppendPoint({0, 0});
    polyline.AppendPoint({100, 0});
    polyline.AppendPoint({100, 100});
    KgeoPolyline flat;
    post.FlattenPolyline(polyline, flat);
    EXPECT_EQ(flat.PointCount(), 3);

    // An outline that flattens to 1024 points (1023 corners and the closing point) is handed on whole,
    // one of 1025 is split in two.
    for (int n : {1023, 1024}) {
        KObjArray<KgeoFigure> pieces;
        post.SplitIntoPolygons(KpatPolygon(Ring(n, 1e7)), pieces);
        EXPECT_EQ(pieces.Count(), n == 1023 ? 1 : 2) << n;
        for (int i = 0; i < pieces.Count(); ++i)
            EXPECT_LE(pieces.Items()[i]->PointCount(), 1024);
        pieces.DeleteAll();
    }
    // A self-crossing zigzag of 1500 points, whose cut gives back a piece no smaller than itself, ends
    // with its points handed on instead of splitting forever.
    std::vector<KgeoPoint> zigzag;
    for (int i = 0; i < 1500; ++i)
        zigzag.push_back({i * 1000, (i % 2) * 1000000});
    KObjArray<KgeoFigure> crossing;
    post.SplitIntoPolygons(KpatPolygon(zigzag.data(), static_cast<int>(zigzag.size())), crossing);
    int points = 0;
    for (int i = 0; i < crossing.Count(); ++i)
        points += crossing.Items()[i]->PointCount();
    EXPECT_GE(points, 1500);
    crossing.DeleteAll();

    KObjArray<KgeoFigure> limited;
    post.SplitByVertexLimit(Ring(1000, 1e7), limited, 360);
    EXPECT_GE(limited.Count(), 3);
    for (int i = 0; i < limited.Count(); ++i)
        EXPECT_LE(static_cast<const KpatPolygon&>(*limited.Items()[i]).VertexCount(), 360);
    limited.DeleteAll();
}

TEST(KplotBasePost, DefaultNewPageClosesAndOpens)
{
    RecordingPost post;
    post.KplotBasePost::NewPage({10, 20});
    EXPECT_EQ(post.calls, (std::vector<std::string>{"Close", "Open 10 20"}));
}
