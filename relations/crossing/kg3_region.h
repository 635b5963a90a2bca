// Kg3Region: the working form of every Boolean operation on board shapes, a set of closed loops of engine
// curves kept in three lists by orientation:
//   positive   loops that run clockwise (y up): their area interval lies above zero; winding +1 inside
//   negative   loops that run counter-clockwise: area interval below zero; winding -1 inside
//   undecided  loops whose area interval holds zero (folded or zero-area loops); never swept
// A point's winding number is the sum over the positive and negative loops. The region owns its list
// nodes, its loops and their curves. Also here: the loop geometry the engine classifies loops with (area
// interval, orientation, point relation) and the split of a region into pieces (outer loop with holes).
#pragma once

#include <vector>

#include "geometry/kg3_arc.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_interval.h"

struct Kg3LoopNode {
    Kg3LoopNode* next = nullptr;
    Kg3CurveList* loop = nullptr;
};

// A singly linked list of loops, appended at the tail; it owns its nodes, not the loops (Kg3FreeLoops).
class Kg3LoopList {
public:
    Kg3LoopList() = default;
    Kg3LoopList(const Kg3LoopList&) = delete;
    Kg3LoopList& operator=(const Kg3LoopList&) = delete;
    ~Kg3LoopList() { Clear(); }

    Kg3LoopNode* Head() const { return head_; }
    bool IsEmpty() const { return head_ == nullptr; }
    int Count() const;
    void Append(Kg3CurveList* loop);
    void AppendNode(Kg3LoopNode* node);
    Kg3LoopNode* PopHead();                  // unlinks the first node (null when empty)
    void TakeAll(Kg3LoopList* other);        // moves other's nodes to the tail, in order
    void Clear();                            // deletes the nodes, not the loops

private:
    Kg3LoopNode* head_ = nullptr;
    Kg3LoopNode* tail_ = nullptr;
};

// Clears and deletes every loop of the list (curves and loop nodes); the list's own nodes stay.
void Kg3FreeLoops(Kg3LoopList* list);
// Deletes every loop of the list and its nodes: the list is empty afterwards.
void Kg3DeleteLoops(Kg3LoopList* list);

class Kg3Region;

// The pieces of a region, in the order Kg3Region::SplitPieces gives them; owns the regions.
struct Kg3RegionList {
    std::vector<Kg3Region*> pieces;
    Kg3RegionList() = default;
    Kg3RegionList(const Kg3RegionList&) = delete;
    Kg3RegionList& operator=(const Kg3RegionList&) = delete;
    ~Kg3RegionList();
};

class Kg3Region {
public:
    Kg3LoopList positive;
    Kg3LoopList negative;
    Kg3LoopList undecided;

    Kg3Region() = default;
    Kg3Region(const Kg3Region&) = delete;
    Kg3Region& operator=(const Kg3Region&) = delete;
    ~Kg3Region();

    // Moves every loop of other to the tail of the same list here; other is left empty. Returns this.
    Kg3Region* Merge(Kg3Region* other);
    int IsEmpty() const;
    // Swaps the positive and negative lists, reversing every loop in them; the undecided list stays.
    void Invert();
    // Cuts every arc into its x- and y-monotone pieces, which the sweep relies on.
    void Prepare();
    // Deletes the list nodes of all three lists (the loops are left to whoever still holds them).
    void Clear();
    // Each loop of the outer list (negative when fromNegative is 1, else positive) becomes the outer loop
    // of a new piece, the pieces in reverse order of their outer loops; each loop of the other list goes
    // to the first piece whose outer loop it does not lie outside of, or is deleted. Null when the outer
    // list is empty; the undecided loops stay here.
    Kg3RegionList* SplitPieces(int fromNegative);
};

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
