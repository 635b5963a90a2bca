// The outline that a round tool as wide as a polygon's pen width can expose inside the polygon: every convex
// corner gets at least the tool's radius m = (pen width + 1) / 2, rounded corners whose arcs no longer fit
// become plain arcs, and convex joints at arcs get a joint arc of radius m about the point where the two
// elements, moved inwards by m, cross. The walk writes points, rounded corners and arc triples into the
// vertex scratch; the stream is not touched.
//
// Inwards is the right-hand side of travel, the inside of a clockwise polygon; a corner is convex when the
// turn at it goes right (negative cross product). The walk keeps the current point (where the outline has
// got to) and, while an arc waits for the joint at its end, that arc.
#include <cmath>
#include <numbers>

#include "drawmodes/kpat_tool_outline.h"

#include <memory>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"

namespace {

constexpr double kJointLimit = 5.0 * std::numbers::pi / 4.0;   // 225 degrees: larger joint arcs are left out

KgeoRealPoint Real(const KgeoPoint& p)
{
    return KgeoRealPoint(p);
}

// Direction of travel of an arc at a point on it.
KgeoRealPoint ArcTangent(const KgeoArc& arc, const KgeoPoint& at)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double rx = at.x - c.x, ry = at.y - c.y;
    return arc.IsClockwise() ? KgeoRealPoint(ry, -rx) : KgeoRealPoint(-ry, rx);
}

double Cross(const KgeoRealPoint& a, const KgeoRealPoint& b)
{
    return a.x * b.y - a.y * b.x;
}

// Radius of the arc's circle moved inwards (to the right of travel) by m.
double InwardRadius(const KgeoArc& arc, int m)
{
    return arc.IsClockwise() ? static_cast<double>(arc.radius) - m : static_cast<double>(arc.radius) + m;
}

// The point of the arc's own circle seen from its centre towards o.
KgeoPoint OnCircleTowards(const KgeoArc& arc, const KgeoRealPoint& o)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double d = std::hypot(o.x - c.x, o.y - c.y);
    if (d == 0.0)
        return arc.start;
    return {KgeoRound(c.x + arc.radius * (o.x - c.x) / d), KgeoRound(c.y + arc.radius * (o.y - c.y) / d)};
}

// Crossings of the circle (c, r) with the infinite line through a, b: 0, 1 or 2.
int CircleLine(const KgeoRealPoint& c, double r, const KgeoRealPoint& a, const KgeoRealPoint& b, KgeoRealPoint out[2])
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0)
        return 0;
    const double t = ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2;
    const KgeoRealPoint f(a.x + t * dx, a.y + t * dy);
    const double h2 = r * r - ((c.x - f.x) * (c.x - f.x) + (c.y - f.y) * (c.y - f.y));
    if (h2 < 0.0)
        return 0;
    const double h = std::sqrt(h2 / len2);
    out[0] = KgeoRealPoint(f.x - h * dx, f.y - h * dy);
    out[1] = KgeoRealPoint(f.x + h * dx, f.y + h * dy);
    return h2 == 0.0 ? 1 : 2;
}

int CircleCircle(const KgeoRealPoint& c1, double r1, const KgeoRealPoint& c2, double r2, KgeoRealPoint out[2])
{
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return 0;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const KgeoRealPoint f(c1.x + a * dx / d, c1.y + a * dy / d);
    out[0] = KgeoRealPoint(f.x + h * dy / d, f.y - h * dx / d);
    out[1] = KgeoRealPoint(f.x - h * dy / d, f.y + h * dx / d);
    return h == 0.0 ? 1 : 2;
}

// Of one or two crossings, the one nearer to the joint vertex.
bool NearestCrossing(int n, const KgeoRealPoint cross[2], const KgeoPoint& vertex, KgeoRealPoint& out)
{
    if (n == 0)
        return false;
    out = cross[0];
    if (n == 2 && KgeoRealDistance(cross[1], Real(vertex)) < KgeoRealDistance(cross[0], Real(vertex)))
        out = cross[1];
    return true;
}

// The joint arc of radius m about o, clockwise, from `from` to `to`; false when it would sweep 225
// degrees or more or has no radius.
bool JointArc(const KgeoRealPoint& o, int m, const KgeoPoint& from, const KgeoPoint& to, KgeoArc& out)
{
    if (m <= 0 || from == to)
        return false;
    KgeoPoint centre{KgeoRound(o.x), KgeoRound(o.y)};
    out = KgeoArc(from, centre, to, m, KgeoArc::Clockwise);
    out.SetCentreVector(o);
    return out.SweepAngle() < kJointLimit;
}

// The arc shortened at its start (atStart) or its end to the point p of its circle, when p lies inside it.
bool ShortenArc(KgeoArc& arc, const KgeoPoint& p, bool atStart)
{
    if (p == (atStart ? arc.start : arc.end) || arc.InSpan(p) == 0)
        return false;
    KgeoArc moved = arc;
    moved.flags = static_cast<std::uint16_t>(moved.flags & ~KgeoArc::WholeCircle);
    const KgeoRealPoint c = arc.RealCentre();
    if (atStart)
        moved.start = p;
    else
        moved.end = p;
    moved.SetCentreVector(c);
    if (moved.SweepAngle() >= arc.SweepAngle())
        return false;
    arc = moved;
    return true;
}

class ToolOutlineWalk {
public:
    ToolOutlineWalk(KpatDsmBase& mode, KpatPolygon& polygon, int option)
        : buffer_(mode.Buffer()), polygon_(polygon), option_(option), m_(KpatHalfWidth(polygon.penWidth))
    {
    }

    int Run();

private:
    int Count() const { return polygon_.VertexCount(); }
    const KpatVertex& Record(int i) const { return polygon_.Records()[i]; }
    KgeoPoint PointOf(int i) const { return {Record(i).x, Record(i).y}; }
    bool ArcAt(int i, KgeoArc& arc) const { return Record(i).IsArcCentre() && polygon_.ArcAt(arc, i) != 0; }
    // The point where the element after record i starts (a point, or an arc's start), wrapping.
    KgeoPoint NextPointAfter(int i) const;
    // The rounded corner at index i from its neighbouring vertices (also when its arc is omitted).
    bool CornerAt(int i, KpatTanArc& out) const;
    // Replaces the rounded corner at index i by its tangent arc; false when it has none.
    bool ReplaceCornerByArc(int i);

    void WritePoint(const KpatVertex& record);
    void WriteArc(const KgeoArc& arc);
    void FlushPendingArc();

    void StepPoint(int& i);
    void StepArc(int& i);
    // The joint of a line ending at s with the arc starting there.
    void LineToArc(const KgeoPoint& lineStart, KgeoArc& arc);
    // The joint of the arc ending at its end with the line from there to n.
    bool ArcToLine(KgeoArc& arc, const KgeoPoint& n, KgeoArc& joint);
    // The joint of two arcs; the arc before is written first unless it is the closing arc (atFirst).
    void ArcToArc(KgeoArc& before, KgeoArc& arc, bool atFirst);
    // Where the written outline begins (for the closing arc to end there).
    bool FirstWrittenPoint(KgeoPoint& out) const;
    void CloseAtStart();

    KpatPrimitiveBuffer& buffer_;
    KpatPolygon& polygon_;
    const int option_;
    const int m_;
    KgeoPoint current_{0, 0};
    KgeoPoint previousVertex_{0, 0};   // the vertex the current straight element starts from
    bool hasPendingArc_ = false;
    KgeoArc pendingArc_;
    bool wroteAnything_ = false;
    bool startedAtArc_ = false;
    bool closingCornerReplaced_ = false;
    KpatArc closingArc_;
    std::int32_t closingRadius_ = 0;
};

KgeoPoint ToolOutlineWalk::NextPointAfter(int i) const
{
    int j = i + 1;
    if (j < Count() && Record(i).IsArcCentre())
        j = i + 3;
    if (j >= Count())
        j = 0;
    KgeoArc arc;
    if (ArcAt(j, arc))
        return arc.start;
    return PointOf(j);
}

bool ToolOutlineWalk::CornerAt(int i, KpatTanArc& out) const
{
    const int count = Count();
    if (count < 3 || !Record(i).IsRoundedCorner())
        return false;
    const int next = (i + 1) % count;
    const int after = Record(next).IsArcCentre() ? (next + 1) % count : next;
    KgeoPoint incoming, outgoing;
    if (polygon_.GetVertexPoint(incoming, (i + count - 1) % count) == 0 || polygon_.GetVertexPoint(outgoing, after) == 0)
        return false;
    out = KpatTanArc(PointOf(i), Record(i).width, incoming, outgoing, 0);
    return true;
}

bool ToolOutlineWalk::ReplaceCornerByArc(int i)
{
    KgeoArc arc;
    if (polygon_.TangentArcAt(i, arc) == 0)
        return false;
    polygon_.RemoveVertex(i);
    polygon_.InsertVertex(arc, i);
    return true;
}

void ToolOutlineWalk::WritePoint(const KpatVertex& record)
{
    buffer_.AppendVertex(record);
    wroteAnything_ = true;
}

void ToolOutlineWalk::WriteArc(const KgeoArc& arc)
{
    if (!buffer_.VertexRoomFor(3))
        return;
    buffer_.Vertices()[buffer_.VerticesUsed()].SetArc(arc);
    buffer_.SetVerticesUsed(buffer_.VerticesUsed() + 3);
    wroteAnything_ = true;
}

void ToolOutlineWalk::FlushPendingArc()
{
    if (hasPendingArc_)
        WriteArc(pendingArc_);
    hasPendingArc_ = false;
}

// A point record: a rounded corner is kept, written as its arc or replaced in the polygon by its arc; a
// plain convex corner is rounded by m when a corner of that radius fits.
void ToolOutlineWalk::StepPoint(int& i)
{
    FlushPendingArc();
    const KpatVertex record = Record(i);
    const KgeoPoint p = PointOf(i);
    const KgeoPoint n = NextPointAfter(i);
    KpatTanArc own;
    const bool rounded = record.IsRoundedCorner();
    const bool ownValid = rounded && CornerAt(i, own) && own.IsValid() != 0;
    if (!rounded && i + 1 < Count() && Record(i + 1).IsRoundedCorner()) {
        KpatTanArc next;
        if (CornerAt(i + 1, next) && next.IsValid() != 0 &&
            KgeoDistance(p, PointOf(i + 1)) < static_cast<double>(Record(i + 1).width) + m_ && ReplaceCornerByArc(i + 1)) {
            StepPoint(i);   // the same point again, now before an arc
            return;
        }
    }
    if (rounded && record.Has(KpatVertexOmitted) && ownValid) {
        // An omitted rounding cuts the corner by the chord of its tangent arc.
        KgeoLine chord;
        own.ChordLine(chord);
        KpatVertex a, b;
        a.SetPoint(chord.start);
        b.SetPoint(chord.end);
        WritePoint(a);
        WritePoint(b);
        previousVertex_ = current_ = chord.end;
        ++i;
        return;
    }
    if (rounded && ownValid) {
        const bool nextPlain = i + 1 < Count() && Record(i + 1).IsPoint() && !Record(i + 1).IsRoundedCorner();
        const bool settled = !nextPlain || (i != 0 && KgeoDistance(p, n) >= static_cast<double>(record.width) + m_);
        if (settled) {
            if (option_ == 1) {
                WritePoint(record);
            } else {
                KgeoArc arc;
                own.GetArc(arc);
                WriteArc(arc);
                current_ = arc.end;
                previousVertex_ = p;
                ++i;
                return;
            }
        } else if (ReplaceCornerByArc(i)) {
            return;   // the walk goes on at the arc now standing at i
        } else {
            WritePoint(record);
        }
        current_ = previousVertex_ = p;
        ++i;
        return;
    }
    KpatVertex out = record;
    out.SetTangentArc(0);
    const KgeoPoint from = current_;
    current_ = p;
    if (KgeoCrossProduct(from, p, n) < 0) {
        const KpatTanArc corner(p, m_, from, n, 0);
        KgeoArc arc;
        if (corner.IsValid() != 0 && corner.GetArc(arc) != 0) {
            out.SetPointWidth(p, m_);
            current_ = arc.end;
        }
    }
    WritePoint(out);
    previousVertex_ = p;
    ++i;
}

void ToolOutlineWalk::LineToArc(const KgeoPoint& lineStart, KgeoArc& arc)
{
    const KgeoPoint s = arc.start;
    if (lineStart == s)
        return;
    const KgeoRealPoint dirLine(static_cast<double>(s.x) - lineStart.x, static_cast<double>(s.y) - lineStart.y);
    if (Cross(dirLine, ArcTangent(arc, s)) >= 0)
        return;   // not a convex joint
    KgeoLine offset(lineStart, s);
    if (offset.Offset(m_, 1) == 0)
        return;
    const double r = InwardRadius(arc, m_);
    KgeoRealPoint cross[2], o;
    if (r <= 1 || !NearestCrossing(CircleLine(arc.RealCentre(), r, Real(offset.start), Real(offset.end), cross), cross,
                                  s, o)) {
        if (!wroteAnything_) {
            KpatVertex point;
            point.SetPoint(s);
            WritePoint(point);
        }
        return;
    }
    const KgeoPoint onArc = OnCircleTowards(arc, o);
    KgeoPoint onLine;
    KgeoLine(lineStart, s).Foot(&onLine, KgeoPoint{KgeoRound(o.x), KgeoRound(o.y)});
    KgeoArc joint;
    KgeoArc shortened = arc;
    if (ShortenArc(shortened, onArc, true) && KgeoLine(lineStart, s).ProjectsInside(onLine) != 0) {
        arc = shortened;
        if (JointArc(o, m_, onLine, onArc, joint))
            WriteArc(joint);
    }
}

bool ToolOutlineWalk::ArcToLine(KgeoArc& arc, const KgeoPoint& n, KgeoArc& joint)
{
    const KgeoPoint e = arc.end;
    if (n == e)
        return false;
    const KgeoRealPoint dirLine(static_cast<double>(n.x) - e.x, static_cast<double>(n.y) - e.y);
    if (Cross(ArcTangent(arc, e), dirLine) >= 0)
        return false;
    KgeoLine offset(e, n);
    if (offset.Offset(m_, 1) == 0)
        return false;
    const double r = InwardRadius(arc, m_);
    KgeoRealPoint cross[2], o;
    if (r <= 1 || !NearestCrossing(CircleLine(arc.RealCentre(), r, Real(offset.start), Real(offset.end), cross), cross,
                                  e, o))
        return false;
    const KgeoPoint onArc = OnCircleTowards(arc, o);
    KgeoPoint onLine;
    KgeoLine(e, n).Foot(&onLine, KgeoPoint{KgeoRound(o.x), KgeoRound(o.y)});
    if (KgeoLine(e, n).ProjectsInside(onLine) == 0 || !ShortenArc(arc, onArc, false))
        return false;
    return JointArc(o, m_, onArc, onLine, joint);
}

void ToolOutlineWalk::ArcToArc(KgeoArc& before, KgeoArc& arc, bool atFirst)
{
    const KgeoPoint s = arc.start;
    if (Cross(ArcTangent(before, s), ArcTangent(arc, s)) >= 0)
        return;
    if (arc.IsClockwise() && m_ >= arc.radius)
        return;
    const double r1 = InwardRadius(before, m_), r2 = InwardRadius(arc, m_);
    KgeoRealPoint cross[2], o;
    if (r1 <= 0 || r2 <= 0 ||
        !NearestCrossing(CircleCircle(before.RealCentre(), r1, arc.RealCentre(), r2, cross), cross, s, o))
        return;
    KgeoArc b = before, a = arc;
    const KgeoPoint endB = OnCircleTowards(before, o), startA = OnCircleTowards(arc, o);
    if (ShortenArc(b, endB, false) && ShortenArc(a, startA, true)) {
        before = b;
        arc = a;
        KgeoArc joint;
        if (JointArc(o, m_, endB, startA, joint)) {
            if (!atFirst)
                WriteArc(before);
            hasPendingArc_ = false;
            WriteArc(joint);
        }
    }
}

void ToolOutlineWalk::StepArc(int& i)
{
    KgeoArc arc;
    ArcAt(i, arc);
    if (Count() == 3 && (arc.IsFullCircle() != 0 || arc.IsClockwise() == 0)) {
        WriteArc(arc);
        i = Count();
        return;
    }
    if (i == 0)
        startedAtArc_ = true;
    // Joint at the start.
    KgeoArc closing;
    if (hasPendingArc_ && pendingArc_.end == arc.start) {
        ArcToArc(pendingArc_, arc, false);
        FlushPendingArc();
    } else if (i == 0 && Record(Count() - 1).IsArcRecord() && polygon_.ArcAt(closing, Count() - 1) != 0 &&
               closing.end == arc.start) {
        ArcToArc(closing, arc, true);
    } else if (!hasPendingArc_ && (i > 0 || Record(Count() - 1).IsPoint())) {
        LineToArc(i > 0 ? previousVertex_ : PointOf(Count() - 1), arc);
    }
    FlushPendingArc();
    const bool last = i + 3 >= Count();
    KgeoPoint first;
    if (last && startedAtArc_ && FirstWrittenPoint(first)) {
        if (arc.end != first && arc.IsFullCircle() == 0)
            ShortenArc(arc, first, false);
        WriteArc(arc);
        current_ = arc.end;
        i += 3;
        return;
    }
    const int j = last ? 0 : i + 3;
    KgeoArc next;
    if (!last && ArcAt(j, next) && next.start == arc.end) {
        pendingArc_ = arc;
        hasPendingArc_ = true;
        current_ = arc.end;
        i += 3;
        return;
    }
    const KgeoPoint n = last ? NextPointAfter(i) : (ArcAt(j, next) ? next.start : PointOf(j));
    KgeoArc joint;
    const bool joined = arc.IsFullCircle() == 0 && ArcToLine(arc, n, joint);
    WriteArc(arc);
    current_ = arc.end;
    if (joined) {
        WriteArc(joint);
        current_ = joint.end;
    }
    previousVertex_ = arc.end;
    i += 3;
}

bool ToolOutlineWalk::FirstWrittenPoint(KgeoPoint& out) const
{
    if (buffer_.VerticesUsed() == 0)
        return false;
    const KpatVertex& v = buffer_.Vertices()[0];
    if (v.IsArcCentre() && buffer_.VerticesUsed() >= 2)
        out = {buffer_.Vertices()[1].x, buffer_.Vertices()[1].y};
    else
        out = {v.x, v.y};
    return true;
}

// A last record that is a rounded corner becomes its arc before the walk (remembered for option 1), and so
// does a first rounded corner whose arc continues the last straight edge.
void ToolOutlineWalk::CloseAtStart()
{
    const int last = Count() - 1;
    if (last > 0 && Record(last).IsRoundedCorner()) {
        KpatTanArc corner;
        KgeoArc arc;
        if (CornerAt(last, corner) && corner.IsValid() != 0 && polygon_.TangentArcAt(last, arc) != 0) {
            closingRadius_ = Record(last).width;
            polygon_.RemoveVertex(last);
            polygon_.AppendVertex(arc);
            polygon_.Repair(KpatPolygon::RepairedDuplicates);
            closingCornerReplaced_ = true;
            closingArc_ = KpatArc(arc, 0, 0);
        }
    }
}

int ToolOutlineWalk::Run()
{
    if (Count() == 0)
        return 0;
    buffer_.ReserveVertices(4 * Count());
    CloseAtStart();
    KgeoArc lastArc;
    const int lastIndex = Count() - 1;
    if (Record(lastIndex).IsArcRecord() && polygon_.ArcAt(lastArc, lastIndex))
        current_ = previousVertex_ = lastArc.end;
    else
        current_ = previousVertex_ = PointOf(lastIndex);
    for (int i = 0; i < Count();) {
        if (Record(i).IsArcCentre())
            StepArc(i);
        else if (Record(i).IsPoint())
            StepPoint(i);
        else
            ++i;   // arc start and end records stand with their centre; others are not drawn
    }
    FlushPendingArc();
    if (option_ == 1 && closingCornerReplaced_ && buffer_.VerticesUsed() >= 3) {
        const int at = buffer_.VerticesUsed() - 3;
        KpatArc written;
        const KpatVertexSpan span(buffer_.Vertices(), static_cast<std::size_t>(buffer_.VerticesUsed()));
        if (buffer_.Vertices()[at].IsArcCentre() && buffer_.Vertices()[at].GetPatArc(written, span) &&
            written.EqualsWithin(closingArc_)) {
            KpatTanArc corner(closingArc_, 0);
            buffer_.Vertices()[at].SetPointWidth(corner.Corner(), closingRadius_);
            buffer_.SetVerticesUsed(at + 1);
        }
    }
    return buffer_.VerticesUsed();
}

}  // namespace

int KpatDsmBase::DrawPolygonWithArcs(KpatPolygon& polygon, int option)
{
    Buffer().SetVerticesUsed(0);
    ToolOutlineWalk walk(*this, polygon, option);
    return walk.Run();
}

namespace {

// The tool outline of one ring into out; false when nothing came out.
bool ToolOutlineRecords(const KpatPolygon& ring, int option, std::vector<KpatVertex>& out)
{
    KpatDsmBase tool;
    tool.SetBatchFlag(1);
    KpatPolygon work(ring);
    const int n = tool.DrawPolygonWithArcs(work, option);
    const KpatVertex* records = KpatDsmBase::Buffer().Vertices();
    out.assign(records, records + n);
    tool.SetBatchFlag(0);
    return n > 0;
}

constexpr int kToolRepairs = KpatPolygon::RepairedDuplicates | KpatPolygon::RepairedCollinear |
                             KpatPolygon::OrientationKnown;

}  // namespace

std::unique_ptr<KpatPolygon> KpatToolOutlinePolygon(const KpatPolygon& polygon, int option)
{
    if ((polygon.flags & KpatPolygon::NoPenOutline) != 0 || polygon.penWidth == 0)
        return nullptr;
    KpatPolygon copy(polygon);
    std::vector<KpatVertex> records;
    if (copy.Repair(kToolRepairs) == 0 || !ToolOutlineRecords(copy, option, records))
        return nullptr;
    return std::make_unique<KpatPolygon>(records.data(), static_cast<int>(records.size()));
}

std::unique_ptr<KpatSurface> KpatToolOutlineSurface(const KpatSurface& surface, int option)
{
    if ((surface.flags & KpatPolygon::NoPenOutline) != 0 || surface.penWidth == 0)
        return nullptr;
    KpatSurface copy(surface);
    std::vector<KpatVertex> records;
    if (copy.Repair(kToolRepairs) == 0 || !ToolOutlineRecords(copy, option, records))
        return nullptr;
    auto out = std::make_unique<KpatSurface>(records.data(), static_cast<int>(records.size()));
    for (const KpatWindow* w = copy.FirstWindow(); w != nullptr; w = copy.NextWindow(w)) {
        KpatPolygon window(*w);
        window.penWidth = surface.penWidth;
        if (ToolOutlineRecords(window, option, records))
            out->AddNewWindow(records.data(), static_cast<int>(records.size()));
    }
    return out;
}
