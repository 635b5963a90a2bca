// The outline of a solid track run with round ends: the contour of the copper that the run's wide lines
// and wide arcs cover, with round joins. The outline opens with the start cap of its first element; the
// left side grows in the left chain (the vertex scratch), the right side in the right chain (the
// second-side buffer); it closes with the end cap of its last element and the right chain reversed.
// Elements that cannot be joined (an arc after an arc, a fold-back, a join the arc's end covers) close the
// outline and open a new one, so a run may give several outlines.
//
// Between elements the walk keeps the previous line or the previous arc; an arc's two side arcs (left and
// right of travel) wait until the joint at its end decides where they stop. A side arc that has shrunk to
// its ends (the collapse code: bit value 2 the left side, 1 the right) is written as its two end points.
#include <cmath>
#include <numbers>
#include <optional>

#include "drawmodes/kpat_dsm_wide.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_line_frame.h"
#include "pattern/kpat_points_arcs_walk.h"
#include "pattern/kpat_wide_vertex_itr.h"

namespace {

constexpr int kLeftCollapsed = 2;
constexpr int kRightCollapsed = 1;

// The point d units along the arc's direction of travel at a point p of it (back from it for negative d).
KgeoPoint AlongTangent(const KgeoArc& arc, const KgeoPoint& p, double d)
{
    const KgeoRealPoint c = arc.RealCentre();
    const double rx = p.x - c.x, ry = p.y - c.y;
    const double len = std::hypot(rx, ry);
    if (len == 0.0)
        return p;
    const double tx = arc.IsClockwise() ? ry : -ry, ty = arc.IsClockwise() ? -rx : rx;
    return {KgeoRound(p.x + d * tx / len), KgeoRound(p.y + d * ty / len)};
}

// The walk's state about the previous arc. It stands outside RoundRun: a nested class's member
// initializers are unusable until the enclosing class is complete, and clang keeps the answer "not
// default-constructible" that std::optional<ArcWalk> got there, refusing emplace().
struct ArcWalk {
    KpatArc arc;
    KpatArcSides sides;  // arc's, as TaperedSideArcs gave them
    KgeoArc side[2];     // 0 left, 1 right
    bool sidePoint[2] = {false, false};
    int collapse = 0;
};

class RoundRun {
public:
    explicit RoundRun(KpatDsmWide& mode) : mode_(mode), left_(KpatDsmWide::Buffer()), right_(KpatSecondSide::Shared()) {}
    void Run(const KpatVertex* records, int n);
    // Run for plain points, n >= 2 (no check of the records' kinds).
    void RunPlainPoints(const KpatVertex* records, int n);

private:
    enum class Previous { None, Line, Arc };

    static bool AllPlainPoints(const KpatVertex* records, int n);
    // One element of the wide walk: a line or an arc joined to the outline, or closing it and opening
    // the next.
    void Take(const KgeoFigure& element);
    // A line element: left out when its ends coincide (no proper segment). Its frame is worked out here,
    // once, for its joins at both ends and its caps.
    void TakeLine(const KpatLine& e);
    // An arc element: left out when it is no proper segment.
    void TakeArc(const KpatArc& e);
    bool Open() const { return previous_ != Previous::None; }
    void AppendGroup(bool left, const KpatVertex* group, int count);
    // Appends the three records that write(out) writes to the left chain.
    template <class Write>
    void WriteLeftTriple(Write&& write);
    void OpenWithLine(const KpatLine& line, const KpatLineFrame& frame);
    void OpenWithArc(const KpatArc& arc);
    // The side arcs of an arc: left and right of travel, and the collapse code.
    void SideArcs(const KpatArc& arc);
    void WriteSide(bool left);
    void WritePendingSides();
    void CloseWithLine();
    void CloseWithArc();
    void Close();
    void LineAfterLine(const KpatLine& e, const KpatLineFrame& frame);
    // Joins the next line to line_ and appends the join's sides to the chains: false (nothing appended) when
    // the two cannot be joined.
    bool JoinLines(const KpatLine& e, const KpatLineFrame& frame);
    void LineAfterArc(const KpatLine& e, const KpatLineFrame& frame);
    void ArcAfterLine(const KpatArc& e);
    // Cuts the pending side arc at its crossing with the side line nearest to the vertex and writes it.
    void CutSideAndWrite(bool left, const KgeoLine& sideLine, const KgeoPoint& vertex);

    KpatDsmWide& mode_;
    KpatPrimitiveBuffer& left_;   // the chains, looked up once per run
    KpatSecondSide& right_;
    Previous previous_ = Previous::None;
    KpatLine line_;
    KpatLineFrame frame_;    // line_'s
    // Made with the run's first arc: most runs have none, and its figures are not worth constructing and
    // destroying for them.
    std::optional<ArcWalk> arcs_;
};

// Inlined: every piece of every outline passes through here.
inline __attribute__((always_inline)) void RoundRun::AppendGroup(bool left, const KpatVertex* group, int count)
{
    if (left)
        mode_.ChainAppended(left_.AppendVertices(group, count));
    else
        mode_.ChainAppended(right_.AppendAll(group, count));
}

// Inlined, as AppendGroup: while the left chain has room for three more records (almost always: the chains
// grow only on long runs) they are written straight behind its records, else into scratch and appended.
template <class Write>
inline __attribute__((always_inline)) void RoundRun::WriteLeftTriple(Write&& write)
{
    const int used = left_.VerticesUsed();
    if (used + 3 < left_.VertexCapacity()) {
        write(left_.Vertices() + used);
        left_.SetVerticesUsed(used + 3);
        return;
    }
    KpatVertex group[3];
    write(group);
    AppendGroup(true, group, 3);
}

void RoundRun::OpenWithLine(const KpatLine& line, const KpatLineFrame& frame)
{
    KpatVertex start;
    WriteLeftTriple([&](KpatVertex* cap) {
        line.RoundCapOutline1(frame, cap);
        start.SetPoint({cap[1].x, cap[1].y});
    });
    AppendGroup(false, &start, 1);
    previous_ = Previous::Line;
    line_ = line;
    frame_ = frame;
}

void RoundRun::SideArcs(const KpatArc& arc)
{
    KpatArcSides& sides = arcs_->sides;
    KgeoArc* outer = sides.outer;
    KgeoArc* inner = sides.inner;
    arc.TaperedSideArcs(outer, &sides.nOuter, inner, &sides.nInner);
    const int nOuter = sides.nOuter, nInner = sides.nInner;
    const bool cw = arc.IsClockwise() != 0;
    // The pieces of a long taper: the first written at once, the second waits.
    auto take = [&](bool left, KgeoArc* pieces, int n) {
        if (n == 2) {
            KpatVertex triple[3];
            triple[0].SetArc(pieces[0]);
            AppendGroup(left, triple, 3);
            arcs_->side[left ? 0 : 1] = pieces[1];
        } else if (n == 1) {
            arcs_->side[left ? 0 : 1] = pieces[0];
        } else {
            arcs_->side[left ? 0 : 1] = KgeoArc(arc.start, arc.Centre(), arc.end, 0, 0);
        }
    };
    take(true, cw ? outer : inner, cw ? nOuter : nInner);
    take(false, cw ? inner : outer, cw ? nInner : nOuter);
    arcs_->sidePoint[0] = arcs_->sidePoint[1] = false;
    arcs_->collapse = 0;
    const double h = arc.startWidth / 2.0;
    if (arc.IsUniform() && h >= arc.radius)
        arcs_->collapse = cw ? kRightCollapsed : kLeftCollapsed;
    else {
        // Only a side shrunk to one point collapses, and only on an arc of less than a half turn: the
        // sweep is asked for when a side has shrunk.
        const bool right = arcs_->side[1].start == arcs_->side[1].end;
        const bool left = arcs_->side[0].start == arcs_->side[0].end;
        if ((right || left) && arc.SweepAngle() < std::numbers::pi)
            arcs_->collapse = (right ? kRightCollapsed : 0) | (left ? kLeftCollapsed : 0);
    }
}

void RoundRun::OpenWithArc(const KpatArc& arc)
{
    KpatVertex cap[KpatArc::kMaxOutlineRecords];
    const int n = arc.StartCapVertices(cap);
    AppendGroup(true, cap, n);
    KpatVertex start;
    start.SetPoint({cap[1].x, cap[1].y});
    AppendGroup(false, &start, 1);
    previous_ = Previous::Arc;
    if (!arcs_)
        arcs_.emplace();
    arcs_->arc = arc;
    SideArcs(arc);
}

void RoundRun::WriteSide(bool left)
{
    const int k = left ? 0 : 1;
    const KgeoArc& side = arcs_->side[k];
    const bool collapsed = (arcs_->collapse & (left ? kLeftCollapsed : kRightCollapsed)) != 0;
    KpatVertex v[3];
    if (arcs_->sidePoint[k]) {
        v[0].SetPoint(side.start);
        AppendGroup(left, v, 1);
    } else if (collapsed || side.radius == 0) {
        v[0].SetPoint(side.start);
        v[1].SetPoint(side.end);
        AppendGroup(left, v, 2);
    } else {
        v[0].SetArc(side);
        AppendGroup(left, v, 3);
    }
}

void RoundRun::WritePendingSides()
{
    WriteSide(true);
    WriteSide(false);
}

void RoundRun::Close()
{
    mode_.CloseChains();
    previous_ = Previous::None;
}

void RoundRun::CloseWithLine()
{
    WriteLeftTriple([&](KpatVertex* cap) { line_.RoundCapOutline2(frame_, cap); });
    Close();
}

void RoundRun::CloseWithArc()
{
    WritePendingSides();
    KpatVertex cap[KpatArc::kMaxOutlineRecords];
    const int n = arcs_->arc.EndCapVertices(cap);
    AppendGroup(true, cap, n);
    Close();
}

void RoundRun::LineAfterLine(const KpatLine& e, const KpatLineFrame& frame)
{
    if (JoinLines(e, frame)) {
        line_ = e;
        frame_ = frame;
        return;
    }
    CloseWithLine();
    if (e.start != e.end)
        OpenWithLine(e, frame);
}

bool RoundRun::JoinLines(const KpatLine& e, const KpatLineFrame& frame)
{
    // Each side of the join is one point or an arc triple. While both chains have room for a triple (almost
    // always: they grow only on long runs), the join is written straight behind their records.
    const int usedLeft = left_.VerticesUsed();
    const int usedRight = right_.Count();
    int nl = 0, nr = 0;
    if (usedLeft + 3 < left_.VertexCapacity() && usedRight + 3 < right_.Capacity()) {
        if (line_.JoinAndClear(frame_, e, frame, left_.Vertices() + usedLeft, &nl, right_.Records() + usedRight, &nr) == 0)
            return false;
        left_.SetVerticesUsed(usedLeft + (nl == 1 ? 1 : 3));
        right_.SetCount(usedRight + (nr == 1 ? 1 : 3));
        return true;
    }
    KpatVertex left[3], right[3];
    if (line_.JoinAndClear(frame_, e, frame, left, &nl, right, &nr) == 0)
        return false;
    AppendGroup(true, left, nl == 1 ? 1 : 3);
    AppendGroup(false, right, nr == 1 ? 1 : 3);
    return true;
}

void RoundRun::CutSideAndWrite(bool left, const KgeoLine& sideLine, const KgeoPoint& vertex)
{
    const int k = left ? 0 : 1;
    KgeoPoint crossings[2];
    const int n = arcs_->side[k].radius != 0 ? arcs_->side[k].CrossLine(sideLine, crossings) : 0;
    if (n > 0) {
        KgeoPoint x = crossings[0];
        if (n == 2 && KgeoSquaredDistance(crossings[1], vertex) <= KgeoSquaredDistance(crossings[0], vertex))
            x = crossings[1];
        KgeoArc cut = arcs_->side[k];
        if (cut.SetEnd(x) != 0)
            arcs_->side[k] = cut;
        arcs_->sidePoint[k] = KgeoIsSamePoint(arcs_->side[k].start, x) != 0;
        WriteSide(left);
        return;
    }
    WriteSide(left);
    KpatVertex p;
    p.SetPoint(sideLine.start);
    AppendGroup(left, &p, 1);
}

void RoundRun::LineAfterArc(const KpatLine& e, const KpatLineFrame& frame)
{
    if (KgeoIsSamePoint(e.start, e.end))
        return;
    const KpatLine direction(AlongTangent(arcs_->arc, arcs_->arc.end, -1000), e.start, arcs_->arc.endWidth, 0);
    KpatVertex left[3], right[3];
    int nl = 0, nr = 0;
    if (direction.JoinOutline(e.end, left, &nl, right, &nr) == 0 || arcs_->arc.IsEndCovered(e.end, 0, arcs_->sides) != 0) {
        CloseWithArc();
        OpenWithLine(e, frame);
        return;
    }
    const int counts[2] = {nl, nr};
    const KpatVertex* groups[2] = {left, right};
    for (int k = 0; k < 2; ++k) {
        const bool isLeft = k == 0;
        if (counts[k] == 1 && counts[1 - k] == 1) {
            WriteSide(isLeft);
        } else if (counts[k] == 1) {
            // Only this side's line is needed: worked out here.
            KgeoLine side;
            e.SideLine(frame, isLeft, side);
            CutSideAndWrite(isLeft, side, e.start);
        } else {
            WriteSide(isLeft);
            KgeoArc join;
            if (groups[k][0].GetArc(join, KpatVertexSpan(groups[k], 3)) != 0) {
                join.SetStart(arcs_->side[k].end);
                KpatVertex v[3];
                if (KgeoIsSamePoint(join.end, arcs_->side[k].end)) {
                    v[0].SetPoint(join.start);
                    AppendGroup(isLeft, v, 1);
                } else {
                    v[0].SetArc(join);
                    AppendGroup(isLeft, v, 3);
                }
            }
        }
    }
    previous_ = Previous::Line;
    line_ = e;
    frame_ = frame;
}

void RoundRun::ArcAfterLine(const KpatArc& e)
{
    KpatVertex left[3], right[3];
    int nl = 0, nr = 0;
    if (line_.JoinOutline(AlongTangent(e, e.start, 1000), left, &nl, right, &nr) == 0 || e.IsEndCovered(line_.start, 1) != 0) {
        CloseWithLine();
        OpenWithArc(e);
        return;
    }
    previous_ = Previous::Arc;
    if (!arcs_)
        arcs_.emplace();
    arcs_->arc = e;
    SideArcs(e);
    const int counts[2] = {nl, nr};
    const KpatVertex* groups[2] = {left, right};
    for (int k = 0; k < 2; ++k) {
        if (counts[k] != 3)
            continue;
        // The join arc runs on to the start of this side's arc; the other side's arc starts where it
        // crosses the line's side.
        KgeoArc join;
        if (groups[k][0].GetArc(join, KpatVertexSpan(groups[k], 3)) != 0) {
            KpatVertex v[3];
            if (KgeoIsSamePoint(join.start, arcs_->side[k].start)) {
                v[0].SetPoint(join.start);
                AppendGroup(k == 0, v, 1);
            } else {
                join.SetEnd(arcs_->side[k].start);
                v[0].SetArc(join);
                AppendGroup(k == 0, v, 3);
            }
        }
        const int o = 1 - k;
        KgeoLine side;
        line_.SideLine(frame_, o == 0, side);
        KgeoPoint crossings[2];
        const int n = arcs_->side[o].radius != 0 ? arcs_->side[o].CrossLine(side, crossings) : 0;
        if (n > 0) {
            const bool second =
                n == 2 && KgeoSquaredDistance(crossings[1], e.start) <= KgeoSquaredDistance(crossings[0], e.start);
            const KgeoPoint x = second ? crossings[1] : crossings[0];
            KgeoArc moved = arcs_->side[o];
            if (moved.SetStart(x) != 0)
                arcs_->side[o] = moved;
        } else {
            KpatVertex p;
            p.SetPoint(side.end);
            AppendGroup(o == 0, &p, 1);
        }
    }
}

bool RoundRun::AllPlainPoints(const KpatVertex* records, int n)
{
    for (int i = 0; i < n; ++i) {
        if (records[i].FlagHalf() != KpatVertexPoint)
            return false;
    }
    return true;
}

void RoundRun::TakeLine(const KpatLine& e)
{
    if (e.start == e.end)
        return;
    const KpatLineFrame frame(e);
    if (previous_ == Previous::None)
        OpenWithLine(e, frame);
    else if (previous_ == Previous::Line)
        LineAfterLine(e, frame);
    else
        LineAfterArc(e, frame);
}

void RoundRun::Take(const KgeoFigure& element)
{
    if (element.TypeCode() == KgeoTypePatLine) {
        TakeLine(static_cast<const KpatLine&>(element));
        return;
    }
    if (element.TypeCode() == KgeoTypePatArc)
        TakeArc(static_cast<const KpatArc&>(element));
}

void RoundRun::TakeArc(const KpatArc& e)
{
    if (KpatIsProperSegment(e) == 0)
        return;
    if (previous_ == Previous::None) {
        OpenWithArc(e);
    } else if (previous_ == Previous::Line) {
        ArcAfterLine(e);
    } else {
        CloseWithArc();
        OpenWithArc(e);
    }
}

void RoundRun::Run(const KpatVertex* records, int n)
{
    std::int32_t w = records[0].IsArcCentre() && n >= 3 ? records[1].width : records[0].WidthWord();
    const std::int32_t h = KgeoClamp32((std::int64_t{w} + 1) >> 1);
    if (n == 1) {
        if (h == 0)
            return;
        KpatVertex circle[3];
        circle[0].SetArc(KgeoArc(KgeoPoint{records[0].x, records[0].y}, h, 0.0, 0.0, KgeoArc::WholeCircle));
        mode_.EmitOutline(circle, 3, KpatPrimSolid);
        return;
    }
    if (h == 0) {
        mode_.AddVertexPolyline(records, n, KpatPrimSolid);
        return;
    }
    if (AllPlainPoints(records, n)) {
        RunPlainPoints(records, n);
        return;
    }
    if (KpatOnlyPointsAndArcs(KpatVertexSpan(records, static_cast<std::size_t>(n)))) {
        KpatWalkPointsAndArcs(
            KpatVertexSpan(records, static_cast<std::size_t>(n)), KpatTripleNearEnd::End,
            [this](const KgeoPoint& from, const KgeoPoint& to, std::int32_t width) { TakeLine(KpatLine(from, to, width, 0)); },
            [this](const KpatArc& arc) { TakeArc(arc); });
    } else {
        for (KpatWideVertexItr it(records, n); it.IsValid() && it.Current() != nullptr; it.Next())
            Take(*it.Current());
    }
    if (previous_ == Previous::Arc)
        CloseWithArc();
    else if (previous_ == Previous::Line)
        CloseWithLine();
}

// The wide walk of plain points hands out the line from each point to the next with the width of the point
// it starts at: taken here without the walk. A hairline run is one polyline; lines alone leave no arc to
// close with.
void RoundRun::RunPlainPoints(const KpatVertex* records, int n)
{
    if (KgeoClamp32((std::int64_t{records[0].width} + 1) >> 1) == 0) {
        mode_.AddVertexPolyline(records, n, KpatPrimSolid);
        return;
    }
    for (int i = 1; i < n; ++i) {
        const KpatVertex& a = records[i - 1];
        TakeLine(KpatLine(KgeoPoint{a.x, a.y}, KgeoPoint{records[i].x, records[i].y}, a.width, 0));
    }
    if (previous_ == Previous::Line)
        CloseWithLine();
}

}  // namespace

void KpatDsmWide::DrawSolidRoundRun(const KpatVertex* records, int count)
{
    if (count <= 0 || records == nullptr)
        return;
    RoundRun(*this).Run(records, count);
}

void KpatDsmWide::DrawPlainSolidRoundRun(const KpatVertex* records, int count)
{
    RoundRun(*this).RunPlainPoints(records, count);
}
