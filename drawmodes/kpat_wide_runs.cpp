// Tracks in runs: a board polyline is cut into runs, stretches of equal width along which one outline can
// be built, and each run is drawn by the run routine of the polyline's end style (round or square) and line
// kind (solid or patterned). A run ends where the width changes, at a straight vertex of a solid track
// (so that the join there is drawn as two ends), before a tapered arc that cannot be built, and at fillets,
// which are drawn by the fillet operations.
//
// The walk keeps the record index, the run (records copied from the polyline, or made on the way) and the
// current width c (-1 while unset).
#include <cmath>
#include <vector>

#include "drawmodes/kpat_dsm_wide.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_arc.h"

namespace {

// Whether p lies within 3 tolerances of the line from a to b (never when a and b coincide): the distance
// |cross| / length against the limit. Most vertices of a track bend far past the limit, and for them the
// answer is found without the root and the quotient: the length is at most |dx| + |dy|, so a cross above
// twice the limit times that sum (the 2 covering the roundings of root and quotient) puts the distance above
// the limit, as the quotient would. Inlined: every inner vertex of every track is tested.
inline __attribute__((always_inline)) bool IsNearlyStraight(const KgeoPoint& a, const KgeoPoint& p, const KgeoPoint& b)
{
    const double cross = std::fabs(KgeoCrossProduct(a, b, p));
    const double limit = 3.0 * KgeoGetTolerance();
    const double legs = std::fabs(static_cast<double>(b.x) - a.x) + std::fabs(static_cast<double>(b.y) - a.y);
    if (cross > 2.0 * limit * legs)
        return false;
    const double length = KgeoDistance(a, b);
    if (length == 0.0)
        return false;
    return cross / length <= limit;
}

// A solid round-ended track of plain points of one width, none repeating the point before it, as most
// tracks are: the walk below would cut it into runs only at its straight vertices, each run ending at such
// a vertex and the next starting there. The runs are drawn here in place, without the walk's copies.
// False, with nothing drawn, for any other track. `span` is the polyline's records in use.
bool DrawPlainSolidRoundRuns(KpatDsmWide& mode, const KpatPolyline& polyline, KpatVertexSpan span)
{
    if ((polyline.flags & 0xF) != 0)
        return false;
    const KpatVertex* records = span.data();
    const int count = static_cast<int>(span.size());
    if (count < 2)
        return false;
    for (int i = 0; i < count; ++i) {
        if (records[i].FlagHalf() != KpatVertexPoint || records[i].width != records[0].width)
            return false;
        if (i > 0 && records[i].x == records[i - 1].x && records[i].y == records[i - 1].y)
            return false;
    }
    auto pointAt = [records](int i) { return KgeoPoint{records[i].x, records[i].y}; };
    int from = 0;
    for (int i = 1; i < count - 1; ++i) {
        if (IsNearlyStraight(pointAt(i - 1), pointAt(i), pointAt(i + 1))) {
            mode.DrawPlainSolidRoundRun(records + from, i - from + 1);
            from = i;
        }
    }
    mode.DrawPlainSolidRoundRun(records + from, count - from);
    return true;
}

class RunWalk {
public:
    // `records` is the polyline's records in use, counted once by the caller.
    RunWalk(KpatDsmWide& mode, const KpatPolyline& polyline, KpatVertexSpan records, bool square)
        : mode_(mode), polyline_(polyline), records_(records), square_(square),
          patterned_((polyline.flags & 0xF) != 0)
    {
    }

    void Run();

private:
    int Count() const { return static_cast<int>(records_.size()); }
    const KpatVertex& At(int i) const { return records_[static_cast<std::size_t>(i)]; }
    KgeoPoint PointAt(int i) const { return {At(i).x, At(i).y}; }
    static KpatVertex PointRecord(const KgeoPoint& p, std::int32_t width)
    {
        KpatVertex v;
        v.SetPoint(p);
        v.width = width;
        return v;
    }

    void Flush();
    bool IsStraightVertex(int i) const;
    void StepPoint(int& i);
    void StepArc(int& i);
    void StepFillet(int& i);
    // The direction point of a fillet at the end of a run whose last record is a rounded corner.
    void MoveTowardsCorner(KpatFillet& fillet, const KpatVertex& corner, bool atRunEnd) const;
    void DrawFillet(const KpatFillet& fillet);
    void DrawPatternedPiece(const std::vector<KpatVertex>& piece);

    KpatDsmWide& mode_;
    const KpatPolyline& polyline_;
    KpatVertexSpan records_;
    const bool square_;
    const bool patterned_;
    KpatSpareVertices runStorage_;
    std::vector<KpatVertex>& run_ = runStorage_.Records();
    std::int32_t c_ = -1;
};

void RunWalk::Flush()
{
    if (run_.empty())
        return;
    const int n = static_cast<int>(run_.size());
    if (patterned_)
        square_ ? mode_.DrawPatternedSquareRun(run_.data(), n, polyline_) : mode_.DrawPatternedRoundRun(run_.data(), n, polyline_);
    else
        square_ ? mode_.DrawSolidSquareRun(run_.data(), n) : mode_.DrawSolidRoundRun(run_.data(), n);
    run_.clear();
}

void RunWalk::DrawPatternedPiece(const std::vector<KpatVertex>& piece)
{
    const int n = static_cast<int>(piece.size());
    square_ ? mode_.DrawPatternedSquareRun(piece.data(), n, polyline_) : mode_.DrawPatternedRoundRun(piece.data(), n, polyline_);
}

void RunWalk::DrawFillet(const KpatFillet& fillet)
{
    square_ ? mode_.DrawSquareFillet(fillet) : mode_.DrawRoundFillet(fillet);
}

// A vertex within 3 tolerances of the line through its neighbours (never the first or the last record).
bool RunWalk::IsStraightVertex(int i) const
{
    if (i <= 0 || i >= Count() - 1)
        return false;
    int before = i - 1;
    if (At(before).IsFilletRecord() && before > 0)
        --before;
    int after = i + 1;
    if (!At(after).IsPoint() && after + 1 < Count())
        ++after;   // an arc's start record, or the point behind a fillet record
    return IsNearlyStraight(PointAt(before), PointAt(i), PointAt(after));
}

void RunWalk::StepPoint(int& i)
{
    const KpatVertex& p = At(i);
    const KgeoPoint point = PointAt(i);
    if (i > 0) {
        const KpatVertex& before = At(i - 1);
        const bool repeats = square_ ? (before.IsArcRecord() && before.Has(KpatVertexArcEnd) && PointAt(i - 1) == point)
                                     : (before.IsPoint() && PointAt(i - 1) == point);
        if (repeats) {
            const std::int32_t previousWidth = KpatRecordWidth(before);
            if (p.width == previousWidth || (!square_ && p.IsRoundedCorner())) {
                ++i;
                return;
            }
            // The width changes here: a lone wider point would vanish under the narrower run's end.
            if (run_.size() > 1 || p.width < previousWidth)
                Flush();
            run_.assign(1, p);
            c_ = p.width;
            ++i;
            return;
        }
    }
    if (!p.IsRoundedCorner()) {
        if (c_ != -1 && (p.width != c_ || (!patterned_ && IsStraightVertex(i)))) {
            run_.push_back(p);
            Flush();
        }
        c_ = p.width;
    } else if (i == 0) {
        c_ = p.width;
    }
    run_.push_back(p);
    ++i;
}

void RunWalk::StepArc(int& i)
{
    KpatArc arc;
    if (i + 2 >= Count() || !At(i).GetPatArc(arc, records_)) {
        ++i;
        return;
    }
    const bool tapered = At(i).Has(KpatVertexTapered);
    const bool buildable = !tapered || arc.CheckTaper() != 0;
    const std::int32_t ws = arc.startWidth, we = arc.endWidth;
    if (c_ != -1 && (c_ != ws || !buildable || (tapered && (ws == 0 || we == 0)))) {
        run_.push_back(PointRecord(arc.start, ws));
        Flush();
    }
    i += 3;
    KpatVertex triple[3];
    if (!buildable) {
        KpatVertex outline[KpatArc::kMaxOutlineRecords];
        const int n = arc.OutlineVertices(outline);
        mode_.EmitOutline(outline, n, KpatPrimSolid);
        run_.assign(1, PointRecord(arc.end, we));
        c_ = we;
        return;
    }
    if (tapered && (ws == 0 || we == 0)) {
        triple[0].SetPatArc(KpatArc(arc, 0, 0));
        run_.insert(run_.end(), triple, triple + 3);
        c_ = we;
        if (we != 0) {
            Flush();
            run_.assign(1, PointRecord(arc.end, we));
        }
        return;
    }
    if (arc.IsFullCircle() == 0) {
        if (square_) {
            KpatArc rebuilt(KgeoArc(static_cast<std::uint16_t>(arc.flags & KgeoArc::Clockwise), arc.start, arc.Centre(), arc.end), ws, we);
            arc = rebuilt;
        } else {
            // An axis-parallel chord with the centre beyond it: the end moves onto the arc's circle. Only
            // such a chord (of some length) asks for the centre.
            const bool vertical = arc.start.x == arc.end.x, horizontal = arc.start.y == arc.end.y;
            if (vertical != horizontal) {
                const KgeoPoint centre = arc.Centre();
                const bool outside = vertical ? centre.y < std::min(arc.start.y, arc.end.y) || centre.y > std::max(arc.start.y, arc.end.y)
                                              : centre.x < std::min(arc.start.x, arc.end.x) || centre.x > std::max(arc.start.x, arc.end.x);
                if (outside)
                    arc = KpatArc(KgeoArc(static_cast<std::uint16_t>(arc.flags & KgeoArc::Clockwise), arc.start, centre, arc.end), ws, we);
            }
        }
    }
    triple[0].SetPatArc(arc);
    run_.insert(run_.end(), triple, triple + 3);
    c_ = we;
    if (!tapered && ws != we) {
        Flush();
        run_.assign(1, PointRecord(arc.end, we));
    }
}

void RunWalk::MoveTowardsCorner(KpatFillet& fillet, const KpatVertex& corner, bool atRunEnd) const
{
    KgeoPoint end;
    fillet.EndPoint(&end);
    KgeoLine chord;
    if (corner.Has(KpatVertexOmitted)) {
        if (corner.GetOmitTanArcLine(chord, records_))
            fillet.direction = atRunEnd ? chord.end : chord.start;
        return;
    }
    KgeoArc tangent;
    if (corner.GetTangentArc(tangent, records_) == 0) {
        fillet.direction = atRunEnd ? KgeoPoint{corner.x, corner.y} : end;
        return;
    }
    const KgeoPoint touch = atRunEnd ? tangent.end : tangent.start;
    if (KgeoIsSamePoint(touch, end) && !(square_ && atRunEnd))
        fillet.direction = end;
    else
        fillet.direction = {KgeoRound((static_cast<double>(touch.x) + end.x) / 2), KgeoRound((static_cast<double>(touch.y) + end.y) / 2)};
}

void RunWalk::StepFillet(int& i)
{
    KpatFillet f;
    if (At(i).GetFillet(f, records_) == 0) {
        ++i;
        return;
    }
    const int side = At(i).ValueHalf();
    KgeoPoint end;
    f.EndPoint(&end);
    const bool lastIsCorner = !run_.empty() && run_.back().IsRoundedCorner();
    if (run_.size() >= 2 && side == 0) {
        if (lastIsCorner)
            MoveTowardsCorner(f, run_.back(), true);
        if (!patterned_) {
            if (lastIsCorner)
                run_.push_back(PointRecord(f.direction, c_));
        } else {
            if (f.width != c_) {
                if (lastIsCorner)
                    run_.push_back(PointRecord(f.direction, c_));
                Flush();
                run_.assign(1, PointRecord(f.direction, f.width));
            }
            run_.push_back(PointRecord(end, f.width));
            f.direction = end;
        }
    }
    if (run_.size() >= 2) {
        Flush();
    } else if (run_.size() == 1 && patterned_ && side == 0) {
        run_[0].width = f.width;
        run_.push_back(PointRecord(end, f.width));
        f.direction = end;
        DrawPatternedPiece(run_);
        run_.clear();
    }
    run_.clear();
    ++i;
    if (i >= Count()) {
        c_ = -1;
        return;
    }
    const KpatVertex& next = At(i);
    if (next.IsFilletRecord()) {
        KpatFillet g;
        if (next.GetFillet(g, records_) == 0) {
            c_ = -1;
            return;
        }
        if (!patterned_) {
            mode_.DrawFilletPair(f, g);
        } else {
            KgeoPoint gEnd;
            g.EndPoint(&gEnd);
            f.direction = end;
            g.direction = gEnd;
            DrawFillet(f);
            DrawFillet(g);
            DrawPatternedPiece({PointRecord(end, f.width), PointRecord(gEnd, f.width)});
        }
        ++i;
        c_ = -1;
        return;
    }
    if (!next.IsPoint() && !next.IsArcRecord()) {
        c_ = -1;
        return;
    }
    c_ = -1;
    if (side != 0 && patterned_) {
        run_.assign(1, PointRecord(end, f.width));
        c_ = f.width;
        if (next.IsRoundedCorner()) {
            run_.push_back(next);
            ++i;
        }
    } else if (side != 0 && next.IsRoundedCorner()) {
        MoveTowardsCorner(f, next, false);
        run_.assign(1, PointRecord(f.direction, f.width));
        run_.push_back(next);
        c_ = f.width;
        ++i;
    }
    DrawFillet(f);
}

void RunWalk::Run()
{
    for (int i = 0; i < Count();) {
        const KpatVertex& r = At(i);
        if (r.IsPoint())
            StepPoint(i);
        else if (r.IsArcCentre())
            StepArc(i);
        else if (r.IsFilletRecord())
            StepFillet(i);
        else
            ++i;
    }
    if (run_.size() < 2)
        return;
    // The stub a solid track leaves inside its last fillet is not drawn.
    if (!patterned_ && Count() >= 3 && At(Count() - 1).IsPoint() && At(Count() - 3).IsFilletRecord())
        return;
    Flush();
}

}  // namespace

// The records in use are counted once here (a binary search over the slots) for both ways of drawing.
void KpatDsmWide::DrawRoundPolyline(const KpatPolyline& polyline)
{
    const KpatVertexSpan records = polyline.UsedRecords();
    if (!DrawPlainSolidRoundRuns(*this, polyline, records))
        RunWalk(*this, polyline, records, false).Run();
}

void KpatDsmWide::WalkRoundPolyline(const KpatPolyline& polyline)
{
    RunWalk(*this, polyline, polyline.UsedRecords(), false).Run();
}

void KpatDsmWide::DrawSquarePolyline(const KpatPolyline& polyline)
{
    RunWalk(*this, polyline, polyline.UsedRecords(), true).Run();
}
