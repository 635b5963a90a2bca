// Display records: construction from figures and values, and the arc record's mapping. The packed form is
// in kgr_records_pack.cpp.
#include "graphics/kgr_records.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_point_helpers.h"

namespace {

// Copies n lengths and makes sure that the pattern is not all zeros: 0, 0, 0 is stored as 0, 1, 0.
// The second word is written in that case, so n must be at least 2.
void SetPattern(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i];
        sum += src[i];
    }
    if (sum == 0)
        dst[1] = 1;
}

// A box into a record's four box words.
void BoxOf(const KgeoBoxRep& box, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2)
{
    *x1 = box.x1;
    *y1 = box.y1;
    *x2 = box.x2;
    *y2 = box.y2;
}

// A figure's bounding box into a record's four box words.
void BoxOf(const KgeoFigure& figure, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2)
{
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    // This picks the overload for a plain box, so it is not a call to itself.
    BoxOf(box, x1, y1, x2, y2);
}

}  // namespace

// The three patterns lie one after another in words: style 1 in words 0 and 1, style 2 in words 2
// to 4, style 3 in words 5 to 7. The caller must pass two lengths for style 1 and three for the
// others. Any other style leaves the table as it was.
void KgrDashTable::SetStylePattern(int style, const std::uint32_t* lengths)
{
    if (style == 1)
        SetPattern(words, lengths, 2);
    else if (style == 2 || style == 3)
        SetPattern(words + (style == 2 ? 2 : 5), lengths, 3);
}

KgrDot::KgrDot(const KgeoPoint& p, std::int32_t) : x(p.x), y(p.y)
{
    header = 0x483;
}

KgrLine::KgrLine(const KgeoLine& line, std::int32_t) : x1(line.start.x), y1(line.start.y), x2(line.end.x), y2(line.end.y)
{
    header = 0x484;
}

KgrLine::KgrLine(const KgeoPoint& a, const KgeoPoint& b) : x1(a.x), y1(a.y), x2(b.x), y2(b.y)
{
    header = 0x484;
}

// The sizes are signed differences of the corners, taken in 64 bits because corners at -2000000000
// and 2000000000 lie 4000000000 apart, more than 32 bits hold.
KgrBox::KgrBox(const KgeoBox& box, std::int32_t)
    : x(box.x1), y(box.y1), width(KgeoClamp32(std::int64_t{box.x2} - box.x1)),
      height(KgeoClamp32(std::int64_t{box.y2} - box.y1))
{
    header = 0x485;
}

KgrBox::KgrBox(std::int32_t ax, std::int32_t ay, std::int32_t w, std::int32_t h) : x(ax), y(ay), width(w), height(h)
{
    header = 0x485;
}

// The count always matches the points copied into owned_: a negative count, or a null array,
// becomes 0. The box is asked of the figure only when there are points.
KgrPolyPoints::KgrPolyPoints(const KgeoFigure& figure, std::int32_t)
{
    header = 0x588;
    count = std::max(figure.PointCount(), 0);
    if (count > 0 && figure.Points() != nullptr)
        owned_.assign(figure.Points(), figure.Points() + count);
    else
        count = 0;
    if (count > 0)
        BoxOf(figure, &boxX1, &boxY1, &boxX2, &boxY2);
}

// Only a vector text gives the record a string and font numbers; any other text keeps an empty
// string and length 0. The box and its size must be set before the aligned origin is asked for, as
// that depends on them.
KgrText::KgrText(const KgeoText& text, std::int32_t)
{
    header = 0x48C;
    const auto* vector = dynamic_cast<const KgeoVectorText*>(&text);
    if (vector != nullptr && vector->String() != nullptr)
        owned_ = vector->String();
    length = static_cast<std::int32_t>(owned_.size());
    if (vector != nullptr) {
        // A vector text's box and size come from one reading of its string (Width is 0 without one).
        KgeoBoxRep box;
        std::int32_t width = 0;
        const bool hasString = vector->BoxAndExtent(&box, &width, &boxHeight) != 0;
        BoxOf(box, &boxX1, &boxY1, &boxX2, &boxY2);
        // Without a string the width is set to 0, whatever the call left in the local.
        boxWidth = hasString ? width : 0;
    } else {
        BoxOf(text, &boxX1, &boxY1, &boxX2, &boxY2);
        boxWidth = text.Width();
        boxHeight = text.characterHeight;
    }
    originX = text.origin.x;
    originY = text.origin.y;
    charWidth = text.characterWidth;
    charHeight = text.characterHeight;
    spacing = text.spacing;
    mirror = text.mirrorFlags & 3;
    // Radians become hundred-thousandths of a degree, rounded to an integer: a quarter turn is
    // stored as 9000000.
    angle = KgeoRound(text.angle * 180.0 * 100000.0 / 3.14159265358979323846);
    lineGap = text.lineGap;
    penWidth = text.penWidth;
    const KgeoPoint aligned = text.AlignedOrigin(boxWidth, boxHeight);
    alignedX = aligned.x;
    alignedY = aligned.y;
    frame1 = text.frameFlags & 1;
    // The masked value is 2 or 0, not 1 or 0.
    frame2 = text.frameFlags & 2;
    margin1 = text.margin1;
    margin2 = text.margin2;
    if (vector != nullptr) {
        fontNumber = vector->fontNumber;
        wideFontNumber = vector->wideFontNumber;
    }
}

KgrCircle::KgrCircle(const KgeoPoint& centre, std::int32_t r) : cx(centre.x), cy(centre.y), radius(r)
{
    header = 0x486;
}

KgrCircle::KgrCircle(const KgeoCircle& circle, std::int32_t) : KgrCircle(circle.centre, circle.radius) {}

// The record holds its ends as directions from the centre, on a circle of radius 1. A nonzero
// boxFlag skips the bounding box, and this constructor then does not write the box words.
KgrArc::KgrArc(const KgeoArc& arc, int boxFlag, std::int32_t)
{
    header = 0x487;
    KgeoPoint centre;
    arc.ReferencePoint(&centre);
    cx = centre.x;
    cy = centre.y;
    radius = arc.radius;
    // The figure keeps the direction towards the centre, so negating it gives the one from the
    // centre to the start.
    startX = -arc.toCentre.x / KgeoUnitScale;
    startY = -arc.toCentre.y / KgeoUnitScale;
    endX = arc.EndCos();
    endY = arc.EndSin();
    fullCircle = arc.IsFullCircle();
    if (boxFlag == 0)
        BoxOf(arc, &boxX1, &boxY1, &boxX2, &boxY2);
    // Exchanging the ends of a clockwise arc describes the same sweep in the opposite sense. The
    // tangent mark is ignored in the test, but any other flag beside Clockwise leaves the ends in
    // place, and so does a whole circle.
    if ((arc.flags & KgeoArc::WholeCircle) == 0 && (arc.flags & ~KgeoArc::TangentMark) == KgeoArc::Clockwise) {
        std::swap(startX, endX);
        std::swap(startY, endY);
    }
}

// With centre (10,10), radius 5 and start (15,10) the start direction is (1,0). The directions are
// not normalised, so a point off the circle gives a length other than 1. Equal start and end
// points mean a full circle. The box is not written here.
KgrArc::KgrArc(const KgeoPoint& centre, std::int32_t r, const KgeoPoint& start, const KgeoPoint& end)
{
    header = 0x487;
    cx = centre.x;
    cy = centre.y;
    radius = r;
    // A zero radius divides by 1 instead, which leaves the plain offsets from the centre.
    const double d = r != 0 ? r : 1.0;
    startX = (static_cast<double>(start.x) - centre.x) / d;
    startY = (static_cast<double>(start.y) - centre.y) / d;
    endX = (static_cast<double>(end.x) - centre.x) / d;
    endY = (static_cast<double>(end.y) - centre.y) / d;
    fullCircle = start == end ? 1 : 0;
}

// The value 99 stands for undecided: the answer then comes from comparing the two directions
// exactly. Any other value is returned as it is.
int KgrArc::IsFullCircle() const
{
    if (fullCircle != 99)
        return fullCircle;
    return startX == endX && startY == endY ? 1 : 0;
}

void KgrArc::Transform(const KgeoAffine& t, const KgrArc& source)
{
    // This comes first because it starts by assigning the whole source, which would overwrite a
    // centre and box already mapped.
    TransformShape(t, source);
    const KgeoPoint c = t.Apply(KgeoPoint{source.cx, source.cy});
    cx = c.x;
    cy = c.y;
    const KgeoPoint b1 = t.Apply(KgeoPoint{source.boxX1, source.boxY1});
    const KgeoPoint b2 = t.Apply(KgeoPoint{source.boxX2, source.boxY2});
    boxX1 = b1.x;
    boxY1 = b1.y;
    boxX2 = b2.x;
    boxY2 = b2.y;
}

// Maps the radius and end directions only. Directions are turned and mirrored but neither moved
// nor scaled, so their length stays; the centre and box are left to Transform.
void KgrArc::TransformShape(const KgeoAffine& t, const KgrArc& source)
{
    Assign(source);
    const KgeoRatio ratio = t.Ratio();
    // The product is formed in 64 bits before dividing, and the division drops the fraction: a
    // ratio of 3 to 2 takes radius 5 to 7. A zero denominator keeps the source's radius.
    radius = ratio.den != 0 ? KgeoClamp32(std::int64_t{ratio.num} * source.radius / ratio.den) : source.radius;
    const double xs = t.xsign, ys = t.ysign;
    // No turn and the right-angle turns are done by exchanging and negating coordinates, which is
    // exact; the cosine of a quarter turn in floating point is not quite 0. Exact results matter
    // to IsFullCircle, which may compare directions for equality.
    const int quarter = t.angle == 0.0 ? -1 : KgrRightAngleQuadrant(t.angle);
    const double c0 = std::cos(t.angle), s0 = std::sin(t.angle);
    // The turn comes first and the mirror signs after it: a quarter turn takes (1,0) to (0,1), and
    // a negative ys then makes that (0,-1).
    auto map = [&](double x, double y, double* ox, double* oy) {
        switch (quarter) {
        case -1: *ox = xs * x; *oy = ys * y; break;
        case 1: *ox = -xs * y; *oy = ys * x; break;
        case 2: *ox = -xs * x; *oy = -ys * y; break;
        case 3: *ox = xs * y; *oy = -ys * x; break;
        default: *ox = xs * (c0 * x - s0 * y); *oy = ys * (s0 * x + c0 * y); break;
        }
    };
    map(source.startX, source.startY, &startX, &startY);
    map(source.endX, source.endY, &endX, &endY);
    // A mirror in one axis reverses the sense of the sweep, so the ends change places. Mirrors in
    // both axes amount to a half turn and need no exchange.
    if (xs * ys < 0) {
        std::swap(startX, endX);
        std::swap(startY, endY);
    }
}

KgrDonut::KgrDonut(const KgeoDonut& donut, std::int32_t) : KgrDonut(donut.centre, donut.radius, donut.inner) {}

KgrDonut::KgrDonut(const KgeoPoint& centre, std::int32_t outer, std::int32_t innerRadius)
    : KgrCircle(centre, outer), inner(innerRadius)
{
    // The circle's constructor has already written its own header, so this must follow it.
    header = 0x48D;
}

KgrOblong::KgrOblong(const KgeoOblong& oblong, std::int32_t) : KgrLine(oblong.start, oblong.end)
{
    header = 0x48E;
    // An odd width loses its half unit: 7 gives 3.
    halfWidth = oblong.width >> 1;
}

// The oval becomes an axis and a half width. The axis ends lie l - w from the centre, so that
// round ends of radius w reach out to l: width 20 and height 60 about (100,100) give ends
// (120,100) and (80,100) with half width 10.
KgrOval::KgrOval(const KgeoOval& oval, std::int32_t)
{
    const std::int32_t w = oval.width >> 1;
    const std::int32_t l = oval.height >> 1;   // the oval's length is its height
    KgeoPoint a{KgeoClamp32(std::int64_t{oval.centre.x} + (l - w)), oval.centre.y};
    KgeoPoint b{KgeoClamp32(std::int64_t{oval.centre.x} - (l - w)), oval.centre.y};
    // The ends of the axis turned about the centre, the angle's cosine and sine worked out once for both.
    // An unturned oval (most pads) keeps its ends: turning by a cosine of 1 and a sine of 0 gives back
    // every integer point exactly.
    if (oval.angle != 0.0) {
        const double c = std::cos(oval.angle);
        const double s = std::sin(oval.angle);
        a.RotateAbout(c, s, oval.centre);
        b.RotateAbout(c, s, oval.centre);
    }
    x1 = a.x;
    y1 = a.y;
    x2 = b.x;
    y2 = b.y;
    halfWidth = w;
}

// The point is the centre, unlike a KgrBox, whose point is a corner.
KgrRectangle::KgrRectangle(const KgeoPoint& centre, std::int32_t w, std::int32_t h, double a)
    : cx(centre.x), cy(centre.y), width(w), height(h), angle(a)
{
    header = 32;
}

// The outline goes in first, so ring 0 is the outline and the windows follow in the surface's
// order.
KgrPolygonSet::KgrPolygonSet(const KgeoSurface& surface)
{
    AddRing(surface.Points(), surface.PointCount());
    for (const KgeoWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        AddRing(w->Points(), w->PointCount());
}

KgrPolygonSet::KgrPolygonSet(const KgeoPoint* points, int count)
{
    AddRing(points, count);
}

// A count of zero or less still adds an empty ring, so ring numbers stay in step with the
// surface's windows.
void KgrPolygonSet::AddRing(const KgeoPoint* points, int count)
{
    rings_.emplace_back(points, points + (count > 0 ? count : 0));
}
