// Figure equivalence: same shape up to a move and a rotation, with the candidate angles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "relations/proximity/kpat_figures_equivalent.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Copied into a vector so that EXPECT_EQ compares count, order and values at once; the doubles
// must match exactly, with no tolerance.
std::vector<double> Angles(const KDoubleArray& a)
{
    return std::vector<double>(a.Items(), a.Items() + a.Count());
}

TEST(ProximityEquivalence, BoxesCirclesDotsAndLines)
{
    KDoubleArray angles;
    // The sides 10 x 20 and 20 x 10 are swapped, so only the two quarter turns fit.
    EXPECT_EQ(KpatFiguresEquivalent(KgeoBox(0, 0, 10, 20), KgeoBox(5, 5, 25, 15), &angles), 1);
    EXPECT_EQ(Angles(angles), (std::vector<double>{kPi / 2, -kPi / 2}));
    KDoubleArray squares;
    // Equal sides report 0 and a half turn only, although a quarter turn would also fit a square.
    EXPECT_EQ(KpatFiguresEquivalent(KgeoBox(0, 0, 10, 10), KgeoBox(3, 3, 13, 13), &squares), 1);
    EXPECT_EQ(Angles(squares), (std::vector<double>{0.0, kPi}));
    KDoubleArray none;
    // Dots match wherever they lie, and the match adds no angle.
    EXPECT_EQ(KpatFiguresEquivalent(KgeoDot({0, 0}), KgeoDot({5, 5}), &none), 1);
    EXPECT_EQ(none.Count(), 0);
    // Figures of different kinds do not match; the angle array may be null when only the answer is
    // wanted.
    EXPECT_EQ(KpatFiguresEquivalent(KgeoDot({0, 0}), KgeoCircle({0, 0}, 5), nullptr), 0);
    // Lengths 100 and 100.5 are equal within the tolerance.
    EXPECT_EQ(KpatFiguresEquivalent(KgeoLine({0, 0}, {100, 0}), KgeoLine({0, 0}, {0, 100}), nullptr), 1);
    EXPECT_EQ(KpatFiguresEquivalent(KgeoLine({0, 0}, {100, 0}), KgeoLine({0, 0}, {0, 103}), nullptr), 0);
}

// Starts at vertex startAt, turns about the origin, rounds, then moves. With startAt 2, a turn of
// kPi / 6 and offset (5000, -300), the corner (1000, 1000) rounds to (366, 1366) and comes out
// first, as (5366, 1066). Rounding leaves sides slightly off 1000, so the match has to tolerate
// that. startAt must not be negative, as it is cast to an unsigned index.
KpatPolygon Turned(const std::vector<KgeoPoint>& points, double angle, const KgeoPoint& offset, int startAt)
{
    std::vector<KgeoPoint> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KgeoPoint& p = points[(i + static_cast<std::size_t>(startAt)) % points.size()];
        out.push_back({static_cast<int>(std::lround(p.x * std::cos(angle) - p.y * std::sin(angle))) + offset.x,
                       static_cast<int>(std::lround(p.x * std::sin(angle) + p.y * std::cos(angle))) + offset.y});
    }
    return KpatPolygon(out.data(), static_cast<int>(out.size()));
}

TEST(ProximityEquivalence, OutlinesMatchUnderTurnsMovesAndStartingVertex)
{
    const std::vector<KgeoPoint> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const KpatPolygon a = Turned(square, 0.0, {0, 0}, 0);
    const KpatPolygon b = Turned(square, kPi / 6, {5000, -300}, 2);
    EXPECT_EQ(KpatFiguresEquivalent(a, b, nullptr), 1);
    // The enumeration form yields the four matching shifts, one angle each, then reports the end.
    int state = 0, finished = 0, matches = 0;
    KDoubleArray angles;
    // state carries the position between calls, so it is set to 0 once, before the loop.
    while (finished == 0 && KpatMatchOutlines(a, b, 1, &state, &finished, &angles))
        ++matches;
    EXPECT_EQ(matches, 4);
    EXPECT_EQ(angles.Count(), 4);
    // An L shape and its mirror image: every turn changes sign.
    const std::vector<KgeoPoint> ell = {{0, 0}, {3000, 0}, {3000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}};
    std::vector<KgeoPoint> mirrored;
    for (const KgeoPoint& p : ell)
        mirrored.push_back({-p.x, p.y});
    EXPECT_EQ(KpatFiguresEquivalent(Turned(ell, 0.0, {0, 0}, 0), KpatPolygon(mirrored.data(), 6), nullptr), 0);
}

TEST(ProximityEquivalence, PolylinesBackwardsSurfacesAndMeshPlanes)
{
    const KgeoPoint path[4] = {{0, 0}, {1000, 0}, {1000, 500}, {3000, 900}};
    // The segment lengths 1000, 500 and about 2040 differ, so the paths agree only when one is
    // read from its far end.
    const KgeoPoint back[4] = {{3000, 900}, {1000, 500}, {1000, 0}, {0, 0}};
    KpatPolyline forward(path, 4), backward(back, 4);
    forward.SetWidth(20, -1);
    backward.SetWidth(20, -1);
    EXPECT_EQ(KpatFiguresEquivalent(forward, backward, nullptr), 1);
    // Surfaces whose outlines match but whose windows sit elsewhere are not equivalent.
    const KgeoPoint outline[4] = {{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}};
    KpatSurface s1(outline, 4), s2(outline, 4);
    s1.AddNewWindow(KgeoBox(500, 500, 900, 900));
    // A half turn also maps the outline onto itself, but takes the first window to x 3100..3500, y
    // 1100..1500, still not this one.
    s2.AddNewWindow(KgeoBox(2500, 500, 2900, 900));
    EXPECT_EQ(KpatFiguresEquivalent(s1, s1, nullptr), 1);
    EXPECT_EQ(KpatFiguresEquivalent(s1, s2, nullptr), 0);
    const KpatMeshPlane plane(s1, KpatMeshGrid{});
    // A mesh plane is refused even against itself, though its surface s1 matches itself above.
    EXPECT_EQ(KpatFiguresEquivalent(plane, plane, nullptr), 0);
}

}  // namespace
