// The tone mode: areas, tracks in overlapping filled pieces, lands and fillets.
#include "drawmodes/kpat_dsm_tone.h"

#include <cmath>
#include <vector>

#include "drawmodes/kpat_dash_pattern.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_wide_vertex_itr.h"

namespace {

// Half the width, rounded up: 4 gives 2 and 5 gives 3. The sum is taken in 64 bits so that adding
// 1 to the largest width cannot overflow.
std::int32_t RoundRadius(std::int32_t w)
{
    return KgeoClamp32((std::int64_t{w} + 1) >> 1);
}

}  // namespace

// ---- Areas ----

int KpatDsmTone::DrawSurface(const KpatSurface& surface)
{
    // The surface is handed on as its polygon base, so only the outline and the pen width count
    // here.
    return DrawPolygon(surface);
}

// Writes the outline into the shared vertex buffer as corners, with arcs and rounded corners
// reduced to the ends of their chords. The polygon itself is changed: it gains a closing point,
// and its rounded corners are marked. It must run clockwise, because the convexity test depends on
// the sign of the turn; DrawPolygon sees to that.
int KpatDsmTone::DrawPolygonWithArcs(KpatPolygon& polygon, int)
{
    KpatPrimitiveBuffer& b = Buffer();
    b.SetVerticesUsed(0);
    const int count = polygon.VertexCount();
    if (count == 0)
        return 0;
    // A record writes two corners at most, so this is ample: 4 records and the closing point write
    // no more than 10, and 15 are reserved.
    b.ReserveVertices(3 * count + 3);
    KgeoArc arc;
    KgeoPoint closing{polygon.Records()[0].x, polygon.Records()[0].y};
    // An outline that begins with an arc has the arc's centre in its first record, which is no
    // point of the outline. It is closed at the arc's start instead, or, when that one arc is the
    // whole polygon, at the middle of its chord: ends (0,0) and (10,0) give (5,0). The sum is
    // formed in double so that large coordinates cannot overflow.
    if (polygon.Records()[0].IsArcCentre() && polygon.ArcAt(arc, 0) != 0)
        closing = count == 3 ? KgeoPoint{KgeoRound((static_cast<double>(arc.start.x) + arc.end.x) / 2),
                                         KgeoRound((static_cast<double>(arc.start.y) + arc.end.y) / 2)}
                             : arc.start;
    polygon.AppendPoint(closing);
    const std::int32_t g = RoundRadius(polygon.penWidth);
    // Taken only after the append, so that the span includes the closing point.
    const KpatVertexSpan span = polygon.UsedRecords();
    const int n = static_cast<int>(span.size());
    auto pointOf = [&](int i) {
        KgeoArc a;
        if (span[static_cast<std::size_t>(i)].IsArcCentre() && span[static_cast<std::size_t>(i)].GetArc(a, span))
            return a.start;
        return KgeoPoint{span[static_cast<std::size_t>(i)].x, span[static_cast<std::size_t>(i)].y};
    };
    // An arc fills three records, so the step from one is 3: from an arc at record 4 to record 7.
    // Past the end it wraps to record 0.
    auto nextPoint = [&](int i) {
        const int j = span[static_cast<std::size_t>(i)].IsArcCentre() ? i + 3 : i + 1;
        return pointOf(j < n ? j : 0);
    };
    // The width field of a corner carries the pen radius g, not a line width.
    auto writeCorner = [&](const KgeoPoint& p, bool omitted) {
        KpatVertex v;
        v.SetPointWidth(p, g);
        v.SetTangentArcOmitted(omitted ? 1 : 0);
        b.AppendVertex(v);
    };
    // A convex turn at p is rounded by the pen (an omitted rounded corner of radius g); any other point
    // stays plain.
    auto writePoint = [&](const KgeoPoint& previous, const KgeoPoint& p, const KgeoPoint& next) {
        // A straight run has a cross product of 0 and stays plain, as does every point when there
        // is no pen.
        if (g > 0 && KgeoCrossProduct(previous, p, next) < 0) {
            writeCorner(p, true);
        } else {
            KpatVertex v;
            v.SetPoint(p);
            b.AppendVertex(v);
        }
    };
    // The walk enters the first vertex from the last one of the outline (the one before the closing point).
    KgeoPoint previous = pointOf(count - 1);
    // If the outline ends with an arc, its last record is not a corner; the point before the first
    // vertex is then the arc's end.
    if (span[static_cast<std::size_t>(count - 1)].IsArcRecord() && polygon.ArcAt(arc, count - 1) != 0)
        previous = arc.end;
    for (int i = 0; i < n;) {
        const KpatVertex& r = span[static_cast<std::size_t>(i)];
        if (r.IsArcCentre() && r.GetArc(arc, span)) {
            // A full circle has no corners to offer, so it is added as a disc at once and leaves
            // nothing in the ring.
            if (arc.IsFullCircle()) {
                const KgeoRealPoint c = arc.RealCentre();
                AddCircle(KgeoCircle(KgeoPoint{KgeoRound(c.x), KgeoRound(c.y)}, arc.radius), KpatPrimSolid);
            } else {
                // Both ends are tested against the chord: the start looks ahead to the arc's end,
                // and the end looks back to the arc's start.
                writePoint(previous, arc.start, arc.end);
                writePoint(arc.start, arc.end, nextPoint(i));
            }
            previous = arc.end;
            i += 3;
            continue;
        }
        // Other records are stepped over without touching `previous`, so the next turn is still
        // measured from the last real point.
        if (!r.IsPoint()) {
            ++i;
            continue;
        }
        const KgeoPoint p{r.x, r.y};
        const KgeoPoint next = nextPoint(i);
        if (r.IsRoundedCorner()) {
            // The corner's arc is built from the two sides meeting at p, with the record's own
            // width as radius. If it cannot be built, p itself is written as a corner that is not
            // marked omitted.
            const KpatTanArc corner(p, r.width, previous, next, 0);
            polygon.Records()[i].SetTangentArcOmitted(1);
            KgeoLine chord;
            if (corner.IsValid() != 0 && corner.ChordLine(chord) != 0) {
                writeCorner(chord.start, true);
                writeCorner(chord.end, true);
            } else {
                writeCorner(p, false);
            }
        } else {
            writePoint(previous, p, next);
        }
        // This stays the corner point even when its chord was written: p lies on the line of the
        // outgoing side, so the next turn test gets the right direction.
        previous = p;
        ++i;
    }
    // The count is that of the records before closing; the number of corners written has to be
    // read from the buffer.
    return count;
}

// Fills the outline first and then, for a pen with width, adds discs at the convex corners. The
// work is done on a copy, since both the reversal and DrawPolygonWithArcs change the polygon.
int KpatDsmTone::DrawPolygon(const KpatPolygon& polygon)
{
    Enter();
    if (polygon.VertexCount() == 0)
        return 0;
    KpatPolygon copy(polygon);
    if (copy.IsClockwise() == 0)
        copy.Reverse();
    DrawPolygonWithArcs(copy, 0);
    KpatPrimitiveBuffer& b = Buffer();
    if (b.VerticesUsed() == 0)
        return 0;
    AddVertexPolygon(b.Vertices(), b.VerticesUsed(), KpatPrimSolid);
    if (polygon.penWidth <= 0)
        return 1;
    // The round pen corners: a circle of the pen radius at every convex vertex of the inset ring.
    KpatPolygon rounded(b.Vertices(), b.VerticesUsed());
    // A polygon built from bare vertices does not know the pen, so the width is set by hand before
    // InsetRing. The ring is then read back from the shared buffer, so nothing else may write
    // vertices there in between.
    rounded.penWidth = polygon.penWidth;
    rounded.NormalizeVertices(-1);
    InsetRing(rounded);
    KpatPolygon ring(b.Vertices(), b.VerticesUsed());
    ring.Repair(0xFF);
    const int n = ring.VertexCount();
    const std::int32_t radius = RoundRadius(polygon.penWidth);
    for (int i = 0; i < n; ++i) {
        // Adding n before the remainder keeps the index from going negative: with n = 4, corner 0
        // has 3 before it and corner 3 has 0 after it.
        const KgeoPoint prev = ring.VertexPoint((i + n - 1) % n), p = ring.VertexPoint(i), next = ring.VertexPoint((i + 1) % n);
        if (ring.Records()[i].IsPoint() && KgeoCrossProduct(prev, p, next) < 0)
            AddCircle(KgeoCircle(p, radius), KpatPrimSolid);
    }
    return 1;
}

int KpatDsmTone::DrawThermalLand(const KpatThermalLand& land)
{
    Enter();
    KpatThermalLand::Pieces pieces;
    // The count is capped at the size of the array, and empty entries are skipped. The result is 1
    // as soon as the count is above 0.
    const int count = std::min(land.CopperPieces(pieces), static_cast<int>(pieces.size()));
    for (int i = 0; i < count; ++i) {
        if (pieces[static_cast<std::size_t>(i)] != nullptr)
            AddPolygon(*pieces[static_cast<std::size_t>(i)], KpatPrimHole);
    }
    return count > 0 ? 1 : 0;
}

int KpatDsmTone::DrawRectangle(const KgeoRectangle& rectangle)
{
    KpatRectangle board(rectangle);
    if (rectangle.TypeCode() == KgeoTypePatRectangle)
        board = static_cast<const KpatRectangle&>(rectangle);
    KpatSurface surface;
    if (board.ToSurface(surface) == 0) {
        // On the normal path DrawPolygon calls Enter; here it is called only because that path is
        // not reached.
        Enter();
        return 0;
    }
    return DrawSurface(surface);
}

int KpatDsmTone::DrawOval(const KgeoOval& oval)
{
    // An oval is drawn as a track along its centre line, with the discs and pieces of ToneTrack.
    KpatPolyline centreLine;
    centreLine.SetFromFigure(oval);
    return DrawPolyline(centreLine);
}

// ---- Tracks ----

namespace {

// Walks one polyline and draws each element as overlapping solid pieces: a body, and discs at its
// ends. The low four bits of the flags give the kind, where 0 means unbroken, and the next four
// the end style: 0x21 is kind 1, end style 2. It keeps references, so the mode and the polyline
// must outlive it.
class ToneTrack {
public:
    ToneTrack(KpatDsmTone& mode, const KpatPolyline& polyline)
        : mode_(mode), polyline_(polyline), kind_(polyline.flags & 0xF), endStyle_((polyline.flags >> 4) & 0xF),
          pattern_(polyline)
    {
    }

    void Draw();

private:
    void Circle(const KgeoPoint& c, std::int32_t radius) { mode_.AddCircle(KgeoCircle(c, radius), KpatPrimSolid); }
    // The four corners of the wide line, square-ended when extension is 100.
    void Rectangle(const KgeoPoint& s, const KgeoPoint& e, std::int32_t w, std::int32_t extension);
    void Line(const KpatLine& line);
    void LinePiece(const KgeoPoint& s, const KgeoPoint& e, std::int32_t w, bool horizontalOrVertical);
    void Arc(const KpatArc& arc);
    void ThinArc(const KgeoArc& arc);
    void TaperedArc(const KpatArc& arc, bool circleAtStart);

    KpatDsmTone& mode_;
    const KpatPolyline& polyline_;
    const int kind_;
    const int endStyle_;
    const KpatDashPattern pattern_;
    std::int32_t a_ = 0;   // width at the end of the previous element
};

void ToneTrack::Rectangle(const KgeoPoint& s, const KgeoPoint& e, std::int32_t w, std::int32_t extension)
{
    KpatVertex corners[4];
    KpatLine(s, e, w, extension).ExtendedOutlineVertices(corners);
    mode_.AddVertexPolygon(corners, 4, KpatPrimSolid);
}

// Each piece of a patterned line stands alone, so it gets both of its ends and does not look at
// a_.
void ToneTrack::LinePiece(const KgeoPoint& s, const KgeoPoint& e, std::int32_t w, bool horizontalOrVertical)
{
    if (w == 0) {
        mode_.AddSegment(s, e, KpatPrimSolid);
        return;
    }
    if (endStyle_ != 0 && horizontalOrVertical) {
        Rectangle(s, e, w, 100);
        return;
    }
    Circle(s, RoundRadius(w));
    Rectangle(s, e, w, 0);
    Circle(e, RoundRadius(w));
}

void ToneTrack::Line(const KpatLine& line)
{
    const KgeoPoint s = line.start, e = line.end;
    const std::int32_t w = line.width;
    // A line without length draws nothing and leaves a_ alone, so the next element still compares
    // with the one before it.
    if (s == e)
        return;
    // Judged on the whole line and passed to its pieces, so that all of them end alike even if
    // rounding tilts a short one.
    const bool hv = line.IsHorizontalOrVertical() != 0;
    if (kind_ != 0) {
        // The pattern starts afresh at every line.
        double carried = 0;
        int index = -1;
        pattern_.WalkLine(s, e, carried, index, [&](const KgeoPoint& p, const KgeoPoint& q) { LinePiece(p, q, w, hv); });
    } else if (w == 0) {
        mode_.AddSegment(s, e, KpatPrimSolid);
    } else if (endStyle_ != 0 && hv) {
        Rectangle(s, e, w, 100);
    } else {
        // The start disc is left out when the previous element ended with the same width, as its
        // end disc covers the joint. Widths 10, 10, 6 give start discs on the first line (a_ is 0)
        // and the third. End style 1 draws it regardless, because a horizontal or vertical
        // neighbour ends square without a disc.
        if (a_ != w || endStyle_ == 1)
            Circle(s, RoundRadius(w));
        Rectangle(s, e, w, 0);
        Circle(e, RoundRadius(w));
    }
    a_ = w;
}

void ToneTrack::ThinArc(const KgeoArc& arc)
{
    auto write = [&](const KgeoArc& piece) {
        // One arc takes three consecutive records, written from the first of them.
        KpatVertex triple[3];
        triple[0].SetArc(piece);
        mode_.AddVertexPolyline(triple, 3, KpatPrimSolid);
    };
    if (kind_ == 0) {
        write(arc);
        return;
    }
    double carried = 0;
    int index = -1;
    pattern_.WalkArc(arc, carried, index, [&](const KgeoArc& piece, bool) { write(piece); });
}

void ToneTrack::TaperedArc(const KpatArc& arc, bool circleAtStart)
{
    if (circleAtStart)
        Circle(arc.start, RoundRadius(arc.startWidth));
    KpatVertex outline[KpatArc::kMaxOutlineRecords];
    // The count argument fills the array while the arguments are evaluated, so the outline is
    // complete before AddVertexPolygon begins.
    mode_.AddVertexPolygon(outline, arc.TaperedOutlineVertices(outline), KpatPrimSolid);
    if (RoundRadius(arc.endWidth) != 0)
        Circle(arc.end, RoundRadius(arc.endWidth));
}

// Sorts arcs by their two widths: both 0 gives a thin arc, both above 0 a filled band, and just
// one of them 0 a thin arc again. Thus 8 to 4 is a band and 8 to 0 a thin arc.
void ToneTrack::Arc(const KpatArc& arc)
{
    if (arc.IsFullCircle() == 0 && arc.start == arc.end)
        return;
    const std::int32_t ws = arc.startWidth, we = arc.endWidth;
    if (ws == 0 && we == 0) {
        ThinArc(arc);
        a_ = we;
        return;
    }
    if (arc.CheckTaper() == 0) {
        // A taper whose sides cannot be built: its two ends as discs.
        Circle(arc.start, ws / 2);
        Circle(arc.end, we / 2);
        a_ = we;
        return;
    }
    if (ws == we || (ws != 0 && we != 0)) {
        // Only an arc of constant width is broken into the pattern; a tapered one is drawn whole
        // even in a patterned track, and then always with its start disc.
        if (kind_ != 0 && ws == we) {
            double carried = 0;
            int index = -1;
            pattern_.WalkArc(arc, carried, index, [&](const KgeoArc& piece, bool) { TaperedArc(KpatArc(piece, ws, we), true); });
        } else {
            TaperedArc(arc, a_ != ws || endStyle_ == 1 || (kind_ != 0 && ws != we));
        }
        a_ = we;
        return;
    }
    ThinArc(arc);
    // The thin arc left no disc at its end, whatever its end width. With 0 here, a following line
    // of width 8 differs and draws its own start disc.
    a_ = 0;
}

void ToneTrack::Draw()
{
    for (KpatWideVertexItr it(polyline_); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& e = *it.Current();
        if (e.TypeCode() == KgeoTypePatLine) {
            Line(static_cast<const KpatLine&>(e));
        } else if (e.TypeCode() == KgeoTypePatArc) {
            Arc(static_cast<const KpatArc&>(e));
        } else if (e.TypeCode() == KgeoTypePatFillet) {
            mode_.DrawToneFillet(static_cast<const KpatFillet&>(e));
            // No real width equals -1, so the element after a fillet always draws its start disc.
            a_ = -1;
        }
    }
}

}  // namespace

int KpatDsmTone::DrawPolyline(const KgeoFigure& figure)
{
    Enter();
    if (figure.TypeCode() == KgeoTypePatPolyline) {
        ToneTrack(*this, static_cast<const KpatPolyline&>(figure)).Draw();
        return 1;
    }
    if (figure.TypeCode() == KgeoTypePatLine) {
        // A single line is wrapped in a polyline so that it takes the same path; the local lives
        // until Draw has returned, as ToneTrack only refers to it.
        KpatPolyline polyline;
        polyline.SetFromLine(static_cast<const KpatLine&>(figure));
        ToneTrack(*this, polyline).Draw();
        return 1;
    }
    return 0;
}

// ---- Fillets ----

void KpatDsmTone::DrawToneFillet(const KpatFillet& fillet)
{
    const std::int32_t t = fillet.width, f = fillet.tipRadius, len = fillet.length;
    const KgeoPoint h{fillet.start};
    auto circle = [&](const KgeoPoint& c, std::int32_t r) { AddCircle(KgeoCircle(c, r), KpatPrimSolid); };
    auto rectangle = [&](const KgeoPoint& s, const KgeoPoint& e, std::int32_t w) {
        KpatVertex corners[4];
        KpatLine(s, e, w, 0).ExtendedOutlineVertices(corners);
        AddVertexPolygon(corners, 4, KpatPrimSolid);
    };
    // When the track is almost as wide as the tip or wider, there are no flanks worth drawing, and
    // one round-ended stroke stands for the fillet. With a tip radius of 20 this holds from a
    // width of 36. The 64-bit product avoids overflow.
    if (static_cast<std::int64_t>(t) >= 2LL * f - 4) {
        circle(fillet.start, t >> 1);
        rectangle(fillet.start, fillet.direction, t);
        const KgeoLine axis(fillet.start, fillet.direction);
        KgeoPoint far;
        axis.PointAfterEnd(&far, len - axis.RealLength());
        circle(far, t >> 1);
        return;
    }
    // The flanks are strokes of width t, so their centre lines are set in by half of it for their
    // outer edges to reach the tip radius: t = 10 and f = 20 give b = 5, d = 15 and e = 5.
    const double b = t / 2.0;
    const std::int32_t d = KgeoRound(f - b), e = KgeoRound(b);
    // Too short a fillet draws nothing; this also keeps len from being a zero divisor further
    // down.
    if (len < d || len <= 0)
        return;
    const KgeoRealPoint hr(h);
    if (fillet.HasArcFlanks() != 0) {
        KgeoArc sides[2];
        fillet.SideArcs(&sides[0], &sides[1]);
        // Equal widths at both ends make the taper outline a band of constant width t along each
        // flank.
        const KpatArc first(sides[0], t, t), second(sides[1], t, t);
        KpatVertex outline[KpatArc::kMaxOutlineRecords];
        circle(first.end, e);
        AddVertexPolygon(outline, first.TaperedOutlineVertices(outline), KpatPrimSolid);
        circle(second.start, e);
        AddVertexPolygon(outline, second.TaperedOutlineVertices(outline), KpatPrimSolid);
        circle(second.end, e);
        if (t <= 0)
            return;
        // The middle between the two flanks, closed where the flanks come within reach of the tip.
        const double r = sides[0].radius, q = (f - b) - len;
        // The offset is that of a circle of radius r from its tangent at distance q: r = 50 and q
        // = -30 give 50 - 40 = 10. The first test keeps the root real.
        if (r * r - q * q < 0 || r - std::sqrt(r * r - q * q) < 0)
            return;
        // Moves from the fillet's start towards the flank's start by the share k: f - b = 15 and
        // len = 60 give a quarter of the way.
        const double k = (f - b) / len;
        const KgeoRealPoint o(hr.x + k * (sides[0].start.x - hr.x), hr.y + k * (sides[0].start.y - hr.y));
        KgeoRealPoint left, right;
        KgeoRealPerpendicularPoints(o, hr, &left, &right, r - std::sqrt(r * r - q * q));
        KgeoArc a = sides[0], c = sides[1];
        a.SetEnd({KgeoRound(left.x), KgeoRound(left.y)});
        c.SetEnd({KgeoRound(right.x), KgeoRound(right.y)});
        // Turned round so that the two arcs form one ring: out along the first flank, across from
        // left to right, and back along the second.
        c.Reverse();
        KpatVertex records[6];
        records[0].SetArc(a);
        records[3].SetArc(c);
        AddVertexPolygon(records, 6, KpatPrimSolid);
        return;
    }
    KgeoLine s1, s2;
    fillet.SideLines(&s1, &s2);
    circle(s1.end, e);
    // Both flanks leave from s1.start, so the single disc there rounds the joint of the two
    // strokes.
    rectangle(s1.start, s1.end, t);
    circle(s1.start, e);
    rectangle(s1.start, s2.end, t);
    circle(s2.end, e);
    // Without width there is no middle to fill, and d is a divisor just below.
    if (t <= 0 || d == 0)
        return;
    // The middle triangle. Its construction needs C >= B (D = sqrt(C^2 - B^2)) and a real root: a fillet
    // whose numbers give neither has no middle to fill.
    const double C = (d - b) * len / d, B = d - (t >> 1);
    // Equality is refused as well, because D would then be 0 and it divides the offset further
    // down.
    if (C * C - B * B <= 0)
        return;
    const double D = std::sqrt(C * C - B * B), F = B * B * C, M = C * C;
    const double root = F * F - M * (B * B * M - D * D * f * f);
    if (M == 0 || root < 0)
        return;
    // H is the distance from the fillet's start at which the triangle's base lies. With t = 10, f
    // = 20 and len = 60, C is 40 and B is 10, which gives H of about 14.3 and a base reaching
    // about 11.8 to each side.
    const double H = (std::sqrt(root) + F) / M - b;
    const KgeoRealPoint o(hr.x + H / len * (s1.start.x - hr.x), hr.y + H / len * (s1.start.y - hr.y));
    KgeoRealPoint left, right;
    KgeoRealPerpendicularPoints(o, hr, &left, &right, (len - H) * B / D);
    const KgeoPoint p{KgeoRound(left.x), KgeoRound(left.y)}, q{KgeoRound(right.x), KgeoRound(right.y)};
    // Rounding can bring both base points together; the triangle would then have no area and is
    // left out.
    if (p != q)
        AddTriangle(p, q, s1.start, KpatPrimSolid);
}
