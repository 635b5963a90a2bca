// Outside check of the region engine against Clipper (libpolyclipping): random polygon sets without arcs
// (union of self-crossing loops by winding, and union, intersection and difference of two sets of star
// polygons) must agree in area and in the membership of sampled points away from every edge; shapes with
// arcs (circles and rounded pads) are compared against Clipper on the arcs densified to a chord error.
//
// Cases excluded, and why: points within kMargin of an input edge are not compared (the engine snaps
// crossings and vertices to the integer grid, moving boundaries by up to 0.71 units, and Clipper rounds
// differently); areas are compared within one unit per unit of boundary length for the same reason, plus
// the chord error of the densified arcs for arc shapes.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <random>

#include "relations/crossing/kg3_arc_fit.h"
#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/tests/region_test_support.h"
#include "testing/clipper_paths.h"

namespace {

using R = RegionPtr;
using hbv_testing::ClipperArea;
using hbv_testing::ClipperContains;
using hbv_testing::Path;
using hbv_testing::Paths;
using hbv_testing::ToClipper;

constexpr double kMargin = 3;

double SegmentDistance(const KgeoPoint& p, const KgeoPoint& a, const KgeoPoint& b)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double DistanceToPaths(const KgeoPoint& p, const Paths& paths)
{
    double best = 1e300;
    for (const Path& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i)
            best = std::min(best, SegmentDistance(p, path[i], path[(i + 1) % path.size()]));
    }
    return best;
}

double Perimeter(const Paths& paths)
{
    double total = 0;
    for (const Path& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const KgeoPoint& a = path[i];
            const KgeoPoint& b = path[(i + 1) % path.size()];
            total += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        }
    }
    return total;
}

// Loops of the paths into a list, each reversed when asked (the engine's positive loops run clockwise).
void AddLoops(Kg3LoopList* list, const Paths& paths, bool reverse)
{
    for (const Path& p : paths) {
        Kg3CurveList* loop = PolygonLoop(p);
        if (reverse)
            loop->Reverse();
        list->Append(loop);
    }
}

// A star polygon about a centre: vertices at increasing angles, counter-clockwise (y up).
Path StarPolygon(std::mt19937& rng, std::int32_t range, int maxRadius)
{
    std::uniform_int_distribution<int> coordinate(maxRadius, range - maxRadius);
    std::uniform_int_distribution<int> count(4, 12);
    std::uniform_real_distribution<double> unit(0, 1);
    const KgeoPoint c{coordinate(rng), coordinate(rng)};
    const int n = count(rng);
    // Angles in order with gaps below pi, so that the polygon is simple.
    std::vector<double> angles(n);
    for (int i = 0; i < n; ++i)
        angles[i] = (i + 0.5 * unit(rng)) * 2 * M_PI / n;
    Path p;
    for (double a : angles) {
        const double r = maxRadius * (0.2 + 0.8 * unit(rng));
        const KgeoPoint v{c.x + static_cast<int>(std::lround(r * std::cos(a))), c.y + static_cast<int>(std::lround(r * std::sin(a)))};
        if (p.empty() || !(p.back() == v))
            p.push_back(v);
    }
    if (p.size() >= 2 && p.front() == p.back())
        p.pop_back();
    return p;
}

// Random points of the box; those away from every edge must agree.
void CompareMembership(const Kg3Region* ours, const ClipperLib::Paths& theirs, const Paths& edges, std::int32_t range,
                       std::mt19937& rng, const char* what, std::int32_t low = 0)
{
    std::uniform_int_distribution<int> coordinate(low, range);
    int compared = 0;
    for (int i = 0; i < 300; ++i) {
        const KgeoPoint p{coordinate(rng), coordinate(rng)};
        if (DistanceToPaths(p, edges) < kMargin)
            continue;
        ++compared;
        const bool inOurs = RegionWinding(ours, p) > 0;
        ASSERT_EQ(inOurs, ClipperContains(theirs, p)) << what << " at " << p << "\n" << Describe(ours);
    }
    EXPECT_GT(compared, 0);
}

// A copy of a region's positive and negative loops, prepared for the sweep.
R CopyOf(const Kg3Region& source)
{
    R copy(new Kg3Region);
    for (const Kg3LoopList* list : {&source.positive, &source.negative}) {
        for (const Kg3CurveList& n : *list) {
            auto* loop = new Kg3CurveList;
            for (Kg3CurveIterator it = n.Begin(); !it.AtEnd(); it.Next())
                loop->Append(it.Curve()->Clone());
            (list == &source.positive ? copy->positive : copy->negative).Append(loop);
        }
    }
    copy->Prepare();
    return copy;
}

// Union, intersection and difference of two resolved sets (winding 1 inside each) as the callers form
// them: merged, the second inverted for the difference, resolved at threshold 1 or 2. Clipper gets the
// same sets as polygons (da, db) with the non-zero rule.
void CompareBooleans(const Kg3Region& ua, const Kg3Region& ub, const Paths& da, const Paths& db, double tolerance,
                     std::int32_t range, std::mt19937& rng)
{
    Paths edges = da;
    edges.insert(edges.end(), db.begin(), db.end());
    struct Op {
        const char* name;
        ClipperLib::ClipType type;
        int threshold;
        bool invertB;
    };
    for (const Op& op : {Op{"union", ClipperLib::ctUnion, 1, false}, Op{"intersection", ClipperLib::ctIntersection, 2, false},
                         Op{"difference", ClipperLib::ctDifference, 1, true}}) {
        R merged = CopyOf(ua);
        R second = CopyOf(ub);
        if (op.invertB)
            second->Invert();
        merged->Merge(second.get());
        R ours(Kg3RegionByWinding(op.threshold, Kg3TraceMode::kLeftmost, *merged, Kg3CoincidentMode::kSkipReverse));
        ASSERT_TRUE(RegionIsConsistent(ours.get())) << op.name;
        ClipperLib::Clipper clipper;
        clipper.AddPaths(ToClipper(da), ClipperLib::ptSubject, true);
        clipper.AddPaths(ToClipper(db), ClipperLib::ptClip, true);
        ClipperLib::Paths theirs;
        clipper.Execute(op.type, theirs, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        EXPECT_NEAR(RegionArea(ours.get()), ClipperArea(theirs), tolerance) << op.name << "\n" << Describe(ours.get());
        CompareMembership(ours.get(), theirs, edges, range, rng, op.name);
    }
}

class Kg3RegionClipper : public ::testing::TestWithParam<int> {};

// Union by winding of random loops (self-crossing, any orientation): the engine's {w >= 1} is Clipper's
// union with the negative fill rule, since Clipper counts counter-clockwise loops positive.
TEST_P(Kg3RegionClipper, SelfCrossingLoopsUnionByWinding)
{
    std::mt19937 rng(GetParam());
    // The last span reaches across zero, so that coordinates of one loop differ by more than 32 bits hold.
    const struct {
        std::int32_t low, high;
    } spans[4] = {{0, 60}, {0, 100000}, {0, INT32_MAX}, {-INT32_MAX, INT32_MAX}};
    const std::int32_t low = spans[GetParam() % 4].low, range = spans[GetParam() % 4].high;
    std::uniform_int_distribution<int> coordinate(low, range);
    std::uniform_int_distribution<int> loops(1, 4), vertices(3, 9);
    Paths paths;
    for (int i = loops(rng); i > 0; --i) {
        Path p;
        for (int j = vertices(rng); j > 0; --j)
            p.push_back({coordinate(rng), coordinate(rng)});
        paths.push_back(p);
    }
    R region(new Kg3Region);
    AddLoops(&region->positive, paths, false);
    region->Prepare();
    R ours(Kg3RegionByWinding(1, Kg3TraceMode::kLeftmost, *region, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(RegionIsConsistent(ours.get()));
    ClipperLib::Clipper clipper;
    clipper.AddPaths(ToClipper(paths), ClipperLib::ptSubject, true);
    ClipperLib::Paths theirs;
    clipper.Execute(ClipperLib::ctUnion, theirs, ClipperLib::pftNegative, ClipperLib::pftNegative);
    EXPECT_NEAR(RegionArea(ours.get()), ClipperArea(theirs), Perimeter(paths) + 1) << Describe(ours.get());
    CompareMembership(ours.get(), theirs, paths, range, rng, "winding union", low);
}

// Edges starting on one column at the two ends of the coordinate range, while a loop that began before
// the column is active between them: their distance is 2^32 - 2 units, past what 32-bit arithmetic holds.
TEST(Kg3RegionRange, LoopsAtBothEndsOfTheRangeOnOneColumnUnite)
{
    constexpr std::int32_t kLow = -INT32_MAX, kHigh = INT32_MAX, kSide = 1000;
    const Paths squares = {{{0, kLow}, {kSide, kLow}, {kSide, kLow + kSide}, {0, kLow + kSide}},
                           {{0, kHigh - kSide}, {kSide, kHigh - kSide}, {kSide, kHigh}, {0, kHigh}},
                           {{-kSide, 0}, {kSide, 0}, {kSide, kSide}, {-kSide, kSide}}};
    R region(new Kg3Region);
    AddLoops(&region->positive, squares, true);   // counter-clockwise paths: reversed, as the star sets are
    region->Prepare();
    R ours(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(RegionIsConsistent(ours.get()));
    EXPECT_EQ(RegionArea(ours.get()), 4.0 * kSide * kSide);
}

// Sixteen steep edges crossing one column, half at each end of the coordinate range, each beside a
// rectangle whose right side lies on the column. Each edge passes the cell of the rectangle's lower corner
// just left of the column, so it is cut there first; the piece starting at the corner still crosses the
// side 300 units higher, a crossing that only the piece's band over the column's strip (reaching 200 units
// below the side) finds. Snapped through both points the triangle under the edge keeps 1850 of its 2000
// units, 150 more than without the upper point.
TEST(Kg3RegionRange, SteepEdgesCutOnAColumnOfVerticalSides)
{
    constexpr std::int32_t kX = INT32_MAX - 1;
    Paths paths;
    for (int i = 0; i < 16; ++i) {
        const std::int32_t a = i < 8 ? -INT32_MAX + 3000 * i : INT32_MAX - 2500 - 3000 * (i - 8);
        paths.push_back({{kX - 1, a}, {kX + 1, a}, {kX + 1, a + 2000}});
        paths.push_back({{kX - 3, a + 700}, {kX, a + 700}, {kX, a + 2500}, {kX - 3, a + 2500}});
    }
    R region(new Kg3Region);
    AddLoops(&region->positive, paths, true);
    region->Prepare();
    R ours(Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(RegionIsConsistent(ours.get()));
    EXPECT_EQ(RegionArea(ours.get()), 16 * (1800 * 3 + 1850)) << Describe(ours.get());
}

// Union, intersection and difference of two sets of overlapping star polygons.
TEST_P(Kg3RegionClipper, StarSetsBooleans)
{
    std::mt19937 rng(1000 + GetParam());
    const std::int32_t ranges[3] = {200, 1000000, INT32_MAX};
    const std::int32_t range = ranges[GetParam() % 3];
    Paths a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(StarPolygon(rng, range, range / 4));
        b.push_back(StarPolygon(rng, range, range / 4));
    }
    // Each set resolved on its own first, as the callers do: winding 1 inside it.
    R setA(new Kg3Region), setB(new Kg3Region);
    AddLoops(&setA->positive, a, true);
    AddLoops(&setB->positive, b, true);
    setA->Prepare();
    setB->Prepare();
    R ua(Kg3RegionUnion(*setA, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse)), ub(Kg3RegionUnion(*setB, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    ASSERT_TRUE(ua && ub);
    Paths edges = a;
    edges.insert(edges.end(), b.begin(), b.end());
    CompareBooleans(*ua, *ub, a, b, Perimeter(edges) + 1, range, rng);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Kg3RegionClipper, ::testing::Range(0, 60));

// ---- offsets -----------------------------------------------------------------------------------------

class Kg3RegionClipperOffsets : public ::testing::TestWithParam<int> {};

// A star polygon grown and shrunk with round corners, by parallel curves and by swept borders, against
// Clipper's round offset (arcs as chords within kChordError).
TEST_P(Kg3RegionClipperOffsets, RoundOffsetsOfStarPolygons)
{
    constexpr double kChordError = 0.25;
    std::mt19937 rng(9000 + GetParam());
    const std::int32_t range = 1000000;
    const Path star = StarPolygon(rng, range, range / 4);
    std::uniform_int_distribution<int> distance(range / 200, range / 20);
    Kg3OffsetOptions options;
    options.distance = distance(rng);
    struct Method {
        const char* name;
        bool grow;
        bool borders;
    };
    for (const Method& m : {Method{"grow by parallel curves", true, false}, Method{"shrink by parallel curves", false, false},
                            Method{"grow by borders", true, true}, Method{"shrink by borders", false, true}}) {
        Kg3CurveList* loop = PolygonLoop(star);
        loop->Reverse();   // clockwise: an outline
        R raw(m.borders ? (m.grow ? Kg3BorderGrow(options, loop) : Kg3BorderShrink(options, loop))
                        : (m.grow ? Kg3OffsetLoopPositiveOther(options, *loop) : Kg3OffsetLoopPositive(options, *loop)));
        loop->Clear();
        delete loop;
        R ours(raw ? Kg3RegionByWinding(1, Kg3TraceMode::kLeftmost, *raw, Kg3CoincidentMode::kSkipReverse) : nullptr);
        ASSERT_TRUE(RegionIsConsistent(ours.get())) << m.name;
        ClipperLib::ClipperOffset offset(2, kChordError);
        offset.AddPaths(ToClipper(Paths{star}), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths theirs;
        offset.Execute(theirs, m.grow ? options.distance : -options.distance);
        const double tolerance = 2 * Perimeter({star}) + 1;
        EXPECT_NEAR(RegionArea(ours.get()), ClipperArea(theirs), tolerance) << m.name << "\n" << Describe(ours.get());
        Paths edges;
        for (const auto& path : theirs) {
            Path p;
            for (const auto& v : path)
                p.push_back({static_cast<std::int32_t>(v.X), static_cast<std::int32_t>(v.Y)});
            edges.push_back(p);
        }
        edges.push_back(star);
        CompareMembership(ours.get(), theirs, edges, range, rng, m.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Kg3RegionClipperOffsets, ::testing::Range(0, 30));

// ---- shapes with arcs --------------------------------------------------------------------------------

// A clockwise outline of segments and clockwise arcs with integer centres and radii (exact engine arcs).
struct ArcShape {
    struct Piece {
        KgeoPoint start, end, centre;
        int radius;   // 0 for a segment
    };
    std::vector<Piece> pieces;

    void Line(KgeoPoint a, KgeoPoint b) { pieces.push_back({a, b, {0, 0}, 0}); }
    void Arc(KgeoPoint a, KgeoPoint centre, KgeoPoint b, int r) { pieces.push_back({a, b, centre, r}); }

    Kg3CurveList* Loop() const
    {
        auto* loop = new Kg3CurveList;
        for (const Piece& p : pieces) {
            if (p.radius == 0)
                loop->Append(new Kg3Segment(p.start, p.end));
            else
                loop->Append(NewArc(p.start, p.centre, p.end, p.radius, 0));
        }
        return loop;
    }
    // The outline with every arc replaced by chords whose sagitta stays below chordError.
    Path Densified(double chordError) const
    {
        Path out;
        for (const Piece& p : pieces) {
            out.push_back(p.start);
            if (p.radius == 0)
                continue;
            const double a0 = std::atan2(p.start.y - p.centre.y, p.start.x - p.centre.x);
            double a1 = std::atan2(p.end.y - p.centre.y, p.end.x - p.centre.x);
            double sweep = a0 - a1;   // clockwise
            if (sweep <= 0)
                sweep += 2 * M_PI;
            const double step = 2 * std::acos(1 - chordError / p.radius);
            const int n = std::max(2, static_cast<int>(std::ceil(sweep / step)));
            for (int i = 1; i < n; ++i) {
                const double a = a0 - sweep * i / n;
                out.push_back({p.centre.x + static_cast<int>(std::lround(p.radius * std::cos(a))),
                               p.centre.y + static_cast<int>(std::lround(p.radius * std::sin(a)))});
            }
        }
        return out;
    }
};

ArcShape Circle(KgeoPoint c, int r)
{
    ArcShape s;
    s.Arc({c.x + r, c.y}, c, {c.x, c.y - r}, r);
    s.Arc({c.x, c.y - r}, c, {c.x - r, c.y}, r);
    s.Arc({c.x - r, c.y}, c, {c.x, c.y + r}, r);
    s.Arc({c.x, c.y + r}, c, {c.x + r, c.y}, r);
    return s;
}

// A rectangle with rounded corners of radius r (r = half the shorter side gives an obround pad).
ArcShape RoundedRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int r)
{
    ArcShape s;
    const auto line = [&](KgeoPoint a, KgeoPoint b) {
        if (!(a == b))
            s.Line(a, b);
    };
    line({x1, y1 + r}, {x1, y2 - r});
    s.Arc({x1, y2 - r}, {x1 + r, y2 - r}, {x1 + r, y2}, r);
    line({x1 + r, y2}, {x2 - r, y2});
    s.Arc({x2 - r, y2}, {x2 - r, y2 - r}, {x2, y2 - r}, r);
    line({x2, y2 - r}, {x2, y1 + r});
    s.Arc({x2, y1 + r}, {x2 - r, y1 + r}, {x2 - r, y1}, r);
    line({x2 - r, y1}, {x1 + r, y1});
    s.Arc({x1 + r, y1}, {x1 + r, y1 + r}, {x1, y1 + r}, r);
    return s;
}

ArcShape RandomArcShape(std::mt19937& rng, std::int32_t range)
{
    std::uniform_int_distribution<int> coordinate(range / 10, range - range / 10);
    std::uniform_int_distribution<int> size(range / 50, range / 4);
    const KgeoPoint c{coordinate(rng), coordinate(rng)};
    switch (rng() % 3) {
    case 0: return Circle(c, size(rng));
    case 1: {
        const int w = size(rng), h = size(rng);
        return RoundedRect(c.x - w, c.y - h, c.x + w, c.y + h, std::min(w, h) * static_cast<int>(1 + rng() % 9) / 10);
    }
    default: {
        const int w = size(rng), h = std::min(w, size(rng) / 3 + 1);
        return rng() % 2 ? RoundedRect(c.x - w, c.y - h, c.x + w, c.y + h, h) : RoundedRect(c.x - h, c.y - w, c.x + h, c.y + w, h);
    }
    }
}

class Kg3RegionClipperArcs : public ::testing::TestWithParam<int> {};

// Union, intersection and difference of two sets of circles and rounded pads; Clipper gets the arcs as
// chords within kChordError.
TEST_P(Kg3RegionClipperArcs, PadSetsBooleans)
{
    constexpr double kChordError = 0.5;
    std::mt19937 rng(5000 + GetParam());
    const std::int32_t range = GetParam() % 2 ? 20000 : 2000000;
    std::vector<ArcShape> a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(RandomArcShape(rng, range));
        b.push_back(RandomArcShape(rng, range));
    }
    Paths da, db;
    for (const ArcShape& s : a)
        da.push_back(s.Densified(kChordError));
    for (const ArcShape& s : b)
        db.push_back(s.Densified(kChordError));
    Paths edges = da;
    edges.insert(edges.end(), db.begin(), db.end());
    const auto resolved = [](const std::vector<ArcShape>& shapes) {
        R set(new Kg3Region);
        for (const ArcShape& s : shapes)
            set->positive.Append(s.Loop());
        set->Prepare();
        return R(Kg3RegionUnion(*set, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse));
    };
    R ua = resolved(a), ub = resolved(b);
    ASSERT_TRUE(ua && ub);
    CompareBooleans(*ua, *ub, da, db, (1 + kChordError) * Perimeter(edges) + 1, range, rng);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Kg3RegionClipperArcs, ::testing::Range(0, 40));



}  // namespace
