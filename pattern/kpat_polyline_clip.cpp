// Clipping a board polyline at an axis-parallel box (the plot output's plot window): the pieces that lie
// inside become new polylines that keep the widths of the records they came from.
//
// The walk keeps whether a piece is open, the record at which the open piece's records start, and the
// pending head: what must precede those records because the piece began inside an element, either a
// point record where a line entered the box or a board arc from the entry point to the arc's end.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_polyline.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool OnSide(const KgeoBox& box, const KgeoPoint& p)
{
    return p.x == box.x1 || p.x == box.x2 || p.y == box.y1 || p.y == box.y2;
}

// The crossing of a segment with one side (no error posted when there is none).
bool CrossSide(const KgeoLine& segment, const KgeoLine& side, KgeoPoint* out)
{
    double s = 0.0, u = 0.0;
    if (!segment.IntersectParams(side, &s, &u) || s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0)
        return false;
    *out = {KgeoRound(segment.start.x + s * segment.Dx()), KgeoRound(segment.start.y + s * segment.Dy())};
    return true;
}

// The sides of the box: side j runs from corner j - 1 (corner 3 for j = 0) to corner j.
void Sides(const KgeoPoint corners[4], KgeoLine sides[4])
{
    for (int j = 0; j < 4; ++j)
        sides[j] = KgeoLine(corners[(j + 3) % 4], corners[j]);
}

// The direction value of an arc (2 for a whole circle, else its flags without the tangent mark).
std::uint16_t DirectionFlags(const KgeoArc& arc)
{
    return static_cast<std::uint16_t>(arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark));
}

// The point in the middle of the arc between two of its points.
KgeoPoint MidBetween(const KgeoArc& arc, const KgeoPoint& a, const KgeoPoint& b)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double a0 = arc.StartAngle();
    const double ka = a == arc.start ? 0.0 : KpatArcAngleKey(arc, c, a0, a);
    double kb = KpatArcAngleKey(arc, c, a0, b);
    if (kb <= ka)
        kb += 2 * kPi;
    const double mid = (ka + kb) / 2;
    const double t = arc.IsClockwise() ? a0 - mid : a0 + mid;
    const double r = std::fabs(static_cast<double>(arc.radius));
    return {KgeoRound(c.x + r * std::cos(t)), KgeoRound(c.y + r * std::sin(t))};
}

// The arc cut to run from a to b (the arc's own ends where a or b is one).
KpatArc Cut(const KpatArc& arc, const KgeoPoint& a, const KgeoPoint& b)
{
    KpatArc piece = arc;
    piece.flags = DirectionFlags(arc);
    piece.SetEnd(b);
    piece.SetStart(a);
    return piece;
}

// One walk of ClipToBox.
class Clipper {
public:
    Clipper(const KpatPolyline& polyline, const KgeoBox& box, KObjArray<KgeoFigure>& list)
        : polyline_(polyline), records_(polyline.UsedRecords()), box_(box), list_(list)
    {
        box.Corners(corners_);
    }

    void Run();

private:
    const KpatVertex& Record(int i) const { return records_[static_cast<std::size_t>(i)]; }
    void ClipLine(const KgeoPoint& p, const KgeoPoint& q, int i);
    void ClipArc(const KpatArc& arc, int i, int records);
    // The box test of a start point: inside unless it lies on a side.
    void StartAt(const KgeoPoint& p) { inside_ = box_.ContainsPoint(p) && !OnSide(box_, p); }
    // The open piece: the records from the run start to before `end`, the pending head in front.
    std::unique_ptr<KpatPolyline> OpenPiece(int end) const;
    void Emit(std::unique_ptr<KpatPolyline> piece, int minimumRecords)
    {
        if (piece != nullptr && piece->VertexCount() >= minimumRecords)
            list_.Add(piece.release());
    }
    void OpenAtPoint(const KgeoPoint& at, int i)
    {
        head_ = KpatVertex{};
        head_.SetPoint(at);
        head_.width = polyline_.WidthAt(i - 1);
        pendingKind_ = KgeoTypeLine;
        runStart_ = i;
        inside_ = true;
    }
    int CrossSegment(const KgeoPoint& p, const KgeoPoint& q, KgeoPoint out[2]) const;
    int CrossArc(const KgeoArc& arc, KgeoPoint out[8]) const;
    bool DropTouchPoints(const KgeoArc& arc, std::vector<KgeoPoint>& crossings) const;

    const KpatPolyline& polyline_;
    KpatVertexSpan records_;
    const KgeoBox& box_;
    KObjArray<KgeoFigure>& list_;
    KgeoPoint corners_[4];
    bool inside_ = false;
    int runStart_ = 0;
    int pendingKind_ = 0;   // 0 none, KgeoTypeLine a point record, KgeoTypeArc a board arc
    KpatVertex head_;
    KpatArc headArc_;
};

int Clipper::CrossSegment(const KgeoPoint& p, const KgeoPoint& q, KgeoPoint out[2]) const
{
    KgeoLine sides[4];
    Sides(corners_, sides);
    const KgeoLine segment(p, q);
    int n = 0;
    for (const KgeoLine& side : sides) {
        KgeoPoint x;
        if (n < 2 && CrossSide(segment, side, &x) && (n == 0 || out[0] != x))
            out[n++] = x;
    }
    return n;
}

int Clipper::CrossArc(const KgeoArc& arc, KgeoPoint out[8]) const
{
    KgeoLine sides[4];
    Sides(corners_, sides);
    int n = 0;
    for (const KgeoLine& side : sides) {
        KgeoPoint x[2];
        const int k = KgeoCrossPointsArcLine(arc, side, x);
        for (int m = 0; m < k; ++m) {
            if (x[m] == arc.end && arc.start != arc.end)
                continue;
            if (std::find(out, out + n, x[m]) == out + n)
                out[n++] = x[m];
        }
    }
    return n;
}

// Removes the crossings at which the arc does not change between inside and outside; answers the state
// of the last sub-arc.
bool Clipper::DropTouchPoints(const KgeoArc& arc, std::vector<KgeoPoint>& crossings) const
{
    if (crossings.empty())
        return inside_;
    const bool startsAtStart = crossings.front() == arc.start;
    std::vector<KgeoPoint> bounds;
    if (!startsAtStart)
        bounds.push_back(arc.start);
    bounds.insert(bounds.end(), crossings.begin(), crossings.end());
    bounds.push_back(arc.end);
    const auto stateOf = [&](std::size_t j) { return box_.ContainsPoint(MidBetween(arc, bounds[j], bounds[j + 1])) != 0; };
    bool previous = startsAtStart ? inside_ : stateOf(0);
    std::vector<KgeoPoint> kept;
    for (std::size_t j = startsAtStart ? 0 : 1; j + 1 < bounds.size(); ++j) {
        const bool state = stateOf(j);
        if (state != previous)
            kept.push_back(bounds[j]);
        previous = state;
    }
    crossings = kept;
    return previous;
}

std::unique_ptr<KpatPolyline> Clipper::OpenPiece(int end) const
{
    int last = end;
    if (last > runStart_ && Record(last - 1).IsFilletRecord())
        --last;
    const int n = std::max(0, last - runStart_);
    auto piece = std::make_unique<KpatPolyline>(records_.data() + runStart_, n);
    if (pendingKind_ == KgeoTypeLine) {
        piece->InsertVertex(head_, 0);
    } else if (pendingKind_ == KgeoTypeArc) {
        piece->InsertPatArc(headArc_, 0);
        if (runStart_ > 0 && piece->VertexCount() >= 3)
            piece->Records()[2].width = Record(runStart_ - 1).WidthWord();
    }
    return piece;
}

void Clipper::ClipLine(const KgeoPoint& p, const KgeoPoint& q, int i)
{
    const bool qInside = box_.ContainsPoint(q) != 0;
    if (p == q || (inside_ && qInside))
        return;
    KgeoPoint x[2];
    int n = CrossSegment(p, q, x);
    const bool pStrictly = box_.ContainsPoint(p) && ((p.x > box_.x1 && p.x < box_.x2) || (p.y > box_.y1 && p.y < box_.y2));
    if (!inside_ && pStrictly) {
        if (n == 0)
            x[n++] = p;
        else if (n == 1 && x[0] != p)
            x[n++] = p;
    }
    if (!inside_) {
        if (n < 2 && !qInside)
            return;
        if (n == 2) {
            if (KgeoSquaredDistance(x[1], p) < KgeoSquaredDistance(x[0], p))
                std::swap(x[0], x[1]);
            if (x[1] != q) {
                KpatVertex head;
                head.SetPoint(x[0]);
                head.width = polyline_.WidthAt(i - 1);
                auto piece = std::make_unique<KpatPolyline>();
                piece->AppendVertex(head);
                KpatVertex exit = head;
                exit.SetPoint(x[1]);
                exit.width = head.width;
                piece->AppendVertex(exit);
                Emit(std::move(piece), 2);
                return;
            }
            OpenAtPoint(x[0], i);
            return;
        }
        if (n == 1 && x[0] != q)
            OpenAtPoint(x[0], i);
        return;
    }
    // A piece is open and q lies outside: the piece ends where the segment leaves the box.
    const bool hasExit = n > 0;
    if (n == 2 && KgeoSquaredDistance(x[1], q) < KgeoSquaredDistance(x[0], q))
        std::swap(x[0], x[1]);
    std::unique_ptr<KpatPolyline> piece = OpenPiece(i);
    const int count = piece->VertexCount();
    const KgeoPoint lastPoint = count > 0 ? piece->VertexPoint(count - 1) : q;
    KgeoArc tangent;
    if (hasExit && x[0] != lastPoint) {
        KpatVertex exit;
        exit.SetPoint(x[0]);
        exit.width = polyline_.WidthAt(i - 1);
        piece->AppendVertex(exit);
    } else if (i > 0 && Record(i - 1).IsRoundedCorner() && Record(i - 1).GetTangentArc(tangent, records_)) {
        piece->AppendPoint(tangent.end);
    }
    Emit(std::move(piece), 1);
    inside_ = false;
    pendingKind_ = 0;
}

void Clipper::ClipArc(const KpatArc& arc, int i, int records)
{
    KgeoPoint found[8];
    const int n = CrossArc(arc, found);
    std::vector<KgeoPoint> crossings(found, found + n);
    KpatSortPointsAlongArc(crossings.data(), static_cast<int>(crossings.size()), arc);
    DropTouchPoints(arc, crossings);
    if (crossings.empty())
        return;
    KpatArc narrow = arc;
    if (!arc.IsUniform())
        narrow.startWidth = narrow.endWidth = std::min(arc.startWidth, arc.endWidth);
    std::size_t next = 0;
    if (inside_) {
        std::unique_ptr<KpatPolyline> piece = OpenPiece(i);
        if (crossings[0] == arc.start)
            piece->AppendPoint(arc.start);
        else
            piece->AppendPatArc(Cut(narrow, arc.start, crossings[0]));
        Emit(std::move(piece), 2);
        inside_ = false;
        pendingKind_ = 0;
        next = 1;
    }
    for (; next + 1 < crossings.size(); next += 2) {
        auto piece = std::make_unique<KpatPolyline>();
        piece->AppendPatArc(Cut(narrow, crossings[next], crossings[next + 1]));
        Emit(std::move(piece), 1);
    }
    if (next < crossings.size()) {
        headArc_ = Cut(narrow, crossings[next], arc.end);
        headArc_.endWidth = arc.endWidth;
        pendingKind_ = KgeoTypeArc;
        runStart_ = i + records;
        if (runStart_ < static_cast<int>(records_.size()) && Record(runStart_).IsFilletRecord())
            ++runStart_;
        inside_ = true;
    } else {
        inside_ = false;   // the crossings pair up: the arc ends outside
    }
}

void Clipper::Run()
{
    const int count = static_cast<int>(records_.size());
    KgeoPoint previous = polyline_.FirstPoint();
    for (int i = 0; i < count;) {
        const KpatVertex& r = Record(i);
        KpatArc arc;
        if (r.IsArcCentre() && r.GetPatArc(arc, records_)) {
            if (i > 0)
                ClipLine(previous, arc.start, i);
            else
                StartAt(arc.start);
            ClipArc(arc, i, 3);
            previous = arc.end;
            i += 3;
            continue;
        }
        if (r.IsPoint()) {
            const KgeoPoint point{r.x, r.y};
            KgeoArc tangent;
            const bool rounded = i > 0 && i + 1 < count && r.IsRoundedCorner() && r.GetTangentArc(tangent, records_);
            const KgeoPoint end = rounded ? tangent.start : point;
            if (i > 0)
                ClipLine(previous, end, i);
            else
                StartAt(point);
            if (rounded) {
                const std::int32_t w = polyline_.WidthAt(i);
                ClipArc(KpatArc(tangent, w, w), i, 1);
                previous = tangent.end;
            } else {
                previous = point;
            }
        }
        ++i;
    }
    if (inside_)
        Emit(OpenPiece(count), 1);
}

}  // namespace

void KpatPolyline::ClipToBox(const KgeoBox& box, KObjArray<KgeoFigure>& list) const
{
    Clipper(*this, box, list).Run();
}
