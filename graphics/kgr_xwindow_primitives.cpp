// The window device's device-coordinate primitives: which back-end calls, styles and wide routines each
// one ends in. A line is wide when the device line width is above 1 pixel; the half width given to the
// wide routines is that width shifted right by one.
#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "graphics/kgr_xwindow.h"

namespace {

// Points handed to the 16-bit primitives keep the low half of each coordinate, sign-extended.
KgeoPoint Narrow(const KgeoPoint& p)
{
    // The coordinate wraps instead of being clamped: 40000 becomes 40000 - 65536 = -25536, while
    // values from -32768 to 32767 come through unchanged.
    return {static_cast<std::int16_t>(p.x & 0xFFFF), static_cast<std::int16_t>(p.y & 0xFFFF)};
}

}  // namespace

// Fills several rings in one PolygonSetFill call. A single ring goes to DrawPolygon instead, which
// also tests for line style 4.
void KgrXWindow::FillPolygons(const KgrPolygonSet& set)
{
    if (set.RingCount() == 0)
        return;
    if (set.RingCount() == 1) {
        DrawPolygon(set.Points(0), set.PointCount(0));
        return;
    }
    BeginBatch();
    const int pattern = FillPattern();
    int effective = pattern;
    // Pattern 2 or 3 with a pitch below 2 is filled as pattern 1, but here only in dash pitch mode
    // 1; in other modes the pattern stays as it is.
    if ((pattern == 2 || pattern == 3) && DashPitchMode() == 1 && GetDashPitch() < 2)
        effective = 1;
    // assign reuses the room of rings that survive the resize. Going from five rings to two
    // destroys the last three along with their buffers.
    std::vector<std::vector<KgeoPoint>>& rings = setRings_;   // kept from set to set with their room
    rings.resize(static_cast<std::size_t>(set.RingCount()));
    for (int i = 0; i < set.RingCount(); ++i)
        rings[static_cast<std::size_t>(i)].assign(set.Points(i), set.Points(i) + set.PointCount(i));
    const int outlineFlag = PatternOutline();
    // Read before the flag is set to 0 further down, because this is the value put back after the
    // fill.
    const int savedOutlineFlag = SavedPatternOutline();   // under the fill override only this one changes
    // The outlines are drawn here, ahead of the fill, and the flag is then cleared so that it
    // reads 0 while PolygonSetFill runs.
    if ((effective == 1 || effective > 6) && outlineFlag == 1) {
        for (const auto& ring : rings)
            ClosedThinPolyline(ring.data(), static_cast<int>(ring.size()));
        SetPatternOutline(0);
    }
    // Tests the effective pattern, so a pattern 2 or 3 replaced by 1 above also gets the paint
    // region. It is set back to 0 after the fill whatever the pattern was.
    if (effective == 1)
        SetPaintRegion(1);
    PolygonSetFill(effective, rings);
    SetPaintRegion(0);
    SetPatternOutline(savedOutlineFlag);
    EndBatch();
    // Must stay last: it can empty setRings_, which `rings` refers to.
    BoundSetScratch();
}

// Counts capacity, not size, since memory stays held after a vector shrinks. The outer arrays are
// added first, then the point buffer that each ring owns.
std::size_t KgrXWindow::SetScratchBytes() const
{
    std::size_t bytes = (setRings_.capacity() + joinRings_.capacity()) * sizeof(std::vector<KgeoPoint>) +
                        bridges_.capacity() * sizeof(int) + joined_.capacity() * sizeof(KgeoPoint);
    for (const std::vector<std::vector<KgeoPoint>>* rings : {&setRings_, &joinRings_})
        for (const std::vector<KgeoPoint>& ring : *rings)
            bytes += ring.capacity() * sizeof(KgeoPoint);
    return bytes;
}

// After a set larger than the bound, the scratch is given back whole: the next set allocates its own room,
// which later sets of its size then reuse.
void KgrXWindow::BoundSetScratch()
{
    if (SetScratchBytes() <= kSetScratchBound)
        return;
    // Swapping with an empty temporary frees the memory when the temporary dies at the end of the
    // statement; clear() would keep the capacity.
    std::vector<std::vector<KgeoPoint>>().swap(setRings_);
    std::vector<std::vector<KgeoPoint>>().swap(joinRings_);
    std::vector<int>().swap(bridges_);
    std::vector<KgeoPoint>().swap(joined_);
}

void KgrXWindow::DrawPolyline(const KgeoPoint* points, int count)
{
    // Widths 2 and 3 both give 1, and width 1 gives 0. The styled branch is tested first, so it
    // can receive a half width of 0.
    const int h = GetLineWidth() >> 1;
    if (LineStyle() != 0)
        DrawStyledPolyline(points, count, h);
    else if (GetLineWidth() > 1)
        WidePolyline(points, count, h);
    else
        BackPolyline(points, count);
}

void KgrXWindow::DrawLine(const KgeoPoint& a, const KgeoPoint& b)
{
    // A line width attribute of 0 forces a half width of 0, so an unstyled line is thin whatever
    // GetLineWidth() returns. DrawPolyline makes no such test.
    const int h = LineWidthAttribute() == 0 ? 0 : GetLineWidth() >> 1;
    if (LineStyle() != 0) {
        const KgeoPoint line[2] = {a, b};
        DrawStyledPolyline(line, 2, h);
    } else if (h > 0) {
        WideLine(a, b, h);
    } else {
        BackLine(a.x, a.y, b.x, b.y);
    }
}

void KgrXWindow::DrawWideDot(const KgeoPoint& p)
{
    Dot(p, GetLineWidth() >> 1);
}

void KgrXWindow::DrawCircle(const KgeoCircle& circle)
{
    const std::int64_t r = circle.radius;
    // The circle is passed as a corner and a size: centre (100, 50) with radius 20 gives 80, 30,
    // 40, 40. The 64-bit radius keeps the subtraction and the doubling from overflowing before the
    // clamp.
    BackEllipseOutline(KgeoClamp32(circle.centre.x - r), KgeoClamp32(circle.centre.y - r), KgeoClamp32(2 * r),
                       KgeoClamp32(2 * r));
}

void KgrXWindow::DrawArc(const KgeoArc& arc)
{
    // arcPoints_ is scratch shared by the arc and circle methods, so its contents last only until
    // the next of them runs.
    arcPoints_.clear();
    ArcToPoints(arc, arcPoints_);
    BackPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()));
}

void KgrXWindow::DrawRectangle(const KgeoBoxRep& box)
{
    BackBoxOutline(box.x1, box.y1, KgeoClamp32(std::int64_t{box.x2} - box.x1), KgeoClamp32(std::int64_t{box.y2} - box.y1));
}

void KgrXWindow::DrawLineFigure(const KgeoLine& line)
{
    BackLine(line.start.x, line.start.y, line.end.x, line.end.y);
}

void KgrXWindow::DrawThinPolyline(const KgeoPoint* points, int count)
{
    // A negative count would turn into a huge size_t, hence the max with 0.
    work_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        work_[static_cast<std::size_t>(i)] = Narrow(points[i]);
    BackPolyline(work_.data(), count);
}

void KgrXWindow::DrawArc3Points(const KgeoPoint& start, const KgeoPoint& pass, const KgeoPoint& end)
{
    // The cross product is zero when the three points lie on one line or coincide. For (0,0),
    // (5,5), (10,0) it is 5*0 - 5*10 = -50, so an arc is drawn; with pass at (5,0) it is 0.
    const std::int64_t cross = (std::int64_t{pass.x} - start.x) * (std::int64_t{end.y} - start.y) -
                               (std::int64_t{pass.y} - start.y) * (std::int64_t{end.x} - start.x);
    arcPoints_.clear();
    if (cross != 0) {
        // Reached only with a non-zero cross product, so the three points are distinct and not in
        // line.
        ArcToPoints(KgeoArc(start, pass, end), arcPoints_);
    } else if (end == start) {
        // Equal ends make the cross product zero, so this case has to be picked out before the
        // straight line.
        CircleToPoints(KgeoCircle(start, pass), arcPoints_);
    } else {
        // pass has no influence here: even when it lies beyond end, the line runs from start to
        // end only.
        BackLine(start.x, start.y, end.x, end.y);
        return;
    }
    BackPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()));
}

void KgrXWindow::DrawThinLine(const KgeoPoint& a, const KgeoPoint& b)
{
    BackLine(a.x, a.y, b.x, b.y);
}

void KgrXWindow::DrawPoint(const KgeoPoint& p)
{
    BackPixel(p.x, p.y);
}

void KgrXWindow::DrawShortPoints(const KgeoPoint* points, int count)
{
    BeginBatch();
    for (int i = 0; i < count; ++i) {
        const KgeoPoint p = Narrow(points[i]);
        BackPixel(p.x, p.y);
    }
    EndBatch();
}

void KgrXWindow::DrawClosedPolyline(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    // One extra slot holds the repeated first point, which is added even if the last point already
    // equals it: 4 points are sent as 5.
    work_.resize(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        work_[static_cast<std::size_t>(i)] = Narrow(points[i]);
    work_[static_cast<std::size_t>(count)] = work_[0];
    BackPolyline(work_.data(), count + 1);
}

// The closed outline of a point list as a thin polyline (the first point appended when the last differs).
void KgrXWindow::ClosedThinPolyline(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    // Copies into work2_, not work_, because FillPolygonPattern passes work_ itself as the source
    // and still needs it unchanged for the fill afterwards.
    work2_.assign(points, points + count);
    if (!(work2_.back() == work2_.front()))
        work2_.push_back(work2_.front());
    BackPolyline(work2_.data(), static_cast<int>(work2_.size()));
}

void KgrXWindow::FillPolygonPattern(const KgeoPoint* points, int count)
{
    work_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        work_[static_cast<std::size_t>(i)] = Narrow(points[i]);
    BeginBatch();
    const bool user = FillPattern() > 6;
    // The outline comes before SetPatternFill(1), so it is drawn while the pattern fill is still
    // off, as these fill methods leave it.
    if (user && PatternOutline() == 1)
        ClosedThinPolyline(work_.data(), count);
    SetPatternFill(user ? 1 : 0);
    // Fewer than three points enclose no area, so nothing is filled, though a user pattern may
    // already have had its outline drawn.
    if (count > 2)
        BackPolygon(work_.data(), count);
    // Switched off again so that later drawing does not inherit the pattern fill.
    SetPatternFill(0);
    EndBatch();
}

void KgrXWindow::FillRectangle(const KgeoBoxRep& box)
{
    BeginBatch();
    const bool user = FillPattern() > 6;
    const int w = KgeoClamp32(std::int64_t{box.x2} - box.x1), h = KgeoClamp32(std::int64_t{box.y2} - box.y1);
    if (user && PatternOutline() == 1)
        BackBoxOutline(box.x1, box.y1, w, h);
    SetPatternFill(user ? 1 : 0);
    if (user) {
        // The corners run round the box in order; swapping two neighbours would make the polygon
        // cross itself.
        const KgeoPoint corners[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
        BackPolygon(corners, 4);
    } else {
        BackFilledBox(box.x1, box.y1, w, h);
    }
    SetPatternFill(0);
    EndBatch();
}

void KgrXWindow::FillCircle(const KgeoCircle& circle)
{
    BeginBatch();
    const bool user = FillPattern() > 6;
    const std::int64_t r = circle.radius;
    const int x = KgeoClamp32(circle.centre.x - r), y = KgeoClamp32(circle.centre.y - r);
    if (user && PatternOutline() == 1)
        BackEllipseOutline(x, y, KgeoClamp32(2 * r), KgeoClamp32(2 * r));
    SetPatternFill(user ? 1 : 0);
    if (r == 1)
        BackBoxOutline(circle.centre.x - 1, circle.centre.y - 1, 1, 1);   // a 2 x 2 pixel square
    else
        BackEllipseFill(x, y, KgeoClamp32(2 * r), KgeoClamp32(2 * r));
    SetPatternFill(0);
    EndBatch();
}

void KgrXWindow::FillArc(const KgeoArc& arc)
{
    arcPoints_.clear();
    // These are the same points DrawArc draws as an open line, and no centre is added to them
    // before the fill.
    ArcToPoints(arc, arcPoints_);
    BeginBatch();
    const bool user = FillPattern() > 6;
    if (user && PatternOutline() == 1)
        ClosedThinPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()));
    SetPatternFill(user ? 1 : 0);
    if (arcPoints_.size() > 2)
        BackPolygon(arcPoints_.data(), static_cast<int>(arcPoints_.size()));
    SetPatternFill(0);
    EndBatch();
}

void KgrXWindow::DrawBoxCross(const KgeoBoxRep& box)
{
    BeginBatch();
    BackLine(box.x1, box.y1, box.x2, box.y2);
    BackLine(box.x2, box.y1, box.x1, box.y2);
    EndBatch();
}

void KgrXWindow::CopyArea(const KgeoBoxRep& box, const KgeoPoint& to)
{
    BackCopyArea(box.x1, box.y1, KgeoClamp32(std::int64_t{box.x2} - box.x1), KgeoClamp32(std::int64_t{box.y2} - box.y1),
                 to.x, to.y);
}

void KgrXWindow::DrawPolygon(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    // Line style 4 is tested before the fill pattern, so it gives an outline and no fill whatever
    // the pattern.
    if (LineStyle() == 4) {
        PolygonOutline(points, count);
        return;
    }
    const int pattern = FillPattern();
    int effective = pattern;
    // Pattern 3 with pitch 1 is filled as pattern 1; with pitch 2 it stays 3. Unlike FillPolygons,
    // this does not look at the dash pitch mode.
    if ((pattern == 2 || pattern == 3) && GetDashPitch() <= 1)
        effective = 1;
    PolygonFill(effective, points, count);
}

void KgrXWindow::DrawPoints(const KgeoPoint* points, int count)
{
    BeginBatch();
    // Coordinates go out at full width here, whereas DrawShortPoints narrows them first.
    for (int i = 0; i < count; ++i)
        BackPixel(points[i].x, points[i].y);
    EndBatch();
}

void KgrXWindow::DrawFigurePoints(const KgeoFigure& figure)
{
    // The KgrDevice:: prefix is needed: without it the method would call itself without end.
    KgrDevice::DrawFigurePoints(figure);
}
