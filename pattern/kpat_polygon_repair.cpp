// Board polygon repair: the duplicate and collinear passes on record arrays, the masked Repair that runs
// them, and the record clean-ups (rounded corners restored from tangent-marked arcs, roundings cleared,
// small arcs flattened).
#include "pattern/kpat_polygon_repair.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRestoreSweepLimit = 2.6927937030769655;   // 6 pi / 7
constexpr double kTangentPointDistance = 100.0;

KgeoPoint PointOf(const KpatVertex& r)
{
    return {r.x, r.y};
}

KpatVertex PointRecord(const KgeoPoint& p)
{
    KpatVertex v;
    v.SetPoint(p);
    return v;
}

// The arc of a triple held in a vector of records (the triple starts at i).
bool ArcAt(const std::vector<KpatVertex>& records, std::size_t i, KgeoArc* arc)
{
    return i + 2 < records.size() && records[i].IsArcCentre() && records[i].GetArc(*arc, KpatVertexSpan(records));
}

void WriteArc(std::vector<KpatVertex>& records, std::size_t i, const KgeoArc& arc)
{
    records[i].SetArc(arc);
}

void AppendArc(std::vector<KpatVertex>& records, const KgeoArc& arc)
{
    records.resize(records.size() + 3);
    WriteArc(records, records.size() - 3, arc);
}

// Writes the kept records back and empties the slots behind them.
int WriteBack(KpatVertex* records, int count, const std::vector<KpatVertex>& kept)
{
    const int n = std::min(count, static_cast<int>(kept.size()));
    std::copy(kept.begin(), kept.begin() + n, records);
    std::fill(records + n, records + count, KpatVertex{});
    return n;
}

// Moves the arc's end onto p (a point within the tolerance of it); the arc is kept as it was when the move
// would change its direction value.
void SnapEnd(KgeoArc* arc, const KgeoPoint& p)
{
    KgeoArc moved = *arc;
    if (moved.SetEnd(p) && KgeoArcDirection(moved) == KgeoArcDirection(*arc))
        *arc = moved;
}

// The record index (in kept) of the last kept arc triple's first record, when the last kept record
// belongs to a triple.
bool LastIsArc(const std::vector<KpatVertex>& kept)
{
    return kept.size() >= 3 && kept.back().IsArcRecord() && kept[kept.size() - 3].IsArcCentre();
}

bool LastIsPoint(const std::vector<KpatVertex>& kept)
{
    return !kept.empty() && kept.back().IsPoint();
}

}  // namespace

int KpatRemoveDuplicates(KpatVertex* records, int count)
{
    if (count <= 0 || (count <= 3 && records[0].IsArcRecord()))
        return 1;
    const std::vector<KpatVertex> in(records, records + count);
    std::vector<KpatVertex> kept;
    kept.reserve(in.size());
    const auto keepPoint = [&](const KpatVertex& r) {
        const KgeoPoint p = PointOf(r);
        if (LastIsPoint(kept) && KgeoIsSamePoint(PointOf(kept.back()), p))
            return;   // a repeated point
        if (LastIsArc(kept)) {
            KgeoArc arc;
            ArcAt(kept, kept.size() - 3, &arc);
            if (KgeoIsSamePoint(arc.end, p)) {
                if (arc.end != p) {
                    SnapEnd(&arc, p);
                    WriteArc(kept, kept.size() - 3, arc);
                }
                return;   // the arc ends there already
            }
        }
        kept.push_back(r);
    };
    for (std::size_t i = 0; i < in.size();) {
        KgeoArc arc;
        if (!ArcAt(in, i, &arc)) {
            if (in[i].IsPoint())
                keepPoint(in[i]);
            ++i;   // records that are neither points nor arcs are dropped
            continue;
        }
        i += 3;
        const bool zeroChord = KgeoIsEqual(arc.start.x, arc.end.x) && KgeoIsEqual(arc.start.y, arc.end.y);
        if (!arc.IsFullCircle() && zeroChord && arc.SweepAngle() <= kPi / 2) {
            keepPoint(PointRecord(arc.end));   // a vanishing arc becomes its end point
            continue;
        }
        if (LastIsPoint(kept) && KgeoIsSamePoint(PointOf(kept.back()), arc.start)) {
            kept.pop_back();   // the arc starts there itself
        } else if (LastIsArc(kept)) {
            KgeoArc previous;
            ArcAt(kept, kept.size() - 3, &previous);
            if (KgeoIsSamePoint(previous.end, arc.start) && previous.end != arc.start) {
                SnapEnd(&previous, arc.start);
                WriteArc(kept, kept.size() - 3, previous);
            }
        }
        AppendArc(kept, arc);
    }
    // Wrap-around: the outline closes on itself.
    if (kept.size() >= 2 && kept.front().IsPoint()) {
        if (LastIsPoint(kept) && KgeoIsSamePoint(PointOf(kept.front()), PointOf(kept.back()))) {
            kept.pop_back();
        } else if (LastIsArc(kept)) {
            KgeoArc last;
            ArcAt(kept, kept.size() - 3, &last);
            if (KgeoIsSamePoint(PointOf(kept.front()), last.end))
                kept.erase(kept.begin());
        }
    } else if (kept.size() >= 4 && kept.front().IsArcCentre() && LastIsPoint(kept)) {
        KgeoArc first;
        if (ArcAt(kept, 0, &first) && KgeoIsSamePoint(first.start, PointOf(kept.back())))
            kept.pop_back();
    }
    WriteBack(records, count, kept);
    return 1;
}

int KpatCollinearStep(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2)
{
    const double longest = std::max({KgeoSquaredDistance(p0, p1), KgeoSquaredDistance(p1, p2), KgeoSquaredDistance(p0, p2)});
    const double c = KgeoCrossProduct(p0, p1, p2);
    return 3.0 * longest >= c * c ? 1 : 0;
}

int KpatCollinearStepKeepSpikes(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2)
{
    if (!KpatCollinearStep(p0, p1, p2))
        return 0;
    std::int64_t d1 = std::int64_t{p1.x} - p0.x;
    std::int64_t d2 = std::int64_t{p2.x} - p1.x;
    if (KgeoIsZero(d1) && KgeoIsZero(d2)) {
        d1 = std::int64_t{p1.y} - p0.y;
        d2 = std::int64_t{p2.y} - p1.y;
    }
    const bool turnsBack = (d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0);
    return turnsBack ? 0 : 1;
}

int KpatCollinearStepStrict(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2)
{
    const double a = KgeoSquaredDistance(p0, p1);
    const double b = KgeoSquaredDistance(p1, p2);
    const double spanned = KgeoSquaredDistance(p0, p2);
    if (!(a < 100.0 || b < 100.0 || (spanned >= a && spanned >= b)))
        return 0;
    const double c = KgeoCrossProduct(p0, p1, p2);
    return 3.0 * spanned >= c * c ? 1 : 0;
}

namespace {

// The window of the collinear passes: the last one or two points kept (and whether they are rounded
// corners), sliding over the candidates.
struct CollinearWindow {
    int n = 0;
    KgeoPoint p[2] = {};
    bool rounded[2] = {false, false};

    // 1 when the middle point is dropped for the candidate q; then the window holds (p0, q), otherwise it
    // slides to (p1, q).
    int Step(const KgeoPoint& q, bool qRounded, bool strict)
    {
        int drop = 0;
        if (n == 1) {
            drop = KgeoIsSamePoint(p[0], q);
            if (!drop)
                Push(q, qRounded);
            return drop;
        }
        if (n == 0) {
            Push(q, qRounded);
            return 0;
        }
        if (strict)
            drop = KpatCollinearStepStrict(p[0], p[1], q);
        else if (rounded[0] || qRounded)
            drop = KpatCollinearStepKeepSpikes(p[0], p[1], q);
        else
            drop = KpatCollinearStep(p[0], p[1], q);
        if (drop) {
            p[1] = q;
            rounded[1] = qRounded;
        } else {
            Push(q, qRounded);
        }
        return drop;
    }

    void Push(const KgeoPoint& q, bool qRounded)
    {
        if (n == 2) {
            p[0] = p[1];
            rounded[0] = rounded[1];
            n = 1;
        }
        p[n] = q;
        rounded[n] = qRounded;
        ++n;
    }

    void Restart(const KgeoPoint& q)
    {
        n = 0;
        Push(q, false);
    }
};

// Two consecutive arcs a (first) and b that meet and share their rounded centre, joined into one: an
// arc from a's start to b's end in the direction of the longer one (of the common one), or a point when
// arcs of opposite direction and equal length cancel. False when they do not join (strict: opposite
// directions never join).
bool JoinArcs(const KgeoArc& a, const KgeoArc& b, bool strict, std::vector<KpatVertex>* out)
{
    if (!KgeoIsSamePoint(a.end, b.start) || a.Centre() != b.Centre() || a.IsFullCircle() || b.IsFullCircle())
        return false;
    const bool sameWay = a.Direction() == b.Direction();
    if (!sameWay && strict)
        return false;
    out->clear();
    if (!sameWay && a.Length() == b.Length()) {
        out->push_back(PointRecord(a.start));
        return true;
    }
    const KgeoArc& longer = sameWay || a.Length() > b.Length() ? a : b;
    const std::uint16_t direction = static_cast<std::uint16_t>(longer.flags & KgeoArc::Clockwise);
    KgeoArc joined(a.start, a.Centre(), b.end, direction);
    out->resize(3);
    (*out)[0].SetArc(joined);
    return true;
}

int RemoveCollinear(KpatVertex* records, int count, bool strict)
{
    if (count <= 3 && count > 0 && records[0].IsArcRecord())
        return 1;
    if (count < 3)
        return 0;
    const std::vector<KpatVertex> in(records, records + count);
    const KpatVertexSpan span(in);
    CollinearWindow window;
    const KpatVertex& last = in.back();
    bool lastIsPoint = false;
    if (last.IsPoint()) {
        window.Push(PointOf(in[in.size() - 2]), in[in.size() - 2].IsRoundedCorner());
        window.Push(PointOf(last), last.IsRoundedCorner());
        lastIsPoint = true;
    } else if (last.IsArcRecord()) {
        KgeoArc arc;
        if (last.GetArc(arc, span)) {
            window.Push(arc.EndTangentPoint(kTangentPointDistance), false);
            window.Push(arc.end, false);
        }
    }
    std::vector<KpatVertex> kept;
    std::vector<KpatVertex> joined;
    std::size_t end = in.size();   // the last record is cut off when the first step drops it
    for (std::size_t i = 0; i < end;) {
        const KpatVertex& r = in[i];
        KgeoArc arc;
        if (ArcAt(in, i, &arc)) {
            if (window.Step(arc.start, false, strict) && LastIsPoint(kept))
                kept.pop_back();
            window.Restart(arc.end);
            KgeoArc previous;
            if (LastIsArc(kept) && ArcAt(kept, kept.size() - 3, &previous) && JoinArcs(previous, arc, strict, &joined)) {
                kept.resize(kept.size() - 3);
                kept.insert(kept.end(), joined.begin(), joined.end());
                if (joined.size() == 1)
                    window.Restart(PointOf(joined[0]));
            } else {
                AppendArc(kept, arc);
            }
            i += 3;
            continue;
        }
        if (r.IsPoint()) {
            const int drop = window.Step(PointOf(r), r.IsRoundedCorner(), strict);
            if (i == 0) {
                if (drop && lastIsPoint)
                    --end;
                kept.push_back(r);
            } else if (!drop) {
                kept.push_back(r);
            } else if (LastIsPoint(kept)) {
                kept.back() = r;
            }
        }
        ++i;
    }
    // The last and the first arc may meet on one circle too.
    KgeoArc first, lastArc;
    if (kept.size() >= 6 && LastIsArc(kept) && ArcAt(kept, 0, &first) && ArcAt(kept, kept.size() - 3, &lastArc) &&
        JoinArcs(lastArc, first, strict, &joined)) {
        kept.resize(kept.size() - 3);
        kept.erase(kept.begin(), kept.begin() + 3);
        kept.insert(kept.begin(), joined.begin(), joined.end());
    }
    WriteBack(records, count, kept);
    return 1;
}

}  // namespace

int KpatRemoveCollinear(KpatVertex* records, int count)
{
    return RemoveCollinear(records, count, false);
}

int KpatRemoveCollinearStrict(KpatVertex* records, int count)
{
    return RemoveCollinear(records, count, true);
}

namespace {

// Runs a pass until the record count stops changing; false when the pass fails.
bool UntilStable(KpatPolygon& polygon, int (*pass)(KpatVertex*, int))
{
    for (;;) {
        const int before = polygon.VertexCount();
        if (!pass(polygon.Records(), before))
            return false;
        if (polygon.VertexCount() == before)
            return true;
    }
}

}  // namespace

bool KpatPlainPointsKeptByRepair(const KpatVertex* records, int count, bool collinearToo)
{
    if (count < 3)
        return false;
    for (int i = 0; i < count; ++i) {
        if (records[i].FlagHalf() != KpatVertexPoint)
            return false;
    }
    // With nothing dropped, the duplicate pass compares each point with the one before it and the last
    // with the first; the collinear window then holds the two points before each candidate, wrapping round.
    KgeoPoint before2 = PointOf(records[count - 2]), before1 = PointOf(records[count - 1]);
    for (int i = 0; i < count; ++i) {
        const KgeoPoint p = PointOf(records[i]);
        if (KgeoIsSamePoint(before1, p) || (collinearToo && KpatCollinearStep(before2, before1, p)))
            return false;
        before2 = before1;
        before1 = p;
    }
    return true;
}

bool KpatNeedsPointRepair(const KpatPolygon& polygon)
{
    const int count = polygon.VertexCount();
    if (count == 0)
        return true;   // the repair fails
    const int pending = (KpatPolygon::RepairedDuplicates | KpatPolygon::RepairedCollinear) & ~polygon.flags;
    if (pending == 0)
        return false;
    return !KpatPlainPointsKeptByRepair(polygon.Records(), count, (pending & KpatPolygon::RepairedCollinear) != 0);
}

int KpatPolygon::Repair(int mask)
{
    if (VertexCount() == 0)
        return 0;
    const int pending = mask & ~flags;
    if (pending & (RepairedDuplicates | RepairedCollinear)) {
        KpatRemoveDuplicates(Records(), VertexCount());
        flags |= RepairedDuplicates;
        if (VertexCount() == 0)
            return 0;
    }
    if (pending & RepairedCollinear) {
        if (!UntilStable(*this, KpatRemoveCollinear) || VertexCount() == 0)
            return 0;
        flags |= RepairedCollinear;
    }
    if (pending & RepairedVertices) {
        std::vector<std::int32_t> wrong;
        CheckTangentArcs(wrong);
        const std::int32_t kept = flags;
        if (!RepairVertices(wrong) || VertexCount() == 0)
            return 0;
        flags = kept | RepairedVertices;
    }
    if (pending & RepairedTangentArcs) {
        RepairTangentArcs();
        flags |= RepairedTangentArcs;
    }
    if ((mask & 0x0100) && (!UntilStable(*this, KpatRemoveCollinearStrict) || VertexCount() == 0))
        return 0;
    if ((mask & 0x8000) && Records()[0].IsRoundedCorner()) {
        const std::int32_t kept = flags;
        const KpatVertex first = Records()[0];
        if (AppendRecord(first) < 0)
            return 0;
        KgeoArc arc;
        if (VertexCount() > 1 && Records()[1].IsRoundedCorner() && Records()[1].GetTangentArc(arc, UsedRecords()))
            Records()[0] = PointRecord(arc.start);
        else
            RemoveVertex(0);
        flags = kept;
    }
    return VertexCount() > 0 ? 1 : 0;
}

int KpatPolygon::NormalizeVertices(int index)
{
    if (index == -1) {
        for (int i = 0; i < Capacity(); ++i) {
            if (!Records()[i].IsArcRecord())
                Records()[i].SetTangentArc(0);
        }
        return 1;
    }
    if (index < 0 || index >= Capacity())
        return 0;
    if (Records()[index].IsArcRecord())
        return KReportError(KgeoStatusNullDirection);
    Records()[index].SetTangentArc(0);
    return 1;
}

int KpatPolygon::FlattenSmallArcs(int clockwiseLimit, int counterClockwiseLimit)
{
    const KpatVertexSpan used = UsedRecords();
    std::vector<KpatVertex> out;
    out.reserve(used.size());
    for (std::size_t i = 0; i < used.size();) {
        KgeoArc arc;
        if (used[i].IsArcCentre() && i + 2 < used.size() && used[i].GetArc(arc, used)) {
            const int direction = KgeoArcDirection(arc);
            const bool small = (direction == 1 && arc.radius < clockwiseLimit) ||
                               (direction == 0 && arc.radius < counterClockwiseLimit);
            if (small) {
                out.push_back(PointRecord(arc.start));
                out.push_back(PointRecord(arc.end));
            } else {
                out.insert(out.end(), used.begin() + static_cast<std::ptrdiff_t>(i),
                           used.begin() + static_cast<std::ptrdiff_t>(i + 3));
            }
            i += 3;
            continue;
        }
        out.push_back(used[i++]);
    }
    if (out.size() != used.size() || !std::equal(out.begin(), out.end(), used.begin()))
        AssignRecords(out.data(), static_cast<int>(out.size()));
    return Shrink();
}

namespace {

// a lies between b and c in both coordinates (a coordinate range of zero compared within the tolerance).
bool IsBetween(const KgeoRealPoint& a, const KgeoRealPoint& b, const KgeoRealPoint& c)
{
    const auto within = [](double v, double lo, double hi) -> bool {
        if (lo > hi)
            std::swap(lo, hi);
        if (KgeoIsZeroDouble(hi - lo))
            return KgeoIsZeroDouble(v - lo) != 0;
        return v >= lo && v <= hi;
    };
    return within(a.x, b.x, c.x) && within(a.y, b.y, c.y);
}

// The three points lie on one line: the distance of b from the line a-c within the tolerance.
bool OnOneLine(const KgeoRealPoint& a, const KgeoRealPoint& b, const KgeoRealPoint& c)
{
    const double side = KgeoRealDistance(a, c);
    if (side == 0.0)
        return true;
    return KgeoIsZeroDouble(KgeoRealCrossProduct(a, b, c) / side);
}

// The point where an outline element starts: a point record's point, or the start of an arc triple.
KgeoPoint ElementStart(KpatVertexSpan records, std::size_t i)
{
    KgeoArc arc;
    if (records[i].IsArcCentre() && records[i].GetArc(arc, records))
        return arc.start;
    return PointOf(records[i]);
}

}  // namespace

int KpatPolygon::RestoreRoundedCorners()
{
    const KpatVertexSpan used = UsedRecords();
    if (used.empty())
        return 1;
    std::vector<KpatVertex> out;
    out.reserve(used.size());
    const KgeoPoint outlineLast = PointOf(used.back());
    for (std::size_t i = 0; i < used.size();) {
        KgeoArc arc;
        if (!(used[i].IsArcCentre() && i + 2 < used.size() && used[i].GetArc(arc, used))) {
            out.push_back(used[i++]);
            continue;
        }
        const KgeoRealPoint previous(out.empty() ? outlineLast : PointOf(out.back()));
        const KgeoRealPoint next(i + 3 < used.size() ? ElementStart(used, i + 3) : ElementStart(used, 0));
        const KgeoRealPoint s(arc.start), e(arc.end);
        KgeoRealPoint t;
        bool restore = (arc.flags & KgeoArc::TangentMark) != 0 && arc.SweepAngle() < kRestoreSweepLimit;
        if (restore) {
            KgeoRealTangentIntersection(&t, arc.RealCentre(), s, e);
            restore = OnOneLine(previous, s, t) && OnOneLine(t, e, next) && IsBetween(s, previous, t) &&
                      IsBetween(e, t, next);
        }
        if (restore) {
            KpatVertex corner;
            corner.SetPointWidth({KgeoTruncate(t.x), KgeoTruncate(t.y)}, arc.radius);
            out.push_back(corner);
        } else {
            out.insert(out.end(), used.begin() + static_cast<std::ptrdiff_t>(i),
                       used.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        i += 3;
    }
    if (out.size() == used.size() && std::equal(out.begin(), out.end(), used.begin()))
        return 1;
    out.resize(static_cast<std::size_t>(Capacity()));
    return AssignRecords(out.data(), Capacity());
}
