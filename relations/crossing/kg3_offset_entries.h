// The region entries of the offset operations: each outline and each window of a shape is turned into a
// region of its own by one of these entries, the caller merges the regions (Kg3Region::Merge) and
// resolves the merged region once more by winding.
//   Parallel-curve entries: the loop offset by parallel curves joined at the corners (loop sign a: 0 for
//     a clockwise, 1 for a counter-clockwise loop; side selector b: the offset goes left when a = b).
//   Swept-border entries: the loop grown or shrunk by the union of the swept borders of its curves.
// The loop passed in stays the caller's; the border entries split its arcs into monotone pieces. Each
// entry answers a new region or null when nothing results. A distance that would carry the loop past the
// 32-bit coordinate range is refused with a warning (null): such a shape cannot be represented.
#pragma once

#include "relations/crossing/kg3_region.h"

// The option record the offsets carry (three words, copied by value).
struct Kg3OffsetOptions {
    static constexpr int kSide = 1;            // border loops into the negative list; the side kept
    static constexpr int kKeepUndecided = 2;   // undecided loops are kept in the list the entry keeps
    static constexpr int kTraceStyle = 4;      // enters the trace mode of the resolutions

    int corner = 0;      // corner parameter of the loop offset (degrees; 0 rounds every corner)
    int distance = 0;    // offset distance in database units
    int flags = kTraceStyle;

    void SetSide(int on) { SetBit(kSide, on); }
    int GetSide() const { return (flags & kSide) ? 1 : 0; }
    void SetTraceStyle(int on) { SetBit(kTraceStyle, on); }
    int GetTraceStyle() const { return (flags & kTraceStyle) ? 1 : 0; }
    void SetKeepUndecided(int on) { SetBit(kKeepUndecided, on); }
    int GetKeepUndecided() const { return (flags & kKeepUndecided) ? 1 : 0; }
    // This record becomes src with the side and the trace style inverted.
    void Complement(const Kg3OffsetOptions& src)
    {
        *this = src;
        flags ^= kSide | kTraceStyle;
    }

private:
    void SetBit(int bit, int on) { flags = on ? (flags | bit) : (flags & ~bit); }
};

// The loop offset by parallel curves on the left (a = b) or right side, resolved by winding; inverted
// when a differs from the side bit.
Kg3Region* Kg3OffsetLoop(const Kg3OffsetOptions& options, const Kg3CurveList& loop, int a, int b);
Kg3Region* Kg3OffsetLoopPositive(const Kg3OffsetOptions& options, const Kg3CurveList& loop);        // a 0, b 1
Kg3Region* Kg3OffsetLoopNegative(const Kg3OffsetOptions& options, const Kg3CurveList& loop);        // a 1, b 1
Kg3Region* Kg3OffsetLoopPositiveOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop);   // a 0, b 0
Kg3Region* Kg3OffsetLoopNegativeOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop);   // a 1, b 0

// The union of the swept borders of the loop's curves.
Kg3Region* Kg3BorderRegion(const Kg3OffsetOptions& options, const Kg3CurveList& loop);
// The outer boundary of the border band with the band's holes that lie outside the loop.
Kg3Region* Kg3BorderGrow(const Kg3OffsetOptions& options, Kg3CurveList* loop);
// The holes of the border band that lie inside the loop.
Kg3Region* Kg3BorderShrink(const Kg3OffsetOptions& options, Kg3CurveList* loop);
