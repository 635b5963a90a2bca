// Kg3Region: the working form of every Boolean operation on board shapes, a set of closed loops of engine
// curves kept in three lists by orientation:
//   positive   loops that run clockwise (y up): their area interval lies above zero; winding +1 inside
//   negative   loops that run counter-clockwise: area interval below zero; winding -1 inside
//   undecided  loops whose area interval holds zero (folded or zero-area loops); never swept
// A point's winding number is the sum over the positive and negative loops. The region owns its loops
// and their curves. Also here: the loop geometry the engine classifies loops with (area
// interval, orientation, point relation) and the split of a region into pieces (outer loop with holes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/kg3_arc.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_interval.h"

// Which of a region's two swept lists a loop belongs to: positive (clockwise, winding +1 inside) or
// negative (counter-clockwise, winding -1 inside). Also the sign flag of the conversions and of the
// Boolean entries: the list the wanted loops are taken from or put into.
enum class Kg3LoopSign { kPositive, kNegative };

class Kg3Region {
public:
    Kg3LoopList positive;
    Kg3LoopList negative;
    Kg3LoopList undecided;

    Kg3Region() = default;
    Kg3Region(const Kg3Region&) = delete;
    Kg3Region& operator=(const Kg3Region&) = delete;

    Kg3LoopList& ListOf(Kg3LoopSign sign) { return sign == Kg3LoopSign::kPositive ? positive : negative; }
    const Kg3LoopList& ListOf(Kg3LoopSign sign) const { return sign == Kg3LoopSign::kPositive ? positive : negative; }

    // Moves every loop of other to the tail of the same list here; other is left empty. Returns this.
    Kg3Region* Merge(Kg3Region* other);
    bool IsEmpty() const;
    // Swaps the positive and negative lists, reversing every loop in them; the undecided list stays.
    void Invert();
    // Cuts every arc into its x- and y-monotone pieces, which the sweep relies on.
    void Prepare();
    // Each loop of the outer list becomes the outer loop of a new piece, the pieces in reverse order of
    // their outer loops; each loop of the other list goes to the first piece whose outer loop it does not
    // lie outside of, or is deleted. Empty when the outer list is; the undecided loops stay here.
    std::vector<std::unique_ptr<Kg3Region>> SplitPieces(Kg3LoopSign outer);
};

// The checker of a region's invariants, run by the tests after every operation: every loop is a closed
// chain; no two segments of the region cross, nor does one end inside another (curves meet only at their
// ends, as the sweep leaves them, up to the rounding of a crossing next to a common end; exactly
// coincident segments are allowed, as in a slit); and, for a region whose lists follow the orientation of
// their loops (every resolution; not the swept-border grow, which keeps the band's outer holes with the
// outer boundary), the positive loops run clockwise, the negative ones counter-clockwise and the
// undecided ones have an area interval around zero (Kg3LoopOrientation). Pairs with an arc are not judged
// for crossings: an output arc lies on the circle about its source's centre truncated to integers, up to
// a unit off its source, so near a meeting of their sources it may cross another curve by that unit.
// Answers an empty string when all hold, else what failed first.
std::string Kg3RegionFault(const Kg3Region& region, bool listsByOrientation = true);

// 1 when loop a lies inside b, -1 outside, 0 when every start point of a lies on b: the first start point
// of a that is not on b decides.
int Kg3LoopRelation(const Kg3CurveList& a, const Kg3CurveList& b);
// An outward-rounded interval around the loop's clockwise-positive area (chords and, where a circular
// segment's area exceeds half its chord, the arc's bulge).
KgeoInterval Kg3LoopArea(const Kg3CurveList& loop);
// 1 when the area interval lies above zero, -1 below, 0 when it holds zero.
int Kg3LoopOrientation(const Kg3CurveList& loop);
// Signed sweep of a monotone arc piece, end angle minus start angle, the branch cut along the negative x
// half-axis resolved for pieces that start or end on it.
double Kg3ArcSweep(const Kg3Arc& arc);
