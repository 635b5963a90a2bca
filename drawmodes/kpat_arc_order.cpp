// Arc order of two points, the outline of a polygon as numbered region curves and the range records of
// curve lists.
#include "drawmodes/kpat_arc_order.h"

#include <algorithm>
#include <utility>

#include "foundation/kgeo_angle.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "relations/crossing/kg3_region_convert.h"

// Puts two points into the order an arc passes them, and turns polygon outlines into range records
// for scan-line work. KpatTangentElements appends an outline's curves to a list, KpatBoxOfSegments
// makes one record per curve of such a list, and KpatCompareSecondInt is the order to sort those
// records by. KpatArcStrokePoints stands apart and works on angles. No state is kept between
// calls.
void KpatArcStrokePoints(const KgeoArc& arc, KgeoPoint& p, KgeoPoint& q)
{
    const double a0 = arc.StartAngle();
    KgeoArc copy = arc;
    copy.SetStart(p);
    copy.SetEnd(q);
    const KgeoAngle pa(copy.StartAngle()), qa(copy.EndAngle());
    if (pa.IsEqual(a0))
        return;
    bool swap;
    if (qa.IsEqual(a0)) {
        swap = true;
    } else {
        // The plain angle order holds if both points lie on one side of the start angle and
        // reverses if the start lies between them. Counter-clockwise from 90, p at 10 and q at 180
        // lie on different sides, so pBeforeQ swaps them: the arc meets 180 first.
        const bool sameSide = (pa.IsGreater(a0) && qa.IsGreater(a0)) || (pa.IsLess(a0) && qa.IsLess(a0));
        const bool pAfterQ = pa.IsGreater(qa.Value());
        const bool pBeforeQ = pa.IsLess(qa.Value());
        if ((arc.flags & KgeoArc::Clockwise) == 0)
            swap = sameSide ? pAfterQ : pBeforeQ;
        else
            swap = sameSide ? pBeforeQ : pAfterQ;
    }
    if (swap)
        std::swap(p, q);
}

int KpatBoxOfSegments(KpatSegmentRange* records, const Kg3CurveList& list, int axis)
{
    int n = 0;
    for (Kg3CurveIterator it = list.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve& c = *it.Curve();
        const auto [xLow, xHigh] = std::minmax(c.start.x, c.end.x);
        const auto [yLow, yHigh] = std::minmax(c.start.y, c.end.y);
        KpatSegmentRange& r = records[n++];
        // A curve from (5, 2) to (1, 9) gives {1, 5, 2, 9} for axis 1 and {2, 9, 1, 5} otherwise.
        // The record points at the curve, so it must not be used after the curve is gone.
        r = axis == 1 ? KpatSegmentRange{xLow, xHigh, yLow, yHigh, &c} : KpatSegmentRange{yLow, yHigh, xLow, xHigh, &c};
    }
    return n;
}

int KpatCompareSecondInt(const void* a, const void* b)
{
    const std::int32_t x = static_cast<const KpatSegmentRange*>(a)->primaryHigh;
    const std::int32_t y = static_cast<const KpatSegmentRange*>(b)->primaryHigh;
    // Comparing instead of subtracting keeps the sign right where the difference of two 32-bit
    // values would overflow.
    return x < y ? -1 : x > y ? 1 : 0;
}

int KpatTangentElements(const KpatPolygon& polygon, Kg3CurveList& list, int, int number)
{
    int appended = 0;
    bool atFirst = true, firstIsLine = false;
    KgeoLine first;
    for (KpatTanVertexItr it(polygon); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& element = *it.Current();
        if (atFirst && element.TypeCode() == KgeoTypeLine) {
            firstIsLine = true;
            first = static_cast<const KgeoLine&>(element);
        }
        atFirst = false;
        Kg3CurveList run;
        KgeoArc corner;
        // A rounded corner's arc is cut into monotone pieces like any other arc.
        if (element.TypeCode() == KgeoTypePatTanArc && static_cast<const KpatTanArc&>(element).GetArc(corner))
            Kg3FigureToCurvesPlain(number, corner, &run, Kg3ArcFit::kMonotonePieces);
        else
            Kg3FigureToCurvesPlain(number, element, &run, Kg3ArcFit::kMonotonePieces);
        appended += run.Count();
        list.TakeAll(&run);
    }
    // A lone line from (0, 0) to (10, 0) also gets (10, 0) to (0, 0), and the answer becomes 2.
    if (appended == 1 && firstIsLine) {
        Kg3CurveList back;
        Kg3FigureToCurvesPlain(number, KgeoLine(first.end, first.start), &back, Kg3ArcFit::kMonotonePieces);
        appended += back.Count();
        list.TakeAll(&back);
    }
    return appended;
}
