// Kg3EdgeCrossings: what the sweep knows of crossings for its whole run. Two sweep edges cross where
// their source curves cross inside both pieces, at or right of the column; the crossings of each pair of
// source curves are computed once and kept in a table for the rest of the sweep, since the sweep asks for
// the same two curves again and again (the pieces of cut edges against their neighbours' pieces, the same
// neighbours on later columns) while the source curves stay as they are.
//
// The pair table holds about one entry per edge of the sweep (2^6 to 2^12 entries), indexed by a hash of
// the pair; an entry of another pair in its place is computed afresh, so a collision costs time only. The
// table's memory is the thread's, kept from one sweep to the next (a fresh table of that size costs more in
// page faults than a small sweep's whole work); each sweep stamps its entries with its own generation, so
// an entry left by an earlier sweep (whose curves may since sit at the same addresses) is never taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/kgeo_point.h"
#include "relations/crossing/kg3_pick.h"
#include "relations/crossing/kg3_sweep_edge.h"

class Kg3Curve;

// The crossings of two source curves (in the order asked): for two segments the crossing inside both, for
// pairs with an arc the candidates of Kg3CrossPoints before its span tests.
struct Kg3PairCrossings {
    const Kg3Curve* a = nullptr;
    const Kg3Curve* b = nullptr;
    int count = 0;
    std::uint32_t generation = 0;   // of the sweep that computed it (0: never)
    KgeoPoint points[2];
};

class Kg3EdgeCrossings {
public:
    static constexpr int kTableMinBits = 6, kTableMaxBits = 12;

    // edgeCount: the number of edges the sweep starts with (sizes the pair table).
    explicit Kg3EdgeCrossings(std::size_t edgeCount);

    // The crossings of the two edges' source curves that lie inside both pieces, at or right of column x,
    // into out: their number (0 to 2). Inline: pieces of one curve and pieces whose boxes miss each other,
    // many of the pairs a column asks about, are answered without a call.
    int Between(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x, KgeoPoint out[2])
    {
        if (Kg3AnyOf(a.curve == b.curve, a.LeftX() > b.RightX(), b.LeftX() > a.RightX(), a.Ymin() > b.Ymax(),
                     b.Ymin() > a.Ymax()))   // one branch on the lot: each alone is as good as random
            return 0;
        return BetweenMeetingBoxes(a, b, x, out);
    }

private:
    // Between for two pieces of different curves whose boxes meet; BetweenOfSources for the pairs that
    // axisParallelCrossing leaves (arcs, other slopes, two diagonals crossing between grid points;
    // noinline: it keeps the common path lean).
    int BetweenMeetingBoxes(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x, KgeoPoint out[2]);
    __attribute__((noinline)) int BetweenOfSources(const Kg3SweepEdge& a, const Kg3SweepEdge& b, std::int32_t x,
                                                   KgeoPoint out[2]);

    int OfSources(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint found[2]);

    std::vector<Kg3PairCrossings>* table_;   // the thread's table, at least 2^tableBits_ entries
    int tableBits_;                          // log2 of the part this sweep uses
    std::uint32_t generation_;               // this sweep's stamp
};
