// The rows of the equivalence relation by type code, the alignment of point pairs and the surface
// matcher. See kpat_figures_equivalent.h.
#include "relations/proximity/kpat_figures_equivalent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_angle.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_tolerance.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_proximity_support.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A null list means the caller wants only the yes or no, so the rows call this without checking.
// Writing at index Count() is how the list is extended here.
void Append(KDoubleArray* angles, double a)
{
    if (angles != nullptr)
        angles->ElementAt(angles->Count()) = a;
}

double IntoHalfTurns(double a)
{
    KgeoAngle angle(a);
    angle.NormalizeInto(-kPi, kPi);
    return angle.Value();
}

// The opposite angle of a difference, as the line-like rows give it: d - pi when d > 0, else d + pi.
double Opposite(double d)
{
    // The difference is brought into the half-turn range first, so one shift by pi is enough to
    // stay within it. A difference of pi/2 gives -pi/2, and -pi/2 gives pi/2.
    d = IntoHalfTurns(d);
    return d > 0 ? d - kPi : d + kPi;
}

}  // namespace

// One record is shared by the whole process. KpatAlignPointPairs overwrites it, and EquivalentArc
// and WindowsMatch read it back, so a reader must come before the next alignment is computed. It
// also changes while candidates are tried that later turn out not to match.
KgeoAffine& KpatAlignment()
{
    static KgeoAffine alignment;
    return alignment;
}

double KpatAlignPointPairs(const KgeoPoint& a0, const KgeoPoint& a1, const KgeoPoint& b0, const KgeoPoint& b1)
{
    KgeoAffine t;
    // The move puts b0 exactly on a0, which then serves as the pivot. The turn about a0 therefore
    // leaves that first pair in place.
    t.Move(a0 - b0);
    const KgeoPoint moved = t.Apply(b1);
    // Only the direction is matched here: b1 ends up on the ray from a0 through a1, and on a1
    // itself only if both pairs are equally far apart. With a0 (0,0), a1 (10,0), b0 (5,5) and b1
    // (5,15), the moved b1 is (0,10) and the angle is a quarter turn. Callers have to compare the
    // lengths themselves.
    const double angle = IntoHalfTurns(KgeoSweepAngle(moved, a0, a1));
    t.RotateAbout(a0, angle);
    KpatAlignment() = t;
    return angle;
}

void KpatAppendAlignmentAngle(const KgeoPoint& a0, const KgeoPoint& a1, const KgeoPoint& b0, const KgeoPoint& b1,
                              KDoubleArray* angles)
{
    Append(angles, KpatAlignPointPairs(a0, a1, b0, b1));
}

namespace {

using Row = int (*)(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles);

// Fills the table slots of type codes that have no comparison, so two figures of such a type are
// unequal even when they are identical.
int Never(const KgeoFigure&, const KgeoFigure&, KDoubleArray*) { return 0; }
// Used for type code 4, where equal type codes settle the question. It appends no angle, so a
// caller can get the answer 1 with an empty list.
int Always(const KgeoFigure&, const KgeoFigure&, KDoubleArray*) { return 1; }

// The normalised direction flags of an arc: 2 for a whole circle, else the flags without the tangent mark.
int ArcFlags(const KgeoArc& arc)
{
    // The mark is masked out so that two arcs differing only in it still count as running the same
    // way.
    return arc.IsFullCircle() ? 2 : (arc.flags & ~KgeoArc::TangentMark);
}

int EquivalentArc(const KgeoArc& a, const KgeoArc& b, KDoubleArray* angles)
{
    if (!KgeoIsEqual(a.radius, b.radius))
        return 0;
    // Two whole circles match at any turn, so 0 stands for all of them. The alignment record is
    // left untouched on this path.
    if (ArcFlags(a) == 2 && ArcFlags(b) == 2) {
        Append(angles, 0.0);
        return 1;
    }
    // The steps below change the arc, and b belongs to the caller, so they work on a copy.
    KgeoArc copy = b;
    copy.PassThrough(a.Centre());
    // Start is paired with start below, which makes sense only if both arcs run the same way
    // round. Reversing the copy swaps its ends and keeps its shape, so no mirroring slips in.
    if (ArcFlags(a) != ArcFlags(b))
        copy.Reverse();
    const double angle = KpatAlignPointPairs(a.start, a.end, copy.start, copy.end);
    // Equal radii say nothing about how far each arc runs. The alignment brings the start points
    // together and turns the copy's end towards a.end, so this test rejects arcs whose ends lie a
    // different distance apart. The alignment record has already been overwritten by then, even
    // when the answer is 0.
    if (!KgeoIsSamePoint(KpatAlignment().Apply(copy.end), a.end))
        return 0;
    Append(angles, IntoHalfTurns(angle));
    return 1;
}

int EquivalentLine(const KgeoLine& a, const KgeoLine& b, KDoubleArray* angles)
{
    // The length is the whole shape of a line, so once it agrees the alignment below cannot fail
    // and needs no check of the end point.
    if (KgeoCompareDouble(KgeoDistance(a.start, a.end), KgeoDistance(b.start, b.end)) != 0)
        return 0;
    const double angle = KpatAlignPointPairs(a.start, a.end, b.start, b.end);
    // The reported angle is half a turn away from the one in the alignment record: it lays b.end
    // on a.start, while the record keeps start on start. An alignment angle of pi/2 is reported as
    // -pi/2. Code that needs the transform must not rebuild it from this angle.
    Append(angles, angle > 0 ? angle - kPi : angle + kPi);
    return 1;
}

int RowArc(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    return EquivalentArc(static_cast<const KgeoArc&>(a), static_cast<const KgeoArc&>(b), angles);
}

int RowBox(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KgeoBox&>(a);
    const auto& y = static_cast<const KgeoBox&>(b);
    // The coordinates are widened before the subtraction, so the span between two far-apart
    // corners cannot overflow.
    const std::int64_t wx = std::int64_t{x.x2} - x.x1, hx = std::int64_t{x.y2} - x.y1;
    const std::int64_t wy = std::int64_t{y.x2} - y.x1, hy = std::int64_t{y.y2} - y.y1;
    // The same width and height fit unturned and after a half turn. A square also passes the
    // crossed test below, but this branch returns first, so it reports 0 and pi.
    if (KgeoIsEqual(wx, wy) && KgeoIsEqual(hx, hy)) {
        Append(angles, 0.0);
        Append(angles, kPi);
        return 1;
    }
    // Width against height means a quarter turn either way: a 40 by 20 box matches a 20 by 40 box
    // with pi/2 and -pi/2.
    if (KgeoIsEqual(wx, hy) && KgeoIsEqual(hx, wy)) {
        Append(angles, kPi / 2);
        Append(angles, -kPi / 2);
        return 1;
    }
    return 0;
}

int RowCircle(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    if (!KgeoIsEqual(static_cast<const KgeoCircle&>(a).radius, static_cast<const KgeoCircle&>(b).radius))
        return 0;
    Append(angles, 0.0);
    return 1;
}

int RowDonut(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KgeoDonut&>(a);
    const auto& y = static_cast<const KgeoDonut&>(b);
    if (!KgeoIsEqual(x.radius, y.radius) || !KgeoIsEqual(x.inner, y.inner))
        return 0;
    Append(angles, 0.0);
    return 1;
}

int RowLine(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    return EquivalentLine(static_cast<const KgeoLine&>(a), static_cast<const KgeoLine&>(b), angles);
}

// Never returns null, so the result can go straight to strcmp and strchr. A text that is not a
// KgeoVectorText, or one whose string is null, yields the empty string.
const char* TextString(const KgeoFigure& f)
{
    const auto* vector = dynamic_cast<const KgeoVectorText*>(&f);
    return vector != nullptr && vector->String() != nullptr ? vector->String() : "";
}

int RowText(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KgeoText&>(a);
    const auto& y = static_cast<const KgeoText&>(b);
    const char* sx = TextString(a);
    if (std::strcmp(sx, TextString(b)) != 0 || !KgeoIsEqual(x.characterWidth, y.characterWidth) ||
        !KgeoIsEqual(x.characterHeight, y.characterHeight) || !KgeoIsEqual(x.penWidth, y.penWidth) ||
        !KgeoIsEqual(x.spacing, y.spacing) || x.alignment != y.alignment || x.directionCode != y.directionCode)
        return 0;
    // The line gap shows only in text of several lines, so single-line texts with different gaps
    // still match. Looking at sx alone is enough, because both strings were found equal above.
    if (std::strchr(sx, '\n') != nullptr && !KgeoIsEqual(x.lineGap, y.lineGap))
        return 0;
    Append(angles, Opposite(x.angle - y.angle));
    return 1;
}

int RowOblong(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    // This row serves type codes 8 and 22, whose widths sit in different classes. The type code
    // therefore picks the cast before the width is read. Both kinds then go on as plain lines.
    const std::int32_t wa = a.TypeCode() == KgeoTypeOblong ? static_cast<const KgeoOblong&>(a).width : static_cast<const KpatLine&>(a).width;
    const std::int32_t wb = b.TypeCode() == KgeoTypeOblong ? static_cast<const KgeoOblong&>(b).width : static_cast<const KpatLine&>(b).width;
    if (!KgeoIsEqual(wa, wb))
        return 0;
    return EquivalentLine(static_cast<const KgeoLine&>(a), static_cast<const KgeoLine&>(b), angles);
}

int RowPatPolyline(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles);

int RowPolyline(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KgeoPolyline&>(a);
    const auto& y = static_cast<const KgeoPolyline&>(b);
    // The plain points are wrapped as board polylines so that one matcher serves both types. The
    // temporaries live until the call returns, which is long enough because the matcher keeps
    // nothing of them.
    return RowPatPolyline(KpatPolyline(x.Points(), x.PointCount()), KpatPolyline(y.Points(), y.PointCount()), angles);
}

// The angle list is ignored: a matching polygon answers 1 and appends nothing. The state and
// finished variables only satisfy the signature, as the plain form of the matcher is asked.
int RowPolygon(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray*)
{
    const KpatPolygon x(static_cast<const KgeoPolyPoints&>(a));
    const KpatPolygon y(static_cast<const KgeoPolyPoints&>(b));
    int state = 0, finished = 0;
    return KpatMatchOutlines(x, y, 0, &state, &finished, nullptr);
}

int RowSurface(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles);

int RowGeoSurface(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    return RowSurface(KpatSurface(static_cast<const KgeoSurface&>(a)), KpatSurface(static_cast<const KgeoSurface&>(b)), angles);
}

int RowRectangle(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KgeoRectangle&>(a);
    const auto& y = static_cast<const KgeoRectangle&>(b);
    // Width is compared with width and height with height, with no crossed case as in RowBox: each
    // rectangle carries its own angle, and the difference of the two gives the turn.
    if (!KgeoIsEqual(x.width, y.width) || !KgeoIsEqual(x.height, y.height))
        return 0;
    Append(angles, Opposite(KgeoAngle(x.angle).Minus(y.angle)));
    return 1;
}

int RowPatArc(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KpatArc&>(a);
    const auto& y = static_cast<const KpatArc&>(b);
    // The widths are checked here because EquivalentArc sees only the centre arcs.
    if (!KgeoIsEqual(x.startWidth, y.startWidth) || !KgeoIsEqual(x.endWidth, y.endWidth))
        return 0;
    return EquivalentArc(KgeoArc(static_cast<const KgeoArc&>(x)), KgeoArc(static_cast<const KgeoArc&>(y)), angles);
}

// ---- Board polylines.

struct WideElements {
    // Owned copies, so they outlast the iterator that produced them. ElementsMatch compares them
    // one by one, while ShapeMatches uses the points to check how they are joined.
    std::vector<std::unique_ptr<KgeoFigure>> elements;
    std::vector<KgeoPoint> points;   // the open point sequence
};

WideElements WideOf(const KpatPolyline& p)
{
    WideElements w;
    for (KpatWideVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypePatLine) {
            const auto& line = static_cast<const KpatLine&>(*e);
            // Only the first element adds its starting point; later ones begin where the previous
            // one ended. A line followed by an arc gives four points: line start, line end, arc
            // middle, arc end.
            if (w.points.empty())
                w.points.push_back(line.start);
            w.points.push_back(line.end);
            w.elements.push_back(std::make_unique<KpatLine>(line));
        } else if (e->TypeCode() == KgeoTypePatArc) {
            const auto& arc = static_cast<const KpatArc&>(*e);
            if (w.points.empty())
                w.points.push_back(arc.start);
            // The middle point records which way the arc bulges and how far, which its two ends
            // alone would not show to ShapeMatches.
            w.points.push_back(arc.MidPoint());
            w.points.push_back(arc.end);
            w.elements.push_back(std::make_unique<KpatArc>(arc));
        } else if (e->TypeCode() == KgeoTypePatFillet) {
            const auto& f = static_cast<const KpatFillet&>(*e);
            // The side decides in which order the fillet's two points are passed along the path,
            // so both lines must use the same test or the point sequence would double back.
            if (w.points.empty())
                w.points.push_back(f.side == 1 ? f.start : f.direction);
            w.points.push_back(f.side == 1 ? f.direction : f.start);
            w.elements.push_back(std::make_unique<KpatFillet>(f));
        }
    }
    return w;
}

// Both element lists must be equally long, because y is indexed by the count of x; RowPatPolyline
// checks this first. Backward, the first element of x meets the last of y: with three elements,
// index 0 pairs with 2. Each pair is compared in isolation, so a match says nothing yet about the
// corners between them, and the alignment record is overwritten on the way.
bool ElementsMatch(const WideElements& x, const WideElements& y, bool backward)
{
    const std::size_t n = x.elements.size();
    for (std::size_t i = 0; i < n; ++i) {
        const KgeoFigure& ey = *y.elements[backward ? n - 1 - i : i];
        if (x.elements[i]->TypeCode() != ey.TypeCode() || !KpatFiguresEquivalent(*x.elements[i], ey, nullptr))
            return false;
    }
    return true;
}

bool ShapeMatches(const std::vector<KgeoPoint>& x, const std::vector<KgeoPoint>& y, bool backward)
{
    const std::size_t m = x.size();
    if (m != y.size())
        return false;
    // The side to which the path turns at each inner point separates a shape from its mirror
    // image. Walking a path backward swaps left and right, hence the changed sign. With five
    // points, k = 1 meets j = 3.
    for (std::size_t k = 1; k + 1 < m; ++k) {
        const std::size_t j = backward ? m - 1 - k : k;
        const int turnX = KgeoOrientation(x[k - 1], x[k], x[k + 1]);
        const int turnY = KgeoOrientation(y[j - 1], y[j], y[j + 1]);
        if (turnX != (backward ? -turnY : turnY))
            return false;
    }
    // The elements already fix the distance between neighbouring points, so the distance across
    // each corner fixes how sharply it bends. Backward with five points, k = 0 compares x[0] and
    // x[2] with y[2] and y[4]. The loop condition keeps the unsigned index from wrapping.
    for (std::size_t k = 0; k + 2 < m; ++k) {
        const std::size_t j = backward ? m - 3 - k : k;
        if (KgeoCompareDouble(KgeoDistance(x[k], x[k + 2]), KgeoDistance(y[j], y[j + 2])) != 0)
            return false;
    }
    return true;
}

int RowPatPolyline(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KpatPolyline&>(a);
    const auto& y = static_cast<const KpatPolyline&>(b);
    const int kind = x.flags & 0xF;
    // The low eight flag bits must agree as a whole, and the lowest four of them then choose which
    // dash values count: dash1 and dash2 for kinds 1 to 3, dash3 also for 2 and 3. For other kinds
    // the dash values are ignored. The dash comparisons are exact.
    if ((x.flags & 0xFF) != (y.flags & 0xFF))
        return 0;
    if ((kind == 2 || kind == 3) && x.dash3 != y.dash3)
        return 0;
    if (kind >= 1 && kind <= 3 && (x.dash1 != y.dash1 || x.dash2 != y.dash2))
        return 0;
    if (x.VertexCount() == 0 || y.VertexCount() == 0)
        return 0;
    const WideElements wx = WideOf(x);
    const WideElements wy = WideOf(y);
    if (wx.elements.size() != wy.elements.size() || wx.elements.empty())
        return 0;
    // A single element has no corner to compare, so its own row decides and appends the angles
    // directly.
    if (wx.elements.size() == 1)
        return wx.elements[0]->TypeCode() == wy.elements[0]->TypeCode() &&
                       KpatFiguresEquivalent(*wx.elements[0], *wy.elements[0], angles)
                   ? 1
                   : 0;
    // Both walking directions are tried, since a path that looks the same from either end fits in
    // two ways and then yields two angles. When both fit, the alignment record is left with the
    // backward one.
    std::vector<double> kept;
    if (ElementsMatch(wx, wy, false) && ShapeMatches(wx.points, wy.points, false))
        kept.push_back(KpatAlignPointPairs(wx.points[0], wx.points[1], wy.points[0], wy.points[1]));
    const std::size_t m = wy.points.size();
    // Walked backward, the path of y begins at its last point, so m - 1 and m - 2 take the place
    // of 0 and 1.
    if (ElementsMatch(wx, wy, true) && ShapeMatches(wx.points, wy.points, true))
        kept.push_back(KpatAlignPointPairs(wx.points[0], wx.points[1], wy.points[m - 1], wy.points[m - 2]));
    for (double k : kept)
        Append(angles, k);
    return kept.empty() ? 0 : 1;
}

int RowPatPolygon(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray*)
{
    const auto& x = static_cast<const KpatPolygon&>(a);
    const auto& y = static_cast<const KpatPolygon&>(b);
    // The pen width must be exactly equal, without the tolerance. As in RowPolygon, a match
    // appends no angle.
    if (x.penWidth != y.penWidth)
        return 0;
    int state = 0, finished = 0;
    return KpatMatchOutlines(x, y, 0, &state, &finished, nullptr);
}

// ---- Surfaces.

struct WindowKey {
    // Not owned: a key is valid only as long as the surface or list that holds the window.
    const KpatWindow* window;
    KgeoBoxRep box;
};

// The window keys ordered by their boxes: x1, then y1, x2, y2.
void SortKeys(std::vector<WindowKey>* keys)
{
    // Sorting gives both surfaces the same window order however the windows were stored, so they
    // can be compared index by index. Windows with identical boxes keep their incoming order.
    std::stable_sort(keys->begin(), keys->end(), [](const WindowKey& p, const WindowKey& q) {
        return std::tie(p.box.x1, p.box.y1, p.box.x2, p.box.y2) < std::tie(q.box.x1, q.box.y1, q.box.x2, q.box.y2);
    });
}

std::vector<WindowKey> SortedKeys(const KpatSurface& s)
{
    std::vector<WindowKey> keys;
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
        KgeoBoxRep box;
        w->BoundingBox(&box);
        keys.push_back({w, box});
    }
    SortKeys(&keys);
    return keys;
}

// The windows nearest to a surface's circle outline: the minimum distance and the pairs (circle point,
// window point) of every window at that distance (within the tolerance).
int NearestWindows(const KgeoArc& circle, const std::vector<const KpatWindow*>& windows, std::vector<KgeoPointPair>* pairs)
{
    // KgeoNoDistance doubles as the starting value and must compare greater than real distances
    // for the first one to be accepted.
    int best = KgeoNoDistance;
    for (const KpatWindow* w : windows) {
        KgeoPointPair pair{};
        const int d = KpatNearestPointsArcPatPolygon(circle, *w, &pair);
        if (d < 0 || d == KgeoNoDistance)
            continue;
        // A tie within the tolerance adds its pair but leaves best as it was, so the reference
        // does not drift along a row of near ties. A clearly smaller distance drops everything
        // gathered so far: after 50, 50 and 30, with 30 outside the tolerance, one pair remains.
        if (best != KgeoNoDistance && KgeoIsEqual(d, best)) {
            pairs->push_back(pair);
        } else if (d < best) {
            best = d;
            pairs->assign(1, pair);
        }
    }
    return best;
}

bool CircleOf(const KpatSurface& s, KgeoArc* arc)
{
    const KpatVertexSpan used = s.UsedRecords();
    return !used.empty() && used[0].IsArcRecord() && used[0].GetArc(*arc, used) != 0;
}

// A surface of the sorted circle points with copies of all the windows of `source`.
std::unique_ptr<KpatSurface> PointSurface(std::vector<KgeoPoint> points, const KgeoArc& circle, const KpatSurface& source)
{
    // The points arrive in window order. They must follow the circle before they become an
    // outline, or its sides would cross. The list is taken by value because it is sorted in place.
    KpatSortPointsAlongArc(points.data(), static_cast<int>(points.size()), circle);
    auto s = std::make_unique<KpatSurface>(points.data(), static_cast<int>(points.size()));
    for (const KpatWindow* w = source.FirstWindow(); w != nullptr; w = source.NextWindow(w))
        s->AddNewWindow(static_cast<const KpatPolygon&>(*w));
    return s;
}

// Both outlines are single circles with windows: the alignment comes from the windows nearest the circles.
// Answers 1 with the candidate in `local`, 0 for no match, or -1 after deciding by two new surfaces (*result).
int CircleCandidate(const KpatSurface& sa, const KpatSurface& sb, const std::vector<WindowKey>& keysA,
                    KDoubleArray* local, KDoubleArray* angles, int* result)
{
    KgeoArc ca, cb;
    // A circle has no corner from which a turn could be read, so the windows have to supply it.
    if (!CircleOf(sa, &ca) || !CircleOf(sb, &cb))
        return 0;
    std::vector<const KpatWindow*> wa, wb;
    for (const WindowKey& k : keysA)
        wa.push_back(k.window);
    for (const KpatWindow* w = sb.FirstWindow(); w != nullptr; w = sb.NextWindow(w))
        wb.push_back(w);
    std::vector<KgeoPointPair> pa, pb;
    const int da = NearestWindows(ca, wa, &pa);
    const int db = NearestWindows(cb, wb, &pb);
    // Without a measurable window there is nothing to align by. A different distance or number of
    // nearest windows already proves the surfaces different.
    if (da == KgeoNoDistance || !KgeoIsEqual(da, db) || pa.size() != pb.size())
        return 0;
    // With a single nearest window, the circle point and the window point give the direction to
    // align. This also sets the alignment record that WindowsMatch uses next.
    if (pa.size() == 1) {
        KpatAppendAlignmentAngle(pa[0].First(), pa[0].Second(), pb[0].First(), pb[0].Second(), local);
        return 1;
    }
    // Several equally near windows leave it open which belongs to which. Their circle points are
    // made into an outline, and the surface matcher then tries its turns. That call appends to the
    // caller's list itself, so -1 tells the caller to return the result without adding more.
    std::vector<KgeoPoint> qa, qb;
    for (const KgeoPointPair& p : pa)
        qa.push_back(p.First());
    for (const KgeoPointPair& p : pb)
        qb.push_back(p.First());
    *result = RowSurface(*PointSurface(qa, ca, sa), *PointSurface(qb, cb, sb), angles);
    return -1;
}

// Relies on the alignment record holding the candidate under test, so nothing that computes
// another alignment may run between the two. The window counts must also be equal, which
// RowSurface checks beforehand.
bool WindowsMatch(const std::vector<WindowKey>& keysA, const KpatSurface& sb)
{
    std::vector<std::unique_ptr<KpatWindow>> moved;
    for (const KpatWindow* w = sb.FirstWindow(); w != nullptr; w = sb.NextWindow(w)) {
        auto copy = std::make_unique<KpatWindow>(static_cast<const KpatPolygon&>(*w));
        copy->Transform(KpatAlignment());
        moved.push_back(std::move(copy));
    }
    // The keys are built from the moved copies, since a turn changes the boxes and with them the
    // order. The copies stay owned by the list above while the keys point at them.
    std::vector<WindowKey> keysB;
    for (const auto& w : moved) {
        KgeoBoxRep box;
        w->BoundingBox(&box);
        keysB.push_back({w.get(), box});
    }
    SortKeys(&keysB);
    for (std::size_t i = 0; i < keysA.size(); ++i) {
        if (!KpatSameOutline(*keysA[i].window, *keysB[i].window))
            return false;
    }
    return true;
}

int RowSurface(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    if (static_cast<const KpatSurface&>(a).penWidth != static_cast<const KpatSurface&>(b).penWidth)
        return 0;
    // Repair changes a surface, so both are copied first. The windows are counted only afterwards,
    // on the repaired copies.
    KpatSurface sa(static_cast<const KpatSurface&>(a));
    KpatSurface sb(static_cast<const KpatSurface&>(b));
    sa.Repair(17);
    sb.Repair(17);
    if (sa.WindowCount() != sb.WindowCount())
        return 0;
    const bool withWindows = sa.WindowCount() > 0;
    const std::vector<WindowKey> keysA = SortedKeys(sa);
    // Angles collect here and reach the caller only at the end. The answer depends on how many
    // were found, so the matcher needs a real list even when the caller passes null.
    KDoubleArray found;
    int state = 0, finished = 0;
    // Each pass asks for the next turn that fits the outlines, with state remembering where to go
    // on. One outline can fit in several ways, but the windows may agree with only some of them.
    while (finished == 0) {
        KDoubleArray local;
        if (!KpatMatchOutlines(sa, sb, 1, &state, &finished, &local))
            break;
        if (!withWindows) {
            // The outline is a single element that is not a line and there are no windows to tell
            // turns apart, so one angle of 0 is recorded and the search ends.
            if (state == -1) {
                Append(&found, 0.0);
                break;
            }
            for (int i = 0; i < local.Count(); ++i)
                Append(&found, local.Items()[i]);
            continue;
        }
        if (state == -1) {
            KDoubleArray circleLocal;
            int result = 0;
            // The angle from the outline match means nothing for such an outline, so the windows
            // provide the candidate that replaces it.
            const int c = CircleCandidate(sa, sb, keysA, &circleLocal, angles, &result);
            if (c < 0)
                return result;
            if (c == 0)
                return 0;
            local = circleLocal;
        }
        if (WindowsMatch(keysA, sb)) {
            for (int i = 0; i < local.Count(); ++i)
                Append(&found, local.Items()[i]);
        } else {
            // After a failed candidate the second surface is rebuilt from the untouched input
            // before the search goes on. The keys of the first surface stay valid, as they point
            // into sa.
            sb.Assign(static_cast<const KpatSurface&>(b));
            sb.Repair(17);
            if (finished == 1)
                sb.NormalizeOrientation();
        }
    }
    for (int i = 0; i < found.Count(); ++i)
        Append(angles, found.Items()[i]);
    return found.Count() > 0 ? 1 : 0;
}

int RowPatRectangle(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    if (static_cast<const KpatRectangle&>(a).penWidth != static_cast<const KpatRectangle&>(b).penWidth)
        return 0;
    return RowRectangle(a, b, angles);
}

int RowFillet(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KpatFillet&>(a);
    const auto& y = static_cast<const KpatFillet&>(b);
    if (x.HasArcFlanks() != y.HasArcFlanks() || !KgeoIsEqual(x.tipRadius, y.tipRadius) || !KgeoIsEqual(x.Length(), y.Length()))
        return 0;
    // The line from start to direction stands for the fillet's position and heading; its form was
    // settled by the tip radius, the length and the kind of flanks above.
    return EquivalentLine(KgeoLine(x.start, x.direction), KgeoLine(y.start, y.direction), angles);
}

int RowSquareHole(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KpatSquareHole&>(a);
    const auto& y = static_cast<const KpatSquareHole&>(b);
    // These sizes are compared exactly, unlike those of the plain rectangle, which may differ
    // within the tolerance.
    if (x.width != y.width || x.height != y.height || x.cornerRadius != y.cornerRadius)
        return 0;
    Append(angles, Opposite(x.Angle() - y.Angle()));
    return 1;
}

int RowThermalLand(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    if (static_cast<const KpatThermalLand&>(a).Differs(static_cast<const KpatThermalLand&>(b)))
        return 0;
    // The angle is a fixed 0, and no alignment is computed, so the alignment record keeps whatever
    // was there before.
    Append(angles, 0.0);
    return 1;
}

int RowTanArc(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    const auto& x = static_cast<const KpatTanArc&>(a);
    const auto& y = static_cast<const KpatTanArc&>(b);
    KgeoArc ax, ay;
    // If either figure cannot produce its arc, the two count as different. The order matters: both
    // arcs are filled in by these calls before they are compared.
    if (!KgeoIsEqual(x.width, y.width) || !x.GetArc(ax) || !y.GetArc(ay))
        return 0;
    return EquivalentArc(ax, ay, angles);
}

int RowOmitTanArc(const KgeoFigure& a, const KgeoFigure& b, KDoubleArray* angles)
{
    // The same class as in RowTanArc, but here the figure is judged by its chord, so only the
    // chord's length and the width decide.
    const auto& x = static_cast<const KpatTanArc&>(a);
    const auto& y = static_cast<const KpatTanArc&>(b);
    KgeoLine lx, ly;
    if (!KgeoIsEqual(x.width, y.width) || !x.ChordLine(lx) || !y.ChordLine(ly))
        return 0;
    return EquivalentLine(lx, ly, angles);
}

// The table by type code 0 .. 50.
constexpr Row kRows[51] = {
    Never, RowArc, RowBox, RowCircle, Always, RowDonut, RowLine, RowText, RowOblong, RowPolyline,   // 0-9
    RowPolygon, RowGeoSurface, RowPolygon, RowRectangle, RowRectangle, Never, Never, RowPatArc, Never, Never,  // 10-19
    Never, Never, RowOblong, Never, Never, RowPatPolyline, RowPatPolygon, RowSurface, RowPatPolygon,           // 20-28
    RowPatRectangle, Never, Never, RowFillet, RowSquareHole, RowThermalLand, RowThermalLand, RowThermalLand,   // 29-36
    Never, Never, Never, Never, Never, Never, Never, Never, Never, Never, Never, Never,                        // 37-48
    RowTanArc, RowOmitTanArc,                                                                                  // 49-50
};

}  // namespace

int KpatFiguresEquivalent(const KgeoFigure& first, const KgeoFigure& second, KDoubleArray* angles)
{
    const int code = first.TypeCode();
    // Equal type codes are what make the static casts in the rows valid, and the range test keeps
    // the index inside the 51 entries. Both must come before the table is used.
    if (code != second.TypeCode() || code < 0 || code > 50)
        return 0;
    // Held until the return, so it covers the whole row, including nested calls when a polyline
    // compares its elements.
    const KpatQuietScope quiet;
    return kRows[code](first, second, angles);
}
