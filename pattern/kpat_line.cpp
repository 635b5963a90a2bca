// The wide line as a figure: its values, transform, box, containment and nearest points (as an oblong of its
// width), its side lines and the crossing tests of the crossing matrix. Caps and joins are
// kpat_line_outline.cpp.
#include "pattern/kpat_line.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_line_frame.h"

namespace {

// (w + 1) >> 1 without overflow at the top of the range.
std::int32_t RoundedHalf(std::int64_t w)
{
    return KgeoClamp32((w + 1) >> 1);
}

}  // namespace

int KpatLine::SetExtension(std::int32_t percent)
{
    if (percent < -100 || percent > 100)
        return 0;
    extension = percent;
    return 1;
}

KpatLine& KpatLine::Assign(const KpatLine& other)
{
    start = other.start;
    end = other.end;
    width = other.width;
    extension = other.extension;
    return *this;
}

void KpatLine::Transform(const KgeoAffine& t)
{
    KgeoLine::Transform(t);
    width = t.ScaleLength(width);
}

KgeoBoxRep* KpatLine::BoundingBox(KgeoBoxRep* out) const
{
    *out = BoxOf(start, end, width);
    return out;
}


KgeoFigure* KpatLine::Clone() const
{
    return new KpatLine(*this);
}

int KpatLine::ContainsPolyline(const KgeoPoint* points, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!ContainsPoint(points[i]))
            return 0;
    }
    return 1;
}

int KpatLine::ContainsPoint(const KgeoPoint& p) const
{
    return RoundedHalf(width) >= KgeoLine::DistanceToPoint(p) ? 1 : 0;
}

int KpatLine::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KgeoBoxRep pair;
    return NearestToPolyline(points, count, &pair);
}

int KpatLine::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoPoint nearest = p;
    return NearestToPoint(p, &nearest);
}

int KpatLine::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    return KgeoOblong(*this, width).NearestToPolyline(points, count, pair);
}

int KpatLine::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    return KgeoOblong(*this, width).NearestToPoint(p, nearest);
}

int KpatLine::TypeCode() const
{
    return KgeoTypePatLine;
}

namespace {

// The side line offset by o (hw n to the left, -hw n to the right), its ends shifted by e = k d along the
// line; l = |d|.
void OffsetSideLine(const KpatLine& line, double l, double ox, double oy, KgeoLine& out)
{
    const double k = line.extension * 0.01 * (line.width / 2.0) / l;
    const double ex = k * line.Dx(), ey = k * line.Dy();
    out = KgeoLine(line.start + KgeoPoint{KgeoRound(ox - ex), KgeoRound(oy - ey)},
                   line.end + KgeoPoint{KgeoRound(ox + ex), KgeoRound(oy + ey)});
}

void SideLineOf(const KpatLine& line, double side, KgeoLine& out)
{
    const double l = KgeoHypot(line.Dx(), line.Dy());
    if (KgeoIsZeroDouble(l)) {
        out = KgeoLine(line.start, line.end);
        return;
    }
    const double hw = line.width / 2.0;
    OffsetSideLine(line, l, side * hw * -line.Dy() / l, side * hw * line.Dx() / l, out);
}

}  // namespace

// The frame's band offsets are hw dy / L and hw dx / L: the left side's o is (-c.x, c.y), the right side's
// (c.x, -c.y), as side hw (-dy) / L and side hw dx / L give them (a zero may carry the other sign, which
// rounds alike).
void KpatLine::SideLine(const KpatLineFrame& frame, bool left, KgeoLine& out) const
{
    if (KgeoIsZeroDouble(frame.length)) {
        out = KgeoLine(start, end);
        return;
    }
    if (left)
        OffsetSideLine(*this, frame.length, -frame.cx, frame.cy, out);
    else
        OffsetSideLine(*this, frame.length, frame.cx, -frame.cy, out);
}

void KpatLine::SideLine1(KgeoLine& out) const
{
    SideLineOf(*this, 1.0, out);
}

void KpatLine::SideLine2(KgeoLine& out) const
{
    SideLineOf(*this, -1.0, out);
}

// Crossing tests.

KpatLine KpatLine::Extended() const
{
    KgeoPoint v{0, 0};
    DirectionVector(&v, static_cast<double>(KgeoRound(width * 0.01 * extension)));
    return KpatLine(start - v, end + v, width, 0);
}

int KpatLine::CrossesBox(const KgeoBox& box) const
{
    return extension != 0 ? Extended().CrossesBoxPlain(box) : CrossesBoxPlain(box);
}

int KpatLine::CrossesFigure(const KgeoCircle& circle) const
{
    return extension != 0 ? Extended().CrossesFigurePlain(circle) : CrossesFigurePlain(circle);
}

int KpatLine::CrossesLine(const KpatLine& other) const
{
    if (extension == 0 && other.extension == 0)
        return CrossesLinePlain(other);
    const KpatLine self = extension != 0 ? Extended() : *this;
    const KpatLine that = other.extension != 0 ? other.Extended() : other;
    return self.CrossesLinePlain(that);
}

int KpatLine::CrossesBoxPlain(const KgeoBox& box) const
{
    const std::int32_t b = KgeoClamp32(std::max<std::int64_t>(std::int64_t{RoundedHalf(width)} - KgeoGetTolerance(), 1));
    KgeoBox grown(box);
    grown.Expand(b);
    if (grown.OutCode(start) & grown.OutCode(end))
        return 0;
    auto strictlyInside = [&box](const KgeoPoint& p) {
        return box.x1 < p.x && p.x < box.x2 && box.y1 < p.y && p.y < box.y2;
    };
    if (strictlyInside(start) || strictlyInside(end))
        return 1;
    const KgeoLine edges[4] = {KgeoLine({box.x1, box.y1}, {box.x1, box.y2}), KgeoLine({box.x1, box.y1}, {box.x2, box.y1}),
                               KgeoLine({box.x2, box.y1}, {box.x2, box.y2}), KgeoLine({box.x1, box.y2}, {box.x2, box.y2})};
    int nearest = KgeoNoDistance;
    for (const KgeoLine& edge : edges)
        nearest = std::min(nearest, DistanceToLine(edge));
    return nearest < b ? 1 : 0;
}

int KpatLine::CrossesFigurePlain(const KgeoCircle& circle) const
{
    const std::int64_t limit = std::max<std::int64_t>(
        std::int64_t{RoundedHalf(width)} + circle.radius - KgeoGetTolerance(), 1);
    return KgeoLine::DistanceToPoint(circle.centre) < limit ? 1 : 0;
}

int KpatLine::CrossesLinePlain(const KpatLine& other) const
{
    const std::int32_t c =
        KgeoClamp32(std::max<std::int64_t>(((std::int64_t{other.width} + width + 1) >> 1) - KgeoGetTolerance(), 1));
    KgeoBox box(start, end);
    box.Expand(c);
    if (box.OutCode(other.start) & box.OutCode(other.end))
        return 0;
    return DistanceToLine(other) < c ? 1 : 0;
}
