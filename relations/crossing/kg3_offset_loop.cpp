// The parallel offset of a closed loop: every curve is offset on one side, then each corner between the
// offset of a curve A and that of the next curve B (vertex V = B's start) is closed by the first rule that
// applies:
//   a. tangent continuation inside one source run (both end markers set): stretch the straight piece;
//   b. the pieces already meet;
//   c. the pieces overlap (the corner is on the inner side): cut both back to where they meet;
//   d. otherwise a corner arc of radius d about V, or between two segments with a corner parameter a
//      mitre or a bevel; very large corner arcs are cut back against the next piece, tiny ones become
//      their chord.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/kgeo_round.h"
#include "relations/crossing/kg3_arc_fit.h"
#include "relations/crossing/kg3_exact.h"
#include "relations/crossing/kg3_offset_curves.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLargeSweep = 4.71238898038469;   // 3 pi / 2
constexpr double kSmallSweep = 0.5235987755982988;  // pi / 6

using Pieces = std::vector<Kg3Curve*>;


bool liesOn(const KgeoPoint& p, const Kg3Curve& c)
{
    return p == c.start || p == c.end || c.PointRelation(p, 0);
}

void deleteRange(Pieces* pieces, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        delete (*pieces)[i];
    pieces->erase(pieces->begin() + from, pieces->begin() + to);
}

// Keeps P up to piece i, ending at x, and N from piece k on, starting at x.
void cutAt(Pieces* P, std::size_t i, Pieces* N, std::size_t k, const KgeoPoint& x)
{
    deleteRange(P, i + 1, P->size());
    P->back()->end = x;
    deleteRange(N, 0, k);
    N->front()->start = x;
}

// Rule c: the offset pieces of two curves overlap at their common vertex; cut them where they meet.
bool closeOverlap(Pieces* P, Pieces* N, const KgeoPoint& vertex, int side)
{
    const KgeoPoint& pEnd = P->back()->end;
    const KgeoPoint& nStart = N->front()->start;
    const int turn = Kg3Sign(Kg3Cross(pEnd, vertex, nStart));
    if (side ? turn < 0 : turn > 0)
        return false;
    for (std::size_t i = 0; i < P->size(); ++i) {
        for (std::size_t k = 0; k < N->size(); ++k) {
            if (liesOn((*P)[i]->end, *(*N)[k])) {
                cutAt(P, i, N, k, (*P)[i]->end);
                return true;
            }
        }
    }
    for (std::size_t k = 0; k < N->size(); ++k) {
        for (std::size_t i = 0; i < P->size(); ++i) {
            if (liesOn((*N)[k]->start, *(*P)[i])) {
                cutAt(P, i, N, k, (*N)[k]->start);
                return true;
            }
        }
    }
    for (std::size_t i = P->size(); i-- > 0;) {
        for (std::size_t k = 0; k < N->size(); ++k) {
            KgeoPoint x1, x2;
            const int n = Kg3CrossPoints(*(*P)[i], *(*N)[k], &x1, &x2);
            if (n == 0)
                continue;
            const Kg3Curve& q = *(*N)[k];
            const KgeoPoint x = (n == 2 && q.CompareAlong(x2, x1) < 0) ? x2 : x1;
            cutAt(P, i, N, k, x);
            return true;
        }
    }
    return false;
}

// Rule a: a tangent continuation inside one source run.
bool closeTangent(const Kg3Curve& a, const Kg3Curve& b, Pieces* P, Pieces* N)
{
    if (!(a.EndFlags() & 2) || !(b.EndFlags() & 1))
        return false;
    if (!a.IsArc() && N->front()->IsArc() && !P->back()->IsArc()) {
        P->back()->end = N->front()->start;
        return true;
    }
    if (a.IsArc() && !b.IsArc() && !N->front()->IsArc()) {
        N->front()->start = P->back()->end;
        return true;
    }
    return false;
}

KgeoPoint along(const KgeoPoint& from, double ux, double uy, double length)
{
    return {KgeoRound(from.x + ux * length), KgeoRound(from.y + uy * length)};
}

// The arc about the vertex from P's end to N's start: counter-clockwise on side 1, clockwise on side 0,
// refitted when its ends are not both on its circle; a segment when no exact arc fits.
Kg3Curve* cornerArc(const KgeoPoint& from, const KgeoPoint& vertex, const KgeoPoint& to, int d, int side)
{
    if (Kg3CircleFits(vertex.x, vertex.y, d, from, to)) {
        auto* arc = new Kg3Arc;
        arc->Set(from, vertex, to, d, side);
        return arc;
    }
    Kg3Arc fitted;
    const bool found = side ? Kg3ArcWithCentre(from, vertex, to, d, &fitted) : Kg3ArcWithCentre(to, vertex, from, d, &fitted);
    if (!found)
        return new Kg3Segment(from, to);
    if (!side)
        fitted.Reverse();
    return new Kg3Arc(fitted);
}

double sweepOf(const KgeoPoint& from, const KgeoPoint& vertex, const KgeoPoint& to, int side)
{
    Kg3Arc arc;
    arc.Set(from, vertex, to, 1, side);
    return arc.SweepAngle();
}

// Mitre or bevel between two offset segments; answers the bevel segment or null for a mitre.
Kg3Curve* mitreOrBevel(Pieces* P, Pieces* N, double sweep, int d, int corner)
{
    Kg3Curve* p = P->back();
    Kg3Curve* n = N->front();
    const double pLength = std::hypot(double(p->end.x) - p->start.x, double(p->end.y) - p->start.y);
    const double nLength = std::hypot(double(n->end.x) - n->start.x, double(n->end.y) - n->start.y);
    const double pux = (double(p->end.x) - p->start.x) / pLength, puy = (double(p->end.y) - p->start.y) / pLength;
    const double nux = (double(n->end.x) - n->start.x) / nLength, nuy = (double(n->end.y) - n->start.y) / nLength;
    if (sweep * 180 / kPi > 180.5 - corner) {
        const double length = d * std::tan(sweep / 4);
        p->end = along(p->end, pux, puy, length);
        n->start = along(n->start, -nux, -nuy, length);
        return new Kg3Segment(p->end, n->start);
    }
    const KgeoPoint meet = along(p->end, pux, puy, d * std::tan(sweep / 2));
    p->end = meet;
    n->start = meet;
    return nullptr;
}

// The part of a corner arc from its start to its crossing with N's first curve, when that part sweeps
// less than a quarter turn; N's first curve then starts at the crossing.
bool trimLargeCorner(Kg3Curve* corner, Pieces* N)
{
    KgeoPoint x1, x2;
    const int n = Kg3CrossPoints(*corner, *N->front(), &x1, &x2);
    if (n == 0)
        return false;
    const KgeoPoint x = (n == 2 && corner->CompareAlong(x2, x1) < 0) ? x2 : x1;
    const auto* arc = static_cast<const Kg3Arc*>(corner);
    Kg3Arc part(*arc);
    part.end = x;
    if (part.SweepAngle() >= kPi / 2)
        return false;
    corner->end = x;
    N->front()->start = x;
    return true;
}

struct LoopOffset {
    std::vector<const Kg3Curve*> sources;
    std::vector<Pieces> pieces;          // the offset of each source curve
    std::vector<Pieces> corners;         // the curves closing the corner after each source curve
    std::vector<char> skipped;
    int d, side, corner;

    // Closes the corner between curves i and j; answers the index the walk goes on from.
    std::size_t Join(std::size_t i, std::size_t j, bool last);
};

std::size_t LoopOffset::Join(std::size_t i, std::size_t j, bool last)
{
    Pieces* P = &pieces[i];
    Pieces* N = &pieces[j];
    const Kg3Curve& a = *sources[i];
    const Kg3Curve& b = *sources[j];
    if (closeTangent(a, b, P, N) || P->back()->end == N->front()->start || closeOverlap(P, N, b.start, side))
        return i + 1;
    const KgeoPoint from = P->back()->end, to = N->front()->start;
    const double sweep = sweepOf(from, b.start, to, side);
    if (corner != 0 && !a.IsArc() && !b.IsArc() && sweep < kPi) {
        if (Kg3Curve* bevel = mitreOrBevel(P, N, sweep, d, corner))
            corners[i].push_back(bevel);
        return i + 1;
    }
    Kg3Curve* arc = cornerArc(from, b.start, to, d, side);
    const bool bigArc = arc->IsArc() && sweep >= kLargeSweep && !last;
    if (bigArc && b.IsArc() && N->front()->start == N->front()->end && j + 1 < pieces.size()) {
        Pieces* after = &pieces[j + 1];
        if (closeOverlap(P, after, sources[j + 1]->start, side)) {
            delete arc;
            for (Kg3Curve* c : *N)
                delete c;
            N->clear();
            skipped[j] = 1;
            return j + 1;
        }
    } else if (bigArc) {
        trimLargeCorner(arc, N);
    } else if (arc->IsArc() && sweep <= kSmallSweep) {
        const double chord = std::hypot(double(arc->end.x) - arc->start.x, double(arc->end.y) - arc->start.y);
        if (chord == 1) {
            Kg3Curve* segment = new Kg3Segment(arc->start, arc->end);
            delete arc;
            arc = segment;
        }
    }
    corners[i].push_back(arc);
    return i + 1;
}

}  // namespace

Kg3LoopPtr Kg3OffsetLoopCurves(const Kg3CurveList& loop, int d, Kg3OffsetSide side, int corner)
{
    LoopOffset o{{}, {}, {}, {}, d, side == Kg3OffsetSide::kRight ? 1 : 0, corner};
    for (const Kg3Curve& c : loop) {
        o.sources.push_back(&c);
        const Kg3LoopPtr offset = Kg3OffsetCurve(c, d, side);
        Pieces pieces;   // the pieces leave the list: the walk below owns them until they join the result
        while (std::unique_ptr<Kg3Curve> piece = offset->PopFront())
            pieces.push_back(piece.release());
        o.pieces.push_back(pieces);
    }
    const std::size_t n = o.sources.size();
    if (n == 0)
        return nullptr;
    auto result = std::make_unique<Kg3CurveList>();
    o.corners.resize(n);
    o.skipped.assign(n, 0);
    if (n > 1) {
        for (std::size_t i = 0; i < n;)
            i = o.Join(i, (i + 1) % n, i + 1 == n);
    }
    // Appended in order; a gap left by an unusual corner is closed by a straight piece.
    for (std::size_t i = 0; i < n; ++i) {
        if (o.skipped[i])
            continue;
        for (Pieces* list : {&o.pieces[i], &o.corners[i]}) {
            for (Kg3Curve* c : *list) {
                if (!result->IsEmpty() && !(result->Tail()->end == c->start))
                    result->Append(new Kg3Segment(result->Tail()->end, c->start));
                result->Append(c);
            }
        }
    }
    if (!result->IsChained()) {
        if (n == 1 || result->IsEmpty())
            return nullptr;
        result->Append(new Kg3Segment(result->Tail()->end, result->Head()->start));
    }
    return result;
}

Kg3LoopPtr Kg3OffsetLoopRight(const Kg3CurveList& loop, int d, int corner)
{
    return Kg3OffsetLoopCurves(loop, d, Kg3OffsetSide::kRight, corner);
}

Kg3LoopPtr Kg3OffsetLoopLeft(const Kg3CurveList& loop, int d, int corner)
{
    return Kg3OffsetLoopCurves(loop, d, Kg3OffsetSide::kLeft, corner);
}
