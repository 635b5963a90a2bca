// Dimensions through a drawing mode: radius, diameter, linear and angle dimensions and dimension texts
// become board polylines, arcs, polygons and texts drawn by the mode's own entries inside one batch.
// Every dimension line, arc and extension line is a polyline of the dimension line width W of the process
// dimension settings; it stops at the frame of its text when texts are framed (or broken at texts) and it
// crosses the frame. Arrow heads are dots, filled triangles or open triangles by the arrow's style.
//
// Settings read (KpatProcessDimSettings): arrowAngle, arrowLength, dotSize, extensionOffset1 (how far an
// extension line runs past the tip), extensionOffset2 (the gap at the foot), lineWidth (W), textFrame,
// frameOnlyWithTolerance, textOutline (break lines at texts).
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/kpat_pieces_outside.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "relations/crossing/kpat_touch_polyline.h"

namespace {

// Bits of a dimension's lineFlags. The stubs bit matters only when the arrows lie outside the
// tips; the no-line and no-text bits are tested by the linear and angle dimensions, not by radius
// and diameter.
constexpr std::int32_t kStubsOnly = 1;
constexpr std::int32_t kNoLine = 4;
constexpr std::int32_t kNoText = 8;

std::int32_t LineWidth()
{
    return KpatProcessDimSettings().lineWidth;
}

// p + the vector v scaled to length (rounded); p for a null v.
KgeoPoint Along(const KgeoPoint& p, const KgeoPoint& v, double length)
{
    // A null vector has no direction, so coincident points give p back unmoved. A negative length
    // runs against v; LinearDimension relies on that to shorten a line.
    if (v.x == 0 && v.y == 0)
        return p;
    KgeoPoint d;
    KgeoEVector(v).Times(&d, length);
    return p + d;
}

KgeoPoint Minus(const KgeoPoint& v)
{
    return {-v.x, -v.y};
}

KpatPolyline Segment(const KgeoPoint& a, const KgeoPoint& b)
{
    KpatPolyline line(2);
    line.AppendPoint(a);
    line.AppendPoint(b);
    line.SetWidth(LineWidth(), -1);
    return line;
}

KpatPolyline ArcLine(const KgeoArc& arc)
{
    KpatPolyline line(3);
    line.AppendPatArc(KpatArc(arc, LineWidth(), LineWidth()));
    return line;
}

KpatPolygon FrameOf(const KpatDimText* text)
{
    KgeoPolygon frame;
    if (text != nullptr)
        text->FramePolygon(frame);
    // A missing text or a frame without points becomes an empty polygon, which EmitDimensionLine
    // takes as nothing to break at.
    return frame.PointCount() > 0 ? KpatPolygon(frame.Points(), frame.PointCount()) : KpatPolygon();
}

bool IsFramed(const KpatDimText* text)
{
    const KpatDimSettings& s = KpatProcessDimSettings();
    // With frameOnlyWithTolerance set, a text without a tolerance counts as unframed even though
    // textFrame is on.
    return text != nullptr && s.textFrame != 0 && (s.frameOnlyWithTolerance == 0 || text->HasTolerance() != 0);
}

// The arrow head of the arrow's style: 0 none, 1 dot, 2 filled triangle, 3 open triangle.
void ArrowHead(KpatDsmBase& mode, const KpatDimArrow& arrow, const KgeoPoint& direction)
{
    switch (arrow.style) {
    case 1:
        mode.DrawDotArrow(arrow.tip, direction.x, direction.y);
        break;
    case 2:
        mode.DrawFilledArrow(arrow.tip, direction.x, direction.y);
        break;
    case 3:
        mode.DrawOpenArrow(arrow.tip, direction.x, direction.y);
        break;
    default:
        break;
    }
}

// The dimension's parts, shared by the four kinds.
class DimensionDrawing {
public:
    // Holds references, so it must not outlive the dimension call. Text or TextUnlessLeftOut has
    // to run before any line, arc or extension, because they set the frame at which those are
    // broken.
    DimensionDrawing(KpatDsmBase& mode, const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont)
        : mode_(mode), d_(dimension), font_(font), wideFont_(wideFont)
    {
    }

    void Text()
    {
        if (d_.Text() != nullptr)
            mode_.DrawDimensionText(*d_.Text(), 1, 0, font_, wideFont_);
        frame_ = FrameOf(d_.Text());
    }
    // The text unless the options leave it out; the frame in any case.
    void TextUnlessLeftOut()
    {
        if ((d_.lineFlags & kNoText) == 0)
            Text();
        else
            frame_ = FrameOf(d_.Text());
    }
    void Line(const KgeoPoint& a, const KgeoPoint& b) { mode_.EmitDimensionLine(Segment(a, b), frame_, d_.Text()); }
    void Arc(const KgeoArc& arc) { mode_.EmitDimensionLine(ArcLine(arc), frame_, d_.Text()); }
    void Arrow(const KpatDimArrow& arrow, const KgeoPoint& direction) { ArrowHead(mode_, arrow, direction); }
    // An extension line from the foot (after the gap) to beyond the tip, along q.
    void Extension(const KpatDimAstArrow& arrow, const KgeoPoint& q)
    {
        if ((arrow.flags & KpatDimAstArrow::NoAssistLine) != 0)
            return;
        const KpatDimSettings& s = KpatProcessDimSettings();
        // Both ends move the same way along q. With foot (0,0), tip (0,1000), extensionOffset2 50
        // and extensionOffset1 100, the line runs from (0,50) to (0,1100).
        Line(Along(arrow.foot, q, s.extensionOffset2), Along(arrow.tip, q, s.extensionOffset1));
    }

    const KpatDimension& Dimension() const { return d_; }

private:
    KpatDsmBase& mode_;
    const KpatDimension& d_;
    KgeoFont* font_;
    KgeoFont* wideFont_;
    KpatPolygon frame_;
};

// The two-arrow dimensions draw their line between (or beyond) the tips.
void TwoTipLine(DimensionDrawing& draw, const KpatDimArrow& first, const KpatDimArrow& second, bool outside,
                std::int32_t options, bool firstArrow, bool secondArrow)
{
    const KgeoPoint t1 = first.tip, t2 = second.tip, e = t2 - t1;
    if (outside) {
        // Outside placement: each head's body points away from the other tip, hence the reversed
        // direction for the first arrow.
        if (firstArrow)
            draw.Arrow(first, Minus(e));
        if (secondArrow)
            draw.Arrow(second, e);
        // The line is lengthened by each arrow's own length. For tips (0,0) and (1000,0) and
        // lengths of 200, it runs from (-200,0) to (1200,0), or with stubs only as two pieces,
        // -200 to 0 and 1000 to 1200.
        const KgeoPoint before = Along(t1, Minus(e), first.length), after = Along(t2, e, second.length);
        if ((options & kStubsOnly) != 0) {
            draw.Line(before, t1);
            draw.Line(t2, after);
        } else {
            draw.Line(before, after);
        }
        return;
    }
    // Inside placement: the bodies face each other and the line ends at the tips; the stubs bit
    // has no effect here.
    if (firstArrow)
        draw.Arrow(first, e);
    if (secondArrow)
        draw.Arrow(second, Minus(e));
    draw.Line(t1, t2);
}

}  // namespace

// ---- Arrow heads ----

void KpatDsmBase::DrawDotArrow(const KgeoPoint& tip, std::int32_t, std::int32_t)
{
    const std::int32_t diameter = KpatProcessDimSettings().dotSize;
    if (diameter == 0)
        return;
    // The radius is half the dot size rounded down: a size of 25 gives 12.
    KpatPolygon dot(KgeoCircle(tip, diameter >> 1));
    dot.penWidth = LineWidth();
    DrawPolygon(dot);
}

namespace {

// The two far corners of a triangle or open arrow: the body direction turned by plus and minus the arrow
// angle, at the arrow length from the tip.
bool ArrowCorners(const KgeoPoint& tip, std::int32_t dx, std::int32_t dy, KgeoPoint& b, KgeoPoint& e)
{
    const KpatDimSettings& s = KpatProcessDimSettings();
    // On false the corners are left unset, so callers must return without using them.
    if ((dx == 0 && dy == 0) || s.arrowLength == 0)
        return false;
    KgeoPoint u1{dx, dy}, u2{dx, dy};
    // The arrow angle lies between the body direction and one side, so the whole head opens by
    // twice that angle.
    u1.Rotate(s.arrowAngle);
    u2.Rotate(-s.arrowAngle);
    b = Along(tip, u1, s.arrowLength);
    e = Along(tip, u2, s.arrowLength);
    return true;
}

}  // namespace

void KpatDsmBase::DrawFilledArrow(const KgeoPoint& tip, std::int32_t dx, std::int32_t dy)
{
    KgeoPoint b, e;
    if (!ArrowCorners(tip, dx, dy, b, e))
        return;
    const std::int32_t w = LineWidth();
    // Without a width there is nothing to round, and the bare triangle is drawn.
    if (w == 0) {
        const KgeoPoint corners[3] = {tip, b, e};
        DrawPolygon(KpatPolygon(corners, 3));
        return;
    }
    // Each side moved sideways by half the width; the corners become arcs of that radius about the
    // triangle's corners, from the moved side entering a corner to the moved side leaving it.
    const KgeoPoint corners[3] = {tip, b, e};
    // The ring order tip, b, e is relied on: the side to which Offset moves and the clockwise
    // corner arcs both fit this sense of turning, so b and e cannot be swapped alone.
    KgeoLine sides[3];
    for (int k = 0; k < 3; ++k) {
        sides[k] = KgeoLine(corners[k], corners[(k + 1) % 3]);
        // The same integer half, w / 2, is used here and as the arc radius; a width of 5 gives 2
        // in both places, which keeps the moved ends on the corner arcs.
        sides[k].Offset(w / 2, 0);
    }
    KpatPolygon outline;
    for (int k = 0; k < 3; ++k) {
        // Side (k + 2) % 3 is the one that ends at corner k: for the tip, k = 0, it is side 2,
        // from e back to the tip. The straight sides come from joining one arc's end to the next
        // arc's start.
        const KgeoLine& entering = sides[(k + 2) % 3];
        const KgeoLine& leaving = sides[k];
        outline.AppendVertex(KgeoArc(entering.end, corners[k], leaving.start, w / 2, KgeoArc::Clockwise));
    }
    outline.penWidth = w;
    DrawPolygon(outline);
}

void KpatDsmBase::DrawOpenArrow(const KgeoPoint& tip, std::int32_t dx, std::int32_t dy)
{
    KgeoPoint b, e;
    if (!ArrowCorners(tip, dx, dy, b, e))
        return;
    // The tip stands in the middle, so a single polyline draws both strokes joined at the point.
    const KgeoPoint points[3] = {b, tip, e};
    KpatPolyline arrow(points, 3);
    arrow.SetWidth(LineWidth(), -1);
    DrawPolyline(arrow);
}

// ---- Dimension lines ----

void KpatDsmBase::EmitDimensionLine(const KpatPolyline& line, const KpatPolygon& frame, const KpatDimText* text)
{
    const KpatDimSettings& s = KpatProcessDimSettings();
    std::vector<KgeoPoint> corners;
    for (int i = 0; i < frame.VertexCount(); ++i)
        corners.push_back(frame.VertexPoint(i));
    const KgeoPolygon plainFrame(corners.data(), static_cast<int>(corners.size()));
    const bool breaks = s.textOutline != 0 || IsFramed(text);
    // The crossing test comes last, so it runs only when lines are to be broken and the frame has
    // at least three corners. A line that does not cross the frame is drawn whole.
    if (!breaks || frame.VertexCount() < 3 || KpatCrossesReversed(line, plainFrame) == 0) {
        DrawPolyline(line);
        return;
    }
    KObjArray<KgeoFigure> pieces;
    // The pieces belong to this function and are freed by DeleteAll once drawn. Their cast to
    // polylines is unchecked, so the list may hold nothing else.
    KpatPolylinePiecesOutside(line, frame, pieces);
    for (int i = 0; i < pieces.Count(); ++i) {
        auto* piece = static_cast<KpatPolyline*>(pieces.Items()[i]);
        if (piece == nullptr)
            continue;
        for (int k = 0; k < piece->VertexCount(); ++k) {
            KpatVertex& r = piece->Records()[k];
            // Points and the start and end records of arcs get the line width W; other arc records
            // keep their value. A line passed in with another width would therefore change width
            // when it is cut.
            if (r.IsPoint() || (r.IsArcRecord() && r.Has(KpatVertexArcStart | KpatVertexArcEnd)))
                r.width = s.lineWidth;
        }
        // Needs an open batch when there are several pieces: outside one, each DrawPolyline would
        // empty the stream and only the last piece would remain.
        DrawPolyline(*piece);
    }
    pieces.DeleteAll();
}

// ---- The dimensions ----

void KpatDsmBase::RadiusDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont)
{
    // Closes on every way out. Inside it the text must go through DrawDimensionText, not
    // DrawDimText, whose own batch would clear the flag so that the next figure emptied the
    // stream.
    const KpatDsmBatch batch(*this);
    DimensionDrawing draw(*this, dimension, font, wideFont);
    draw.Text();
    const KpatDimArrow first = dimension.FirstArrow(), second = dimension.SecondArrow();
    const KgeoPoint t1 = first.tip, t2 = second.tip, e = t2 - t1;
    if (dimension.arrowPlacement != 0) {
        draw.Arrow(second, e);
        // Only the second tip carries an arrow. With tips (0,0) and (500,0) and a length of 200,
        // the line reaches (700,0); stubs only leaves the piece from 700 to 500.
        const KgeoPoint beyond = Along(t2, e, second.length);
        if ((dimension.lineFlags & kStubsOnly) != 0)
            draw.Line(beyond, t2);
        else
            draw.Line(t1, beyond);
    } else {
        draw.Arrow(second, Minus(e));
        draw.Line(t1, t2);
    }
}

void KpatDsmBase::DiameterDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont)
{
    const KpatDsmBatch batch(*this);
    DimensionDrawing draw(*this, dimension, font, wideFont);
    draw.Text();
    TwoTipLine(draw, dimension.FirstArrow(), dimension.SecondArrow(), dimension.arrowPlacement != 0,
               dimension.lineFlags, true, true);
}

void KpatDsmBase::LinearDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont)
{
    const KpatDsmBatch batch(*this);
    DimensionDrawing draw(*this, dimension, font, wideFont);
    draw.TextUnlessLeftOut();
    // Guards the cast below; a dimension of another type ends with its text alone.
    if (dimension.TypeCode() != KgeoTypePatLinearDimension)
        return;
    const auto& linear = static_cast<const KpatLinearDimension&>(dimension);
    // The first arrow's direction serves both extension lines, which keeps them parallel whatever
    // the second foot is.
    const KgeoPoint q = linear.first.tip - linear.first.foot;
    draw.Extension(linear.first, q);
    draw.Extension(linear.second, q);
    // Leaves out the arrow heads together with the line; the text and the extension lines are
    // already written.
    if ((dimension.lineFlags & kNoLine) != 0)
        return;
    const KgeoPoint t1 = linear.first.tip, t2 = linear.second.tip, e = t2 - t1;
    // With inside arrows, a nonzero offset draws one arrow and a shortened line. For tips (0,0)
    // and (1000,0), -300 keeps the first arrow and draws 0 to 700, while 300 keeps the second and
    // draws 300 to 1000. Outside placement ignores the offset.
    const std::int32_t offset = linear.linearOption;
    if (dimension.arrowPlacement != 0 || offset == 0) {
        TwoTipLine(draw, linear.first, linear.second, dimension.arrowPlacement != 0, dimension.lineFlags, true, true);
    } else if (offset < 0) {
        draw.Arrow(linear.first, e);
        draw.Line(t1, Along(t2, e, offset));
    } else {
        draw.Arrow(linear.second, Minus(e));
        draw.Line(Along(t1, e, offset), t2);
    }
}

void KpatDsmBase::AngleDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont)
{
    const KpatDsmBatch batch(*this);
    DimensionDrawing draw(*this, dimension, font, wideFont);
    draw.TextUnlessLeftOut();
    if (dimension.TypeCode() != KgeoTypePatAngleDimension)
        return;
    const auto& angle = static_cast<const KpatAngleDimension&>(dimension);
    const KgeoPoint t1 = angle.first.tip, t2 = angle.second.tip, f1 = angle.first.foot, f2 = angle.second.foot;
    draw.Extension(angle.first, t1 - f1);
    draw.Extension(angle.second, t2 - f2);
    // The centre: the middle of the tips when the points are nearly collinear, else where the two
    // extension lines meet.
    const double m = std::max({KgeoSquaredDistance(t1, f1), KgeoSquaredDistance(f1, t2), KgeoSquaredDistance(t1, t2)});
    // Twice the area of the triangle t1, f1, t2. Since m is its longest side squared, 3 * m < x *
    // x means its height over that side exceeds the square root of 3, about 1.73 units; with a
    // longest side of 1000, x must pass 1732 in size.
    const double x = KgeoCrossProduct(t1, f1, t2);
    // Summed in 64 bits because two large coordinates can overflow 32.
    KgeoPoint c{static_cast<std::int32_t>((std::int64_t{t1.x} + t2.x) >> 1), static_cast<std::int32_t>((std::int64_t{t1.y} + t2.y) >> 1)};
    // The intersection is tried only for points clearly off one line; otherwise c stays the middle
    // of the tips. When the lines do not meet, the text and extension lines stand without arc or
    // arrows.
    if (3 * m < x * x && KgeoLineEqu(f1, t1).IntersectionPoint(KgeoLineEqu(f2, t2), &c) == 0)
        return;
    const std::int32_t r1 = static_cast<std::int32_t>(KgeoDistance(c, t1)), r = static_cast<std::int32_t>(KgeoDistance(c, t2));
    // Tips at unequal distances share no circle about c, so c is replaced by the reference point
    // of an arc fitted through both tips, while r stays the second tip's distance.
    if (!KgeoIsEqual(r1, r) && r > 0) {
        const KgeoArc fitted(t1, KgeoEVector(c - t1), t2, r, KgeoArc::Clockwise);
        fitted.ReferencePoint(&c);
    }
    // A positive r is also needed by the divisions below.
    if ((dimension.lineFlags & kNoLine) != 0 || r <= 0)
        return;
    // Arcs run clockwise, so the order of the ends chooses which part of the circle is drawn;
    // swapping them gives the rest of it.
    const auto about = [&](const KgeoPoint& from, const KgeoPoint& to) { draw.Arc(KgeoArc(from, c, to, KgeoArc::Clockwise)); };
    if (dimension.arrowPlacement != 0) {
        // The foot-to-tip direction turned a quarter, away from the arc between the tips: foot
        // (0,0) and tip (0,1000) give (-1000,0). The second arrow turns the opposite way, and
        // inside placement reverses both.
        draw.Arrow(angle.first, {f1.y - t1.y, t1.x - f1.x});
        draw.Arrow(angle.second, {t2.y - f2.y, f2.x - t2.x});
        KgeoPoint s1 = t1, s2 = t2;
        // Arrow length divided by radius is the stub's angle in radians: 200 on a radius of 1000
        // turns the tip by 0.2.
        s1.RotateAbout(static_cast<double>(angle.first.length) / r, c);
        s2.RotateAbout(-static_cast<double>(angle.second.length) / r, c);
        about(s1, t1);
        if ((dimension.lineFlags & kStubsOnly) == 0)
            about(t1, t2);
        about(t2, s2);
    } else {
        draw.Arrow(angle.first, {t1.y - f1.y, f1.x - t1.x});
        draw.Arrow(angle.second, {f2.y - t2.y, t2.x - f2.x});
        about(t1, t2);
    }
}

// ---- Dimension texts ----

void KpatDsmBase::DrawDimensionText(const KpatDimText& text, int, int, KgeoFont* font, KgeoFont* wideFont)
{
    const std::int32_t w = LineWidth();
    const KpatPolygon frame = FrameOf(&text);
    if (text.TypeCode() == KgeoTypePatDimLeaderText) {
        const auto& leader = static_cast<const KpatDimLeaderText&>(text);
        const KgeoPoint tip = leader.arrow.tip, p1 = leader.firstPoint;
        KpatPolyline line(4);
        if (leader.arrowExtension != 0) {
            // The leader starts past the tip, on the side away from p1, and the head's body lies
            // on that extra piece. With p1 (1000,0), tip (0,0) and length 200, it starts at
            // (-200,0).
            line.AppendPoint(Along(tip, tip - p1, leader.arrow.length));
            ArrowHead(*this, leader.arrow, tip - p1);
        } else {
            line.AppendPoint(tip);
            ArrowHead(*this, leader.arrow, p1 - tip);
        }
        if (leader.circleLeader != 0) {
            // A whole circle about secondPoint that starts and ends at p1, where the leader meets
            // it.
            line.AppendPatArc(KpatArc(KgeoArc(p1, leader.secondPoint, p1, KgeoArc::WholeCircle), w, w));
        } else {
            line.AppendPoint(p1);
            line.AppendPoint(leader.secondPoint);
        }
        line.SetWidth(w, -1);
        EmitDimensionLine(line, frame, &text);
    }
    if (IsFramed(&text) && frame.VertexCount() >= 4) {
        KpatPolyline box(5);
        // Index k % 4 returns to corner 0 at the fifth point and closes the box. It is drawn
        // directly, since EmitDimensionLine would test it against its own frame.
        for (int k = 0; k < 5; ++k)
            box.AppendPoint(frame.VertexPoint(k % 4));
        box.SetWidth(w, -1);
        DrawPolyline(box);
    }
    for (const KgeoVectorText* part : {static_cast<const KgeoVectorText*>(&text.main), static_cast<const KgeoVectorText*>(&text.tailer),
                                       static_cast<const KgeoVectorText*>(&text.tolerance)}) {
        // The text is const, so the pen width W is set on a copy of each part.
        KgeoVectorText copy(*part);
        copy.penWidth = w;
        DrawVectorText(copy, font, wideFont, 0);
    }
}

// ---- Entry wrappers ----

void KpatDsmBase::DrawRadiusDimension(const KpatDimension& d)
{
    RadiusDimension(d, nullptr, nullptr);
}

void KpatDsmBase::DrawDiameterDimension(const KpatDimension& d)
{
    DiameterDimension(d, nullptr, nullptr);
}

void KpatDsmBase::DrawLinearDimension(const KpatDimension& d)
{
    LinearDimension(d, nullptr, nullptr);
}

void KpatDsmBase::DrawAngleDimension(const KpatDimension& d)
{
    AngleDimension(d, nullptr, nullptr);
}

namespace {

bool IsTwoByte(const KgeoFont* font)
{
    // Kind 2 selects the wide font argument in the wrappers below, any other font the plain one; a
    // null font leaves both null.
    return font != nullptr && font->Kind() == 2;
}

}  // namespace

void KpatDsmBase::DrawRadiusDimensionWithFont(const KpatDimension& d, KgeoFont* font)
{
    RadiusDimension(d, IsTwoByte(font) ? nullptr : font, IsTwoByte(font) ? font : nullptr);
}

void KpatDsmBase::DrawDiameterDimensionWithFont(const KpatDimension& d, KgeoFont* font)
{
    DiameterDimension(d, IsTwoByte(font) ? nullptr : font, IsTwoByte(font) ? font : nullptr);
}

void KpatDsmBase::DrawLinearDimensionWithFont(const KpatDimension& d, KgeoFont* font)
{
    LinearDimension(d, IsTwoByte(font) ? nullptr : font, IsTwoByte(font) ? font : nullptr);
}

void KpatDsmBase::DrawDimText(const KpatDimText& text)
{
    // DrawDimensionText only appends, so the batch here is what empties the stream first and keeps
    // leader, box and strokes together.
    const KpatDsmBatch batch(*this);
    DrawDimensionText(text, 1, 0, nullptr, nullptr);
}
