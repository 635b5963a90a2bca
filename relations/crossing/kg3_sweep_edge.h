// Sweep edges: the pieces of region curves that the sweep moves, cuts and classifies. An edge keeps a
// pointer to the curve it was cut from and its own two integer end points P (start, in the curve's
// direction) and Q; cutting moves P or Q and never the curve, so every order decision is taken on the
// exact source curves while the output follows the cut points. Edges come from a pool that the engine
// frees wholesale, and sit in at most one intrusive list at a time (the links are the edge's own).
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "foundation/kgeo_same_point.h"
#include "geometry/kg3_arc.h"
#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_pick.h"

// An edge takes two cache lines, aligned: the first holds all that the searches and tests of a column read
// of the many edges they pass (the flags, the ends and bounds, the source's line), so that passing an edge
// costs one line; the second holds what the steps that work on an edge read besides.
struct alignas(64) Kg3SweepEdge {
    static constexpr std::uint32_t kNegative = 1u << 31;   // the loop came from the negative list
    static constexpr std::uint32_t kRunsRight = 1u << 30;  // P.x < Q.x
    static constexpr std::uint32_t kChanged = 1;           // new or with a new neighbour on this column
    static constexpr std::uint32_t kActive = 4;            // in the sweep's active list
    static constexpr std::uint32_t kArc = 8;               // the curve is an arc
    static constexpr std::uint32_t kSteepListed = 16;      // in the sweep's list of steep edges (not copied)
    static constexpr std::uint32_t kCrossedHere = 32;      // a crossing on the current column names it (not copied)
    static constexpr std::uint32_t kHorizontalSource = 64; // the source curve is a horizontal segment
    static constexpr std::uint32_t kSteepSomewhere = 128;  // the steep range below is not empty

    std::uint32_t flags = 0;
    KgeoPoint P{0, 0};   // the ends are set only through SetEnds, which keeps the four fields below
    KgeoPoint Q{0, 0};
    // The ends' x by side and the piece's y bounds, taken from P and Q as SetEnds sets them: the searches
    // and tests of a column ask them of every edge they meet, far more often than the ends change.
    std::int32_t xLeft = 0, xRight = 0, yBottom = 0, yTop = 0;
    // The source curve's line for quick y values: y = lineY + (x - lineX) * slope within [xLow, xHigh].
    std::int32_t lineX = 0, lineY = 0, xLow = 0, xHigh = 0;
    int number = 0;            // the loop's index in the queue, or a running curve number when re-fed
    double slope = 0;
    // (the second line)
    const Kg3Curve* curve = nullptr;
    std::uint32_t slot = 0;    // its handle in the left order while active past a column (Kg3LeftOrder::SlotOf)
    std::uint32_t id = 0;      // unique per allocation from the pool (a freed and reused record gets a new one)
    // The x range, widened by a unit, over which the source curve climbs more than kSteepSlope per unit
    // of x (empty when low > high): a whole steep segment, or an arc's stretch next to its vertical tangent.
    double steepLow = 1, steepHigh = 0;
    Kg3SweepEdge* prev = nullptr;
    Kg3SweepEdge* next = nullptr;

    Kg3SweepEdge() = default;
    // An edge made from the curve as Set makes it; the fields Set leaves (the links, slot and id) keep their
    // default values.
    Kg3SweepEdge(const Kg3Curve* source, int sign, int loopNumber);

    // P, Q from the curve, the flags from them and the sign; the change bit clear.
    void Set(const Kg3Curve* source, int sign, int loopNumber);
    // Keeps the sign, recomputes the direction bit and the bounds. Inline: every cut sets the ends of two pieces.
    void SetEnds(const KgeoPoint& p, const KgeoPoint& q)
    {
        P = p;
        Q = q;
        // The direction bit and the bounds by masks: a cut sets the ends of pieces running either way about
        // as often.
        const std::int32_t right = -std::int32_t{P.x < Q.x}, down = -std::int32_t{Q.y < P.y};
        flags = (flags & ~kRunsRight) | (kRunsRight & static_cast<std::uint32_t>(right));
        xLeft = Kg3PickByMask(right, P.x, Q.x);
        xRight = Kg3PickByMask(right, Q.x, P.x);
        yBottom = Kg3PickByMask(down, Q.y, P.y);
        yTop = Kg3PickByMask(down, P.y, Q.y);
    }
    void SetSteepRange();
    // All ones when the edge runs right, else zero: the mask of the picks below.
    std::int32_t RightMask() const { return Kg3MaskOfBit<std::countr_zero(kRunsRight)>(flags); }

    bool RunsRight() const { return (flags & kRunsRight) != 0; }
    int Sign() const { return (flags & kNegative) ? 1 : 0; }
    // The ends by x and the bounds in y, without a branch on the direction (kg3_pick.h, or kept by
    // SetEnds): the sweep asks them at every step of its searches and tests, of edges running either way.
    KgeoPoint Left() const { return Kg3PickByMask(RightMask(), P, Q); }
    KgeoPoint Right() const { return Kg3PickByMask(RightMask(), Q, P); }
    std::int32_t LeftX() const { return xLeft; }
    std::int32_t RightX() const { return xRight; }
    std::int32_t LeftY() const { return Kg3PickByMask(RightMask(), P.y, Q.y); }
    std::int32_t RightY() const { return Kg3PickByMask(RightMask(), Q.y, P.y); }
    std::int32_t Ymin() const { return yBottom; }
    std::int32_t Ymax() const { return yTop; }
    bool IsVertical() const { return P.x == Q.x; }
    bool IsDegenerate() const { return P == Q; }
    // A level piece's inside is open in x: a point on a column where it starts or ends is never inside
    // it, so it crosses nothing there.
    bool IsLevel() const { return P.y == Q.y; }
    bool IsArc() const { return (flags & kArc) != 0; }
    // The source curve is a horizontal segment (kept by Set: the cell queries ask it of every edge).
    bool HasHorizontalSource() const { return (flags & kHorizontalSource) != 0; }
    // A piece lying on its horizontal source's line: it meets every column it spans at the line's y, and
    // the only column point inside its cells is the one on that line.
    bool LiesOnHorizontalSource() const { return HasHorizontalSource() && P.y == lineY && Q.y == lineY; }
    // Whether the curve's y may move by more than kSteepSlope units over a unit of x around the column.
    static constexpr double kSteepSlope = 64;
    // (The flag answers the edges steep nowhere, most of them, from the first line.)
    bool IsSteepAt(double x) const { return (flags & kSteepSomewhere) && steepLow <= x && x <= steepHigh; }
    // The source curve's y at abscissa x (clamped to its x range), in doubles: for placing edges and
    // finding candidates for the exact tests only.
    inline double YAt(double x) const;
    // +1 for an edge running towards smaller x (it adds to the winding of the points above it), -1 else.
    int Contribution() const { return 1 - 2 * static_cast<int>(RunsRight()); }

    // The box test of "p lies inside the edge" (paired with the curve's exact cell test). Inline: the cell
    // queries and crossing tests of a column ask it for every candidate point. These tests and those below
    // evaluate all their comparisons (Kg3AllOf, Kg3AnyOf, & and |) rather than short-circuit them: all are cheap, and
    // each branch of a short circuit would hang on the candidate point, as good as random.
    bool HasInteriorPoint(const KgeoPoint& p) const
    {
        const bool xInside = Kg3AllOf(LeftX() < p.x, p.x < RightX());
        const bool yInside = Kg3AllOf(Ymin() < p.y, p.y < Ymax());
        const bool corner = ((p.x == P.x) & (p.y == Q.y)) | ((p.x == Q.x) & (p.y == P.y));
        const bool level = P.y == Q.y, vertical = P.x == Q.x;
        return (level & xInside) | (!level & vertical & yInside) | (!level & !vertical & (xInside | yInside | corner));
    }
    // Whether p lies in the edge's box (its ends' box), and whether it is one of its ends.
    bool BoxHolds(const KgeoPoint& p) const
    {
        return Kg3AllOf(LeftX() <= p.x, p.x <= RightX(), Ymin() <= p.y, p.y <= Ymax());
    }
    bool HasEnd(const KgeoPoint& p) const { return Kg3AnyOf(KgeoSamePointBits(p, P), KgeoSamePointBits(p, Q)); }
    // P = other.Q, Q = other.P, and both segments or both arcs turning opposite ways.
    bool IsReverseOf(const Kg3SweepEdge& other) const;
    // The output curve from P to Q (an arc keeps its source circle and direction), with the source's
    // serial and those of its end markers that lie at P and Q.
    Kg3Curve* MakeCurve() const;
    // The end markers of that curve: those of the source's markers whose ends lie at P and Q.
    std::uint32_t OutputEndFlags() const;
    // The whole source curve reversed (for turning-order comparisons only; the caller deletes it).
    Kg3Curve* ReversedCurve() const;
};

static_assert(offsetof(Kg3SweepEdge, slope) + sizeof(double) <= 64, "the fields a column's searches read fill the first line");
static_assert(sizeof(Kg3SweepEdge) == 2 * 64, "an edge takes two cache lines");

// The y of a monotone source curve at abscissa x (clamped to its x range), in doubles: used only to find
// candidates for the exact tests and to place edges between column points.
double Kg3CurveYAt(const Kg3Curve& c, double x);

// Inline: the searches of the sweep's column ask it at every step. A horizontal source, most edges of
// grid-aligned input, lies at its line's y everywhere (what the line's formula gives with slope 0).
double Kg3SweepEdge::YAt(double x) const
{
    if (flags & (kArc | kHorizontalSource)) {
        if (HasHorizontalSource())
            return lineY;
        return Kg3CurveYAt(*curve, x);
    }
    x = std::clamp(x, static_cast<double>(xLow), static_cast<double>(xHigh));
    return lineY + (x - lineX) * slope;
}

// Both segments, or both arcs of one radius.
bool Kg3SameCurveShape(const Kg3SweepEdge& a, const Kg3SweepEdge& b);

// A doubly linked list threaded through the edges' own links. Its steps are inline: the active list
// takes them for every edge placed or retired.
class Kg3EdgeList {
public:
    Kg3SweepEdge* Head() const { return head_; }
    Kg3SweepEdge* Tail() const { return tail_; }
    bool IsEmpty() const { return head_ == nullptr; }
    int Count() const { return count_; }
    void PushBack(Kg3SweepEdge* e) { InsertAfter(tail_, e); }
    // pos null: at the head.
    void InsertAfter(Kg3SweepEdge* pos, Kg3SweepEdge* e)
    {
        e->prev = pos;
        e->next = pos ? pos->next : head_;
        if (e->next)
            e->next->prev = e;
        else
            tail_ = e;
        if (pos)
            pos->next = e;
        else
            head_ = e;
        ++count_;
    }
    // pos null: at the tail.
    void InsertBefore(Kg3SweepEdge* pos, Kg3SweepEdge* e) { InsertAfter(pos ? pos->prev : tail_, e); }
    void Remove(Kg3SweepEdge* e)
    {
        if (e->prev)
            e->prev->next = e->next;
        else
            head_ = e->next;
        if (e->next)
            e->next->prev = e->prev;
        else
            tail_ = e->prev;
        e->prev = e->next = nullptr;
        --count_;
    }
    void TakeAll(Kg3EdgeList* other);                        // other's edges to the tail, in order
    void Reset() { head_ = tail_ = nullptr; count_ = 0; }    // forgets the edges (they stay in the pool)

private:
    Kg3SweepEdge* head_ = nullptr;
    Kg3SweepEdge* tail_ = nullptr;
    int count_ = 0;
};

// Fixed-size items carved from blocks: allocation pops the free list or takes the next item of the
// current block; freeing pushes the item on the free list; blocks go only with the pool, back to the
// thread's spare blocks (kg3_kept_buffers.h) for the next pool. A block is raw memory: each item is made
// when it is handed out (edges need no destruction).
class Kg3EdgePool {
public:
    static constexpr int kItemsPerBlock = 128;

    // Inline: the cuts of a column copy and free edges at every step.
    // An edge made from the curve (Kg3SweepEdge::Set).
    Kg3SweepEdge* Make(const Kg3Curve* source, int sign, int loopNumber)
    {
        Kg3SweepEdge* e = new (Take()) Kg3SweepEdge(source, sign, loopNumber);
        e->id = ++nextId_;
        return e;
    }
    // A copy outside any list.
    Kg3SweepEdge* Copy(const Kg3SweepEdge& source)
    {
        Kg3SweepEdge* e = new (Take()) Kg3SweepEdge(source);
        e->id = ++nextId_;
        e->prev = e->next = nullptr;
        e->flags &= ~(Kg3SweepEdge::kSteepListed | Kg3SweepEdge::kCrossedHere);
        return e;
    }
    void Free(Kg3SweepEdge* e)
    {
        e->curve = nullptr;
        e->next = freeList_;
        freeList_ = e;
    }

private:
    // Room for one edge: the last one freed, else the next of the current block.
    void* Take()
    {
        if (freeList_) {
            Kg3SweepEdge* e = freeList_;
            freeList_ = e->next;
            return e;
        }
        if (usedInBlock_ == kItemsPerBlock)
            NextBlock();
        return &blocks_[blocksUsed_ - 1][usedInBlock_++];
    }
    void NextBlock();   // a kept block, or a new one

    // Room for one edge, aligned as an edge is.
    struct alignas(Kg3SweepEdge) Item {
        std::byte bytes[sizeof(Kg3SweepEdge)];
    };
    struct Blocks {
        std::vector<std::unique_ptr<Item[]>> blocks;
        void Recycle();   // keeps up to kKg3KeptBytes of them
    };
    Kg3Kept<Blocks> kept_;
    std::vector<std::unique_ptr<Item[]>>& blocks_ = kept_->blocks;
    std::size_t blocksUsed_ = 0;   // the current block is the last of these
    std::uint32_t nextId_ = 0;
    Kg3SweepEdge* freeList_ = nullptr;
    int usedInBlock_ = kItemsPerBlock;
};

// Order of edge n against edge e just right of the column x: -1 when n lies below e, 1 when above; curves
// that coincide there are ordered by direction, sign, the threshold t and the loop number, 0 only for
// the same direction and sign.
int Kg3EdgeCompare(const Kg3SweepEdge& e, const Kg3SweepEdge& n, int threshold, std::int32_t x);
// The same for two edges whose source curves are known to coincide just right of the column.
int Kg3CoincidentEdgeOrder(const Kg3SweepEdge& e, const Kg3SweepEdge& n, int threshold);
// Kg3CompareCurvesAtColumn of the edges' source curves (a against b); two horizontal sources, the
// commonest pair of grid-aligned input, are ordered by their lines without the exact comparison.
int Kg3CompareEdgeCurves(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x);
