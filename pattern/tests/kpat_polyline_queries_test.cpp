// The wide body of board polylines (containment, distances, widths) checked against GEOS buffers of their
// centre lines, and polylines clipped at a box.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "pattern/tests/geos_oracle.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

int OracleCases(int small)
{
    const char* n = std::getenv("HBV_ORACLE_CASES");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : small;
}

KpatPolyline Wide(const std::vector<KgeoPoint>& points, std::int32_t width, int endStyle = 0)
{
    KpatPolyline line(points.data(), static_cast<int>(points.size()));
    line.SetWidth(width, -1);
    line.SetFlagNibble1(endStyle);
    return line;
}

TEST_F(PatternTest, WideLineBodyByEndStyle)
{
    // Half of 201 is 100 (truncated): a point 100 off the centre line is inside, 101 is not.
    const KpatPolyline round = Wide({{0, 0}, {1000, 0}}, 201);
    EXPECT_EQ(round.ContainsPoint({500, 100}), 1);
    EXPECT_EQ(round.ContainsPoint({500, 101}), 0);
    EXPECT_EQ(round.ContainsPoint({1090, 90}), 0);   // beyond the round end
    const KpatPolyline square = Wide({{0, 0}, {1000, 0}}, 201, 1);
    EXPECT_EQ(square.ContainsPoint({1090, 90}), 1);   // within the square end
    const KpatPolyline diagonal = Wide({{0, 0}, {1000, 1000}}, 201, 1);
    EXPECT_EQ(diagonal.ContainsPoint({1080, 1080}), 0);   // a diagonal keeps its round ends
    EXPECT_EQ(round.DistanceToPoint({500, 300}), 200);
    EXPECT_EQ(round.DistanceToPoint({500, 50}), 0);
    EXPECT_EQ(KpatPolyline().DistanceToPoint({0, 0}), KgeoNoDistance);
    EXPECT_EQ(KpatWidePolylineDistanceToArc(round, KgeoArc({500, 1000}, 300, 0.0, 2 * kPi, KgeoArc::WholeCircle)), 600);
}

// The union of the boxes the wide walk hands out, element by element (all corners 0x7fffffff for none).
KgeoBoxRep WalkedBox(const KpatPolyline& polyline)
{
    KgeoBoxRep box{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    bool seeded = false;
    for (KpatWideVertexItr it(polyline); it.IsValid(); it.Next()) {
        KgeoBoxRep element;
        it.Current()->BoundingBox(&element);
        if (seeded)
            box.Include(element);
        else
            box = element;
        seeded = true;
    }
    return box;
}

TEST_F(PatternTest, BoundingBoxIsTheUnionOfTheWideElements)
{
    // A piece takes the width of the point it starts at: the last point's width (1000) draws nothing.
    const std::vector<KpatVertex> points = {Point(0, 0, 10), Point(100, 0, 30), Point(100, 50, 1000)};
    KgeoBoxRep box;
    EXPECT_EQ(*KpatPolyline(points.data(), 3).BoundingBox(&box), (KgeoBoxRep{-5, -15, 115, 65}));
    const std::vector<KpatVertex> single = {Point(7, 9, 4)};
    EXPECT_EQ(*KpatPolyline(single.data(), 1).BoundingBox(&box), (KgeoBoxRep{5, 7, 9, 11}));

    // Runs of points and arcs (an arc first, arcs one after another, tapered ones), with a corner or a
    // fillet now and then, as trimmed polylines and as records taken unchecked (a triple cut short by a
    // damaged file) agree with the walk.
    std::mt19937 random(7);
    auto coordinate = [&] { return static_cast<std::int32_t>(random() % 20001) - 10000; };
    auto width = [&] { return static_cast<std::int32_t>(random() % 301); };
    for (int round = 0; round < 400; ++round) {
        std::vector<KpatVertex> records;
        KgeoPoint at{coordinate(), coordinate()};
        const int count = 1 + static_cast<int>(random() % 7);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t pick = random() % 10;
            if (pick < 5) {
                at = {coordinate(), coordinate()};
                records.push_back(Point(at.x, at.y, width()));
            } else if (pick < 8) {
                // Starts where the walk stands (or anywhere), half a circle to the right.
                const std::int32_t r = 100 + static_cast<std::int32_t>(random() % 900);
                const KgeoPoint start = pick == 7 ? KgeoPoint{coordinate(), coordinate()} : at;
                const KgeoArc arc = ArcAbout({start.x + r, start.y}, r, kPi, 0, KgeoArc::Clockwise);
                AppendArc(records, arc, width(), random() % 2 ? width() : 0);
                if (random() % 3 == 0) {   // not tapered, whatever width its end record holds
                    KpatVertex& centre = records[records.size() - 3];
                    centre.SetFlagHalf(static_cast<std::uint16_t>(centre.FlagHalf() & ~KpatVertexTapered));
                }
                at = arc.end;
            } else if (pick == 8 && !records.empty()) {
                records.push_back(Corner(coordinate(), coordinate(), 50));
            } else {
                records.push_back(FilletRecord(0, 20, 100, 40));
            }
        }
        const KpatPolyline trimmed(records.data(), static_cast<int>(records.size()));
        EXPECT_EQ(*trimmed.BoundingBox(&box), WalkedBox(trimmed)) << "round " << round;
        KpatPolyline raw;
        const std::size_t cut = records.size() > 1 ? random() % 3 : 0;
        ASSERT_EQ(raw.AssignRecords(records.data(), static_cast<int>(records.size() - cut)), 1);
        EXPECT_EQ(*raw.BoundingBox(&box), WalkedBox(raw)) << "round " << round << " cut " << cut;
    }

    // Points alone, at the ends of the coordinate range (boxes saturate there) and with widths up to the
    // largest and below zero (a box turned inside out), agree with the walk too.
    const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(), -2000000000, -5, 0, 7, 2000000000,
                                     std::numeric_limits<std::int32_t>::max()};
    const std::int32_t widths[] = {0, 1, 2, 301, -1, -40, std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
    for (int round = 0; round < 400; ++round) {
        std::vector<KpatVertex> records;
        const int count = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i) {
            auto pick = [&] { return random() % 2 ? extremes[random() % std::size(extremes)] : coordinate(); };
            records.push_back(Point(pick(), pick(), random() % 3 ? width() : widths[random() % std::size(widths)]));
        }
        const KpatPolyline line(records.data(), count);
        EXPECT_EQ(*line.BoundingBox(&box), WalkedBox(line)) << "points round " << round;
    }

    // Tracks of one width (the box grown once from the points' box), the last point's own width anything,
    // and one piece wider or narrower than the rest (the piece by piece union) agree with the walk.
    for (int round = 0; round < 400; ++round) {
        const std::int32_t shared = random() % 2 ? width() : widths[random() % std::size(widths)];
        std::vector<KpatVertex> records;
        const int count = 2 + static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i) {
            auto pick = [&] { return random() % 4 ? coordinate() : extremes[random() % std::size(extremes)]; };
            records.push_back(Point(pick(), pick(), i + 1 < count ? shared : width()));
        }
        if (round % 3 == 0)
            records[random() % static_cast<std::size_t>(count - 1)].width = width();
        const KpatPolyline line(records.data(), count);
        EXPECT_EQ(*line.BoundingBox(&box), WalkedBox(line)) << "one width round " << round;
    }
}

TEST_F(PatternTest, PolylineWidths)
{
    std::vector<KpatVertex> records = {Point(0, 0, 40)};
    AppendArc(records, KgeoArc({1000, 0}, 1000, kPi, kPi / 2, KgeoArc::Clockwise), 100, 300);
    const KpatPolyline tapered(records.data(), static_cast<int>(records.size()));
    EXPECT_EQ(tapered.MinWidth(), 40);
    KpatLine line;
    EXPECT_EQ(tapered.AsWideLine(line), 0);
    EXPECT_EQ(Wide({{0, 0}, {10, 0}, {20, 5}}, 30).AsWideLine(line), 0);
    ASSERT_EQ(Wide({{0, 0}, {10, 0}}, 30).AsWideLine(line), 1);
    EXPECT_EQ(line.width, 30);
    EXPECT_EQ(KpatPolyline().MinWidth(), 0);
}

// Compares the wide body with GEOS's buffer of its centre line at random points (those within 1.5 units of
// the buffer's boundary are left out): containment exactly, distances within a unit.
void ExpectBodyMatchesBuffer(const geos_oracle::Geos& geos, const KpatPolyline& line, GEOSGeometry* buffer,
                             std::mt19937& rng, int c)
{
    std::uniform_int_distribution<int> coordinate(-5000, 5000);
    for (int k = 0; k < 60; ++k) {
        const KgeoPoint p{coordinate(rng), coordinate(rng)};
        const double toBoundary = geos.BoundaryDistance(buffer, p.x, p.y);
        if (toBoundary < 1.5)
            continue;
        GEOSGeometry* point = geos.Point(p.x, p.y);
        const bool inside = geos.Covers(buffer, point);
        EXPECT_EQ(line.ContainsPoint(p), inside ? 1 : 0) << c << " " << p;
        EXPECT_NEAR(line.DistanceToPoint(p), inside ? 0.0 : toBoundary, 1.0) << c << " " << p;
        geos.Destroy(point);
    }
}

TEST_F(PatternTest, WideBodiesAgreeWithGeosBuffers)
{
    const geos_oracle::Geos geos;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coordinate(-5000, 5000);
    std::uniform_int_distribution<int> width(2, 800);
    // Round ends on random four-point lines.
    for (int c = 0; c < OracleCases(30); ++c) {
        std::vector<KgeoPoint> points;
        std::vector<geos_oracle::RealPoint> centre;
        for (int k = 0; k < 4; ++k) {
            points.push_back({coordinate(rng), coordinate(rng)});
            centre.push_back({double(points.back().x), double(points.back().y)});
        }
        // Widths are even so that the half width of the body is exact.
        const std::int32_t w = 2 * (width(rng) / 2);
        GEOSGeometry* buffer = geos.Buffer(centre, w / 2.0);
        ExpectBodyMatchesBuffer(geos, Wide(points, w), buffer, rng, c);
        geos.Destroy(buffer);
    }
    // Square ends on axis-parallel segments against GEOS's square caps.
    for (int c = 0; c < OracleCases(30); ++c) {
        const KgeoPoint a{coordinate(rng), coordinate(rng)};
        const KgeoPoint b = c % 2 == 0 ? KgeoPoint{coordinate(rng), a.y} : KgeoPoint{a.x, coordinate(rng)};
        const std::int32_t w = 2 * (width(rng) / 2);
        GEOSGeometry* buffer = geos.Buffer({{double(a.x), double(a.y)}, {double(b.x), double(b.y)}}, w / 2.0, true);
        ExpectBodyMatchesBuffer(geos, Wide({a, b}, w, 1), buffer, rng, c);
        geos.Destroy(buffer);
    }
}

std::vector<KpatPolyline*> Pieces(KObjArray<KgeoFigure>& list)
{
    std::vector<KpatPolyline*> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(static_cast<KpatPolyline*>(list.Items()[i]));
    return out;
}

TEST_F(PatternTest, ClippingAtABox)
{
    const KgeoBox box(0, 0, 1000, 1000);
    KObjArray<KgeoFigure> list;
    // Wholly inside: one piece equal to the polyline.
    const KpatPolyline inside = Wide({{100, 100}, {500, 500}, {900, 100}}, 20);
    inside.ClipToBox(box, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Pieces(list)[0]->VertexCount(), 3);
    list.DeleteAll();
    // Wholly outside: nothing.
    Wide({{2000, 2000}, {3000, 2000}}, 20).ClipToBox(box, list);
    EXPECT_EQ(list.Count(), 0);
    // Through the box: a two-point piece between the crossings, the one nearer the start first.
    Wide({{-500, 500}, {1500, 500}}, 20).ClipToBox(box, list);
    ASSERT_EQ(list.Count(), 1);
    KpatPolyline* through = Pieces(list)[0];
    ASSERT_EQ(through->VertexCount(), 2);
    EXPECT_EQ(through->VertexPoint(0), (KgeoPoint{0, 500}));
    EXPECT_EQ(through->VertexPoint(1), (KgeoPoint{1000, 500}));
    EXPECT_EQ(through->Records()[0].width, 20);
    list.DeleteAll();
    // Entering and leaving: the piece between the entry and the exit.
    Wide({{-500, 500}, {500, 500}, {500, 1500}}, 20).ClipToBox(box, list);
    ASSERT_EQ(list.Count(), 1);
    KpatPolyline* bent = Pieces(list)[0];
    ASSERT_EQ(bent->VertexCount(), 3);
    EXPECT_EQ(bent->VertexPoint(0), (KgeoPoint{0, 500}));
    EXPECT_EQ(bent->VertexPoint(2), (KgeoPoint{500, 1000}));
    list.DeleteAll();
    // A tapered arc crossing the box twice: one arc piece of the smaller width.
    std::vector<KpatVertex> records = {Point(-200, 500)};
    AppendArc(records, KgeoArc({500, -600}, 1000, 2.5, 0.6, KgeoArc::Clockwise), 100, 300);
    const KpatPolyline arcLine(records.data(), static_cast<int>(records.size()));
    arcLine.ClipToBox(box, list);
    bool foundArcPiece = false;
    for (KpatPolyline* piece : Pieces(list)) {
        KpatArc arc;
        if (piece->Records()[0].IsArcCentre() && piece->Records()[0].GetPatArc(arc, piece->UsedRecords())) {
            foundArcPiece = true;
            EXPECT_EQ(arc.startWidth, 100);
            EXPECT_EQ(arc.endWidth, 100);
        }
    }
    EXPECT_TRUE(foundArcPiece);
    list.DeleteAll();
}

}  // namespace

namespace {

// A polyline whose heap runs dry once it is built.
class DryPolyline : public KpatPolyline {
public:
    void* Alloc(std::size_t size) const override { return dry ? nullptr : KpatPolyline::Alloc(size); }
    bool dry = false;
};

TEST_F(PatternTest, CompactWithoutMemoryKeepsThePolyline)
{
    DryPolyline line;
    line.AppendVertex(Point(0, 0, 10));
    line.AppendVertex(FilletRecord(0, 300, 2000, 10));
    line.AppendVertex(Point(1000, 0, 10));
    line.dry = true;
    line.Compact(1);
    EXPECT_EQ(Code(), KgeoStatusNoMemory);
    EXPECT_EQ(line.VertexCount(), 3);
}

}  // namespace
